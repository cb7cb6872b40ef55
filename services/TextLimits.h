#pragma once
// Service texts bound for fixed-size fields are shortened at a character boundary, so that a cut
// never leaves half a UTF-8 character behind.
#include <cstddef>
#include <string>

// At most `maxBytes` bytes of `text`, ending before any UTF-8 character that would not fit whole.
std::string cutAtCharacter(const std::string& text, size_t maxBytes);
