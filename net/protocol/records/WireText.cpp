#include "net/protocol/records/WireText.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace protocol {

namespace {

// Converts in one pass; stops at the first byte the converter rejects and keeps what it wrote.
bool convert(const char* from, const char* to, const char* data, size_t size, std::string& out) {
    out.clear();
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        return false;
    }
    // A two-byte GBK character becomes at most three UTF-8 bytes, and UTF-8 never grows as GBK.
    std::string buffer(size * 2 + 4, '\0');
    char* in = const_cast<char*>(data);
    size_t inLeft = size;
    char* outPtr = &buffer[0];
    size_t outLeft = buffer.size();
    bool ok = true;
    while (inLeft > 0) {
        if (iconv(converter, &in, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1)) {
            ok = false;  // EILSEQ, EINVAL (cut character) or a full buffer: keep the head
            break;
        }
    }
    iconv_close(converter);
    out.assign(buffer.data(), buffer.size() - outLeft);
    return ok;
}

}  // namespace

bool convertGbkToUtf8(const char* data, size_t size, std::string& out) {
    return convert("gb2312", "utf-8", data, size, out);
}

bool convertUtf8ToGbk(const char* data, size_t size, std::string& out) {
    return convert("utf-8", "gb2312", data, size, out);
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
