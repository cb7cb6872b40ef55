// GBK <-> UTF-8 conversion and the UTF-8 and Base64 helpers on arbitrary bytes. The first byte
// picks an output capacity so that small and exactly-full buffers are exercised; a canary after
// the buffer catches writes past it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/Base64.h"
#include "app/StringUtil.h"
#include "app/TextEncoding.h"
#include "app/Utf8Text.h"
#include "engine/core/Log.h"

namespace {

void convert(bool toUtf8, const std::string& source, size_t capacity) {
    std::vector<char> buffer(capacity + 8, '\0');
    std::memset(buffer.data() + capacity, 0x5A, 8);
    const bool ok = toUtf8 ? GBKToUTF8(source.data(), source.size(), buffer.data(), capacity)
                           : UTF8ToGBK(source.data(), source.size(), buffer.data(), capacity);
    for (size_t i = capacity; i < capacity + 8; ++i) {
        if (buffer[i] != 0x5A) __builtin_trap();
    }
    if (ok && capacity > 0 && std::memchr(buffer.data(), 0, capacity) == nullptr) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](engine::LogLevel, const std::string&) {}), true);
    (void)quiet;
    if (size == 0) return 0;
    const size_t capacity = data[0] % 64 == 0 ? 2048 : data[0] % 64;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    convert(true, text, capacity);
    convert(false, text, capacity);

    // A text that converts from GBK with room to spare converts back to the same bytes (when its
    // UTF-8 form is itself within the conversion bound).
    std::vector<char> utf8(4 * text.size() + 4, '\0');
    const std::string head = text.substr(0, text.find('\0'));
    if (head.size() <= kConvertBound && GBKToUTF8(head.data(), head.size(), utf8.data(), utf8.size())) {
        const std::string converted(utf8.data());
        if (converted.size() <= kConvertBound) {
            std::vector<char> back(converted.size() + 4, '\0');
            if (!UTF8ToGBK(converted.data(), converted.size(), back.data(), back.size())) __builtin_trap();
            if (head != back.data()) __builtin_trap();
        }
    }

    size_t bytes = 0;
    for (const auto& character : parseTextStringUTF8(text)) bytes += character.size();
    if (bytes != text.size()) __builtin_trap();
    const std::string shortened = subTextStringForLenUTF8(text, static_cast<int>(data[0]) - 16);
    if (shortened != text && shortened.size() > text.size() + 3) __builtin_trap();
    volatile size_t sink = base64_decode(text).size() + stdStringSplit(text, text.substr(0, data[0] % 3)).size();
    (void)sink;
    return 0;
}
