#include "net/protocol/records/WireText.h"

#include <cstring>

#include "app/TextEncoding.h"

namespace protocol {

namespace {

// The bound of one conversion call; a longer UTF-8 text is cut at a character boundary first.
size_t boundedUtf8Length(const char* data, size_t size) {
    if (size <= kConvertBound) return size;
    size_t length = kConvertBound;
    while (length > 0 && (static_cast<unsigned char>(data[length]) & 0xC0) == 0x80) --length;
    return length;
}

}  // namespace

bool convertGbkToUtf8(const char* data, size_t size, std::string& out) {
    size = size < kConvertBound ? size : kConvertBound;
    // A two-byte GBK character becomes at most three UTF-8 bytes; the zeroed buffer keeps the
    // head of a failed conversion terminated.
    std::string buffer(size * 2 + 4, '\0');
    bool ok = GBKToUTF8(data, size, &buffer[0], buffer.size());
    out.assign(buffer.c_str());
    return ok;
}

bool convertUtf8ToGbk(const char* data, size_t size, std::string& out) {
    size_t length = boundedUtf8Length(data, size);
    std::string buffer(length + 4, '\0');
    bool ok = UTF8ToGBK(data, length, &buffer[0], buffer.size());
    out.assign(buffer.c_str());
    return ok && length == size;
}

std::string fieldBytes(const char* field, size_t width) {
    if (field == nullptr) {
        return {};
    }
    const void* end = std::memchr(field, 0, width);
    size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - field) : width;
    return std::string(field, length);
}

std::string gbkFieldToUtf8(const char* field, size_t width) {
    std::string source = fieldBytes(field, width < MAX_CONVERTED_GBK_BYTES ? width : MAX_CONVERTED_GBK_BYTES);
    std::string text;
    convertGbkToUtf8(source.data(), source.size(), text);
    return text;
}

bool utf8ToGbkField(const std::string& text, char* field, size_t width) {
    if (width == 0) {
        return text.empty();
    }
    std::memset(field, 0, width);
    std::string gbk;
    bool ok = convertUtf8ToGbk(text.data(), text.size(), gbk);
    // Cut at a character boundary: a lead byte of 0x81 or above starts a two-byte character.
    size_t length = 0;
    while (length < gbk.size()) {
        size_t step = static_cast<unsigned char>(gbk[length]) >= 0x81 ? 2 : 1;
        if (length + step > width - 1 || length + step > gbk.size()) {
            break;
        }
        length += step;
    }
    std::memcpy(field, gbk.data(), length);
    return ok && length == gbk.size();
}

void copyToField(const std::string& text, char* field, size_t width) {
    if (width == 0) {
        return;
    }
    std::memset(field, 0, width);
    size_t length = text.size() < width - 1 ? text.size() : width - 1;
    std::memcpy(field, text.data(), length);
}

}  // namespace protocol
