#pragma once
// UI script pieces for the screens every runner test goes through: signing in (first start and
// later starts), leaving the lobby's account, and the join keypad.
#include <cstdint>
#include <string>

namespace testsupport {

// From the entry screen of a first start (disclaimer, notice, WeChat) to the lobby.
extern const std::string kFirstSignInScript;
// The same on a later start (the disclaimer was seen).
extern const std::string kLaterSignInScript;
// From the lobby back to the entry screen.
extern const std::string kLogoutScript;
// The keypad taps of a six-digit room number.
std::string keypadTaps(uint32_t room);

}  // namespace testsupport
