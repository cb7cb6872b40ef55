/*
 * Converts text between character sets through iconv. GBKToUTF8 and UTF8ToGBK differ only in the
 * set names they pass to convertBounded, which copies the source into a zeroed work buffer and
 * hands that to iconv_convert. A converter is opened and closed within each call, so no state is
 * kept between calls.
 */
#include "app/TextEncoding.h"

#include <iconv.h>

#include <cstring>

#include "engine/core/Log.h"

bool iconv_convert(const char* input, size_t inputLength, const char* fromSet, char* output,
                   size_t capacity, const char* toSet) {
    if (output == nullptr && capacity > 0) return false;
    if (input == nullptr && inputLength > 0) return false;
    iconv_t converter = iconv_open(toSet, fromSet);
    if (converter == reinterpret_cast<iconv_t>(-1)) {
        ENGINE_LOG_WARN("iconv_convert: no converter from %s to %s", fromSet, toSet);
        return false;
    }
    char* in = const_cast<char*>(input);
    size_t inLeft = inputLength;
    char* out = output;
    size_t outLeft = capacity;
    const size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (result == static_cast<size_t>(-1)) {
        return false;
    }
    // iconv counts outLeft down as it writes, so 10 bytes of capacity with 4 left means 6 were
    // written and the terminator goes to index 6.
    const size_t written = capacity - outLeft;
    if (outLeft > 0) {
        output[written] = '\0';
    } else if (capacity > 0) {
        output[capacity - 1] = '\0';
    }
    return true;
}

namespace {

bool convertBounded(const char* source, size_t sourceLength, const char* fromSet, char* output,
                    size_t capacity, const char* toSet) {
    if (sourceLength > kConvertBound) {
        ENGINE_LOG_WARN("%s", "convertLen > 1024");
        return false;
    }
    char work[kConvertBound] = {};
    if (source != nullptr) {
        // Bytes after the first zero stay zero in the work buffer, yet the full sourceLength is
        // converted.
        std::memcpy(work, source, strnlen(source, sourceLength));
    }
    return iconv_convert(work, sourceLength, fromSet, output, capacity, toSet);
}

}  // namespace

bool GBKToUTF8(const char* source, size_t sourceLength, char* output, size_t capacity) {
    return convertBounded(source, sourceLength, "GBK", output, capacity, "utf-8");
}

bool UTF8ToGBK(const char* source, size_t sourceLength, char* output, size_t capacity) {
    return convertBounded(source, sourceLength, "utf-8", output, capacity, "GBK");
}
