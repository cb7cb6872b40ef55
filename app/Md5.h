#pragma once
// MD5 (RFC 1321). Used as a digest for the voice-service login, not for secrecy.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

std::array<uint8_t, 16> md5Digest(const void* data, size_t size);

// 32 lower-case hexadecimal digits of the digest of the text's bytes.
std::string Md5Encryption(const std::string& text);
