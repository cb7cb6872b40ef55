#pragma once
// Conversion between the servers' GBK texts and the UTF-8 used on the device. iconv is asked for
// "GBK", the superset of GB2312 the servers' bytes are in, so that names with characters such as
// 喆 堃 镕 convert. Callers zero their output buffer first and size it at least twice the source.
#include <cstddef>

// At most this many source bytes per conversion.
constexpr size_t kConvertBound = 1024;

// Converts `inputLength` bytes in one go (trailing zero bytes included). On success the output
// is terminated: after the converted bytes, or in its last byte when the output is exactly full
// (that byte is then lost). On failure the bytes converted before the bad one stay, unterminated.
bool iconv_convert(const char* input, size_t inputLength, const char* fromSet, char* output,
                   size_t capacity, const char* toSet);

// The source is taken up to its first zero byte; more than kConvertBound bytes is refused
// ("convertLen > 1024") and leaves the output untouched.
bool GBKToUTF8(const char* source, size_t sourceLength, char* output, size_t capacity);
bool UTF8ToGBK(const char* source, size_t sourceLength, char* output, size_t capacity);
