#pragma once
#include <string>

// Decodes the RFC 4648 alphabet up to the end, the first "=" or the first character outside the
// alphabet, whichever comes first. A final group of 2 or 3 characters yields 1 or 2 bytes; a
// single left-over character yields nothing.
std::string base64_decode(const std::string& text);
// The RFC 4648 alphabet with "=" padding.
std::string base64_encode(const std::string& bytes);
