#pragma once
// Numbers inside replay texts and records. They are read leniently, the way the records have
// always been read: leading digits count, anything after them is ignored, and nothing ever
// overflows (decimal values saturate at the 32-bit limits; hexadecimal values keep their low bits).
#include <cstdint>
#include <string>

namespace replaynumbers {

// Optional sign, then decimal digits; 0 when there are none.
int32_t decimalValue(const std::string& text);
// Hexadecimal digits (an optional "0x" is passed over); the value's low `bits` bits.
uint32_t hexLowBits(const std::string& text, unsigned bits);
// The decimal digit of a character, or -1.
inline int digitOf(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

}  // namespace replaynumbers
