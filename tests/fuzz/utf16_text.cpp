// Arbitrary bytes as UTF-8 and as UTF-16 units, the way texts cross to and from a Java host: the
// conversions never fail, always give well-formed output, and well-formed output comes back
// unchanged.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Utf16Text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string units = platform::utf8ToUtf16(bytes);
    const std::string clean = platform::utf16ToUtf8(units);
    if (platform::utf8ToUtf16(clean) != units) __builtin_trap();

    std::u16string raw(size / 2, u'\0');
    for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    const std::string text = platform::utf16ToUtf8(raw);
    if (platform::utf16ToUtf8(platform::utf8ToUtf16(text)) != text) __builtin_trap();
    return 0;
}
