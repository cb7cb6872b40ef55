/*
 * Reads numbers out of replay text in one pass from the left, stopping at the first character that
 * is no digit, so malformed text gives a value instead of an error.
 */
#include "replay/ReplayNumbers.h"

#include <limits>

namespace replaynumbers {

int32_t decimalValue(const std::string& text) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Accumulated as a negative number so that the lowest value fits too.
    int64_t value = 0;
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    for (; i < text.size() && digitOf(text[i]) >= 0; ++i) {
        value = value * 10 - digitOf(text[i]);
        // Clamping after each digit keeps the next multiplication by ten far inside 64 bits,
        // however long the text is.
        if (value < lowest) value = lowest - 1;  // saturated; stays below the limit from here on
    }
    if (negative) return value < lowest ? std::numeric_limits<int32_t>::min() : static_cast<int32_t>(value);
    // Without a sign, "2147483648" accumulates to -2147483648, which has no positive 32-bit
    // counterpart, so 2147483647 is returned.
    if (value < -static_cast<int64_t>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(-value);
}

uint32_t hexLowBits(const std::string& text, unsigned bits) {
    size_t i = 0;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) i = 2;
    // Shifting a 32-bit one by 32 is undefined, hence the separate case.
    const uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    uint32_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit = digitOf(c);
        if (digit < 0 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        if (digit < 0 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        if (digit < 0) break;
        // With 8 bits, "1A5" becomes 0x1, 0x1A and then 0xA5.
        value = ((value << 4) | static_cast<uint32_t>(digit)) & mask;
    }
    return value;
}

}  // namespace replaynumbers
