/*
 * Holds fragments of UI scripts, one command per line and each ending in a newline, so that tests
 * can join them by plain concatenation, and builds the keypad fragment from a number.
 */
#include "tests/support/FrontEndScripts.h"

#include <algorithm>

namespace testsupport {

const std::string kFirstSignInScript =
    "wait comformButton 15\n"
    "tap comformButton\n"
    "gone DisclaimerLayer\n"
    "wait closeButton 15\n"
    "tap closeButton\n"
    "gone TextAnnouncementLayer\n"
    "tap weChatLoginButton\n"
    "wait kLobbyLayerName 20\n";

const std::string kLaterSignInScript =
    "wait closeButton 15\n"
    "tap closeButton\n"
    "gone TextAnnouncementLayer\n"
    "tap weChatLoginButton\n"
    "wait kLobbyLayerName 20\n";

const std::string kLogoutScript =
    "tap BtnSetting\n"
    "wait QuitButton\n"
    "sleep 0.5\n"
    "tap QuitButton\n"
    "wait comformButton\n"
    "sleep 0.5\n"
    "tap comformButton\n"
    "wait weChatLoginButton 15\n";

std::string keypadTaps(uint32_t room) {
    std::string digits = std::to_string(room);
    // Pads with leading zeros to six digits: 4271 becomes "004271". The min keeps the unsigned
    // subtraction from wrapping for a longer number, which passes unpadded.
    digits.insert(0, 6 - std::min<size_t>(6, digits.size()), '0');
    std::string taps;
    for (char digit : digits) taps += std::string("tap BtnNum_") + digit + "\n";
    return taps;
}

}  // namespace testsupport
