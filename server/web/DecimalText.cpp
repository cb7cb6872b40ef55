/*
 * Turns digit texts into numbers, checking length, then characters, then range; parseUserId
 * narrows the same result to 32 bits.
 */
#include "server/web/DecimalText.h"

#include <limits>

namespace server::web {

std::optional<int64_t> parseDecimal(std::string_view text, int64_t low, int64_t high) {
    // 18 digits always fit in int64_t; longer texts are refused before they can overflow.
    if (text.empty() || text.size() > 18) {
        return std::nullopt;
    }
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Leading zeros are accepted, so "007" gives 7; a caller that needs one spelling per
        // number must compare the text itself.
        value = value * 10 + (c - '0');
    }
    if (value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<uint32_t> parseUserId(std::string_view text) {
    std::optional<int64_t> value = parseDecimal(text, 1, std::numeric_limits<uint32_t>::max());
    if (!value) {
        return std::nullopt;
    }
    // The range passed above makes this cast lossless and rules out 0.
    return static_cast<uint32_t>(*value);
}

}  // namespace server::web
