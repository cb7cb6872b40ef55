#pragma once
// Texts inside payload records: fixed-size fields, zero-padded, GBK on the wire and UTF-8 in the
// client. A field filled to its last byte without a terminator is read to the field's end only.
#include <cstddef>
#include <cstdint>
#include <string>

namespace protocol {

// Longest GBK text converted in one piece (the text utilities' bound); longer fields are cut there.
constexpr size_t MAX_CONVERTED_GBK_BYTES = 1024;

// The bytes of a field up to its first zero byte, never past `width`.
std::string fieldBytes(const char* field, size_t width);

// The field's text converted from GBK to UTF-8. A byte sequence the converter rejects ends the
// text: what was converted before it is kept.
std::string gbkFieldToUtf8(const char* field, size_t width);

// Converts UTF-8 text to GBK into a field of `width` bytes, cut at a character boundary so that a
// terminator always fits; the rest of the field is zeroed. False when the text did not fit whole
// or part of it could not be converted (the head that fits is kept).
bool utf8ToGbkField(const std::string& text, char* field, size_t width);

// Copies text into a field unconverted (passwords, host names, clip identifiers), cut to
// width - 1 bytes so that a terminator always fits; the rest of the field is zeroed.
void copyToField(const std::string& text, char* field, size_t width);

template <size_t N>
std::string fieldBytes(const char (&field)[N]) {
    return fieldBytes(field, N);
}
template <size_t N>
std::string gbkFieldToUtf8(const char (&field)[N]) {
    return gbkFieldToUtf8(field, N);
}
template <size_t N>
bool utf8ToGbkField(const std::string& text, char (&field)[N]) {
    return utf8ToGbkField(text, field, N);
}
template <size_t N>
void copyToField(const std::string& text, char (&field)[N]) {
    copyToField(text, field, N);
}

// The one conversion call every text goes through (GBK <-> UTF-8, the text utilities' iconv).
bool convertGbkToUtf8(const char* data, size_t size, std::string& out);
bool convertUtf8ToGbk(const char* data, size_t size, std::string& out);

}  // namespace protocol
