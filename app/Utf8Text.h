#pragma once
// UTF-8 cutting for display: names are shortened without splitting a character. Continuation
// bytes are taken as they come, without validation.
#include <cstddef>
#include <string>
#include <vector>

// Bytes of the character that starts with `lead` (1..7).
size_t utf8CharLength(unsigned char lead);

// One entry per character; the last one is shorter when the text ends inside a character.
std::vector<std::string> parseTextStringUTF8(const std::string& text);

// The text when it fits the byte budget, else its head followed by "...".
std::string subTextStringForLenUTF8(const std::string& text, int budget);
