#pragma once
// Numbers the client sends as decimal texts. Only plain digits are accepted (no sign, no spaces,
// no exponent), and a value outside the range is refused rather than cut.
#include <cstdint>
#include <optional>
#include <string_view>

namespace server::web {

std::optional<int64_t> parseDecimal(std::string_view text, int64_t low, int64_t high);

// A user id: 1 .. 2^32-1.
std::optional<uint32_t> parseUserId(std::string_view text);

}  // namespace server::web
