#include "apps/tavuan/AppLink.h"

namespace runner {
namespace {

constexpr const char* kOpenLink = "tavuan://open";
constexpr const char* kRoomLinkPrefix = "tavuan://room?roomid=";
// Room numbers have six digits; the longest a 32-bit room number can be.
constexpr size_t kMaxRoomDigits = 9;

bool isRoomNumber(const std::string& text) {
    if (text.empty() || text.size() > kMaxRoomDigits) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

AppLink parseAppLink(const std::string& text) {
    if (isRoomNumber(text)) return {true, text};
    // Browsers may add a slash after the scheme's host part.
    if (text == kOpenLink || text == std::string(kOpenLink) + "/") return {true, std::nullopt};
    const std::string prefix = kRoomLinkPrefix;
    if (text.compare(0, prefix.size(), prefix) == 0 && isRoomNumber(text.substr(prefix.size()))) {
        return {true, text.substr(prefix.size())};
    }
    return {};
}

}  // namespace runner
