/*
 * Turns a settings map into lines of escaped text and back, accepting a text only as a whole.
 * Encoding writes the header and the entries, then a footer computed from the bytes so far.
 * Decoding verifies the header, the footer and the checksum before it looks at an entry, and
 * collects the entries in a local map that reaches the caller only once the checks have passed.
 * Escaping keeps raw line breaks and equals signs out of keys and values, which lets the decoder
 * split on those characters.
 */
#include "engine/system/SettingsCodec.h"

#include <cstdint>
#include <cstdio>

namespace engine {
namespace {

constexpr std::string_view kHeader = "tavuan-settings 1\n";
constexpr std::string_view kEndTag = "end ";

const char kHexDigits[] = "0123456789abcdef";

// Goes through the text as unsigned bytes, so that UTF-8 bytes from 0x80 up do not compare as
// negative and land in the control range. Byte 0x1f is written as \x1f, one digit from each half
// of the byte.
void appendEscaped(std::string& out, std::string_view text) {
    for (unsigned char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '=': out += "\\="; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\x";
                    out += kHexDigits[c >> 4];
                    out += kHexDigits[c & 0x0f];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

// Accepts lower case only, as the encoder writes it; 'A' gives -1.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Unescapes text[pos..] up to an unescaped '=' (when stopAtEquals) or the end of the line.
bool readEscaped(std::string_view line, size_t& pos, bool stopAtEquals, std::string& out) {
    while (pos < line.size()) {
        char c = line[pos];
        if (c == '=' && stopAtEquals) return true;
        if (c == '=') return false;  // the encoder escapes every '=' in a value
        if (c != '\\') {
            out += c;
            ++pos;
            continue;
        }
        // A backslash that ends the line has no code after it.
        if (pos + 1 >= line.size()) return false;
        char code = line[pos + 1];
        pos += 2;
        switch (code) {
            case '\\': out += '\\'; break;
            case '=': out += '='; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'x': {
                // pos already stands behind the x, so both digits must still lie within the line;
                // for \x1f they give 1 * 16 + 15 = 31.
                if (pos + 2 > line.size()) return false;
                int high = hexValue(line[pos]);
                int low = hexValue(line[pos + 1]);
                if (high < 0 || low < 0) return false;
                out += static_cast<char>(high * 16 + low);
                pos += 2;
                break;
            }
            default: return false;
        }
    }
    // Running out of line is the normal end of a value, but a key must have met its '=' before
    // that.
    return !stopAtEquals;
}

bool parseFooter(std::string_view line, size_t& count, uint64_t& checksum) {
    // "end <count> <16 hex digits>"
    if (line.substr(0, kEndTag.size()) != kEndTag) return false;
    line.remove_prefix(kEndTag.size());
    size_t space = line.find(' ');
    // At most nine digits are let through, so the count cannot overflow even a 32-bit size_t.
    if (space == std::string_view::npos || space == 0 || space > 9) return false;
    count = 0;
    for (char c : line.substr(0, space)) {
        if (c < '0' || c > '9') return false;
        count = count * 10 + static_cast<size_t>(c - '0');
    }
    std::string_view hex = line.substr(space + 1);
    if (hex.size() != 16) return false;
    checksum = 0;
    for (char c : hex) {
        int v = hexValue(c);
        if (v < 0) return false;
        checksum = checksum * 16 + static_cast<uint64_t>(v);
    }
    return true;
}

bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

uint64_t settingsChecksum(std::string_view body) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : body) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::string encodeSettings(const SettingsMap& entries) {
    std::string out(kHeader);
    for (const auto& [key, value] : entries) {
        appendEscaped(out, key);
        out += '=';
        appendEscaped(out, value);
        out += '\n';
    }
    char footer[64];
    // The checksum is taken before the footer is appended, so it covers the header and the entries
    // only, the same bytes decodeSettings() takes as body.
    std::snprintf(footer, sizeof footer, "end %zu %016llx\n", entries.size(),
                  static_cast<unsigned long long>(settingsChecksum(out)));
    out += footer;
    return out;
}

bool decodeSettings(std::string_view text, SettingsMap& out, std::string* error) {
    out.clear();
    if (text.substr(0, kHeader.size()) != kHeader) return fail(error, "missing header");
    if (text.empty() || text.back() != '\n') return fail(error, "truncated");
    // The search starts before the final line break and so finds the one that ends the line above
    // the footer. With no entries that is the header's own line break, and body is then just the
    // header.
    size_t footerStart = text.rfind('\n', text.size() - 2);
    if (footerStart == std::string_view::npos || footerStart + 1 < kHeader.size()) {
        return fail(error, "truncated");
    }
    std::string_view body = text.substr(0, footerStart + 1);
    std::string_view footer = text.substr(footerStart + 1, text.size() - footerStart - 2);
    size_t count = 0;
    uint64_t checksum = 0;
    if (!parseFooter(footer, count, checksum)) return fail(error, "truncated");
    if (settingsChecksum(body) != checksum) return fail(error, "checksum mismatch");

    SettingsMap entries;
    size_t pos = kHeader.size();
    while (pos < body.size()) {
        // body ends with a line break, so this search succeeds for each line.
        size_t end = body.find('\n', pos);
        std::string_view line = body.substr(pos, end - pos);
        pos = end + 1;
        size_t cursor = 0;
        std::string key;
        std::string value;
        if (!readEscaped(line, cursor, true, key)) return fail(error, "malformed entry");
        ++cursor;  // the '='
        if (!readEscaped(line, cursor, false, value)) return fail(error, "malformed entry");
        if (!entries.emplace(std::move(key), std::move(value)).second) {
            return fail(error, "duplicate key");
        }
    }
    if (entries.size() != count) return fail(error, "entry count mismatch");
    out = std::move(entries);
    return true;
}

}  // namespace engine
