#pragma once
#include <cstdint>
#include <string>

namespace tblc {

std::string trimmed(const std::string& text);

// A whole decimal integer (optional sign, surrounding blanks allowed); throws std::runtime_error
// naming `what` otherwise.
int64_t parseInteger(const std::string& text, const std::string& what);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(const std::string& text);

}  // namespace tblc
