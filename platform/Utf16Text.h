#pragma once
// UTF-8 and UTF-16 texts, for hosts that speak UTF-16 (Java). Ill-formed input never fails: a
// malformed or overlong UTF-8 sequence, an encoded surrogate or a value past U+10FFFF, and a lone
// UTF-16 surrogate each become U+FFFD.
#include <string>

namespace platform {

std::u16string utf8ToUtf16(const std::string& utf8);
std::string utf16ToUtf8(const std::u16string& utf16);

}  // namespace platform
