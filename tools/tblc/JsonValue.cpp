/*
 * Parses JSON text by recursive descent into a tree of JsonValue nodes. parseJson runs a Parser
 * whose document() reads one value and insists that nothing but blanks follows. parseValue chooses
 * a branch from the first character and calls itself for members and items. The methods share
 * position_, the next byte to read, and each leaves it just behind what it has accepted. Errors
 * leave through fail as exceptions, so a partial tree is never returned.
 */
#include "tools/tblc/JsonValue.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace tblc {

// Scans to the end without stopping, so the last of several equal names wins: {"a":1,"a":2} gives
// 2. The result is null when the name is absent, which includes values that are not objects. The
// pointer leads into this value's own members and is valid only while they stay unchanged.
const JsonValue* JsonValue::member(const std::string& name) const {
    const JsonValue* found = nullptr;
    for (const auto& entry : members) {
        if (entry.first == name) found = &entry.second;
    }
    return found;
}

namespace {

// Good for one document: position_ starts at zero and is not reset.
class Parser {
public:
    explicit Parser(const std::string& text) : text_(text) {}

    JsonValue document() {
        JsonValue value = parseValue(0);
        skipSpace();
        if (position_ != text_.size()) fail("text after the document");
        return value;
    }

private:
    // Reports the place the scan has reached, which can lie just behind the offending byte where
    // that was already taken. Since it does not return, callers need no code after it.
    [[noreturn]] void fail(const std::string& what) const {
        throw std::runtime_error("JSON error at byte " + std::to_string(position_) + ": " + what);
    }

    void skipSpace() {
        while (position_ < text_.size() && (text_[position_] == ' ' || text_[position_] == '\t' ||
                                            text_[position_] == '\n' || text_[position_] == '\r')) {
            ++position_;
        }
    }

    // Skips blanks first, and they stay skipped even when the character does not match and false
    // is returned.
    bool consume(char c) {
        skipSpace();
        if (position_ < text_.size() && text_[position_] == c) {
            ++position_;
            return true;
        }
        return false;
    }

    // Checks just the letters of the word. In "truex" the x is left over and is refused by whoever
    // reads on, as it is no comma, bracket or end of text.
    void expectWord(const char* word) {
        for (const char* p = word; *p; ++p) {
            if (position_ >= text_.size() || text_[position_] != *p) fail(std::string("expected ") + word);
            ++position_;
        }
    }

    JsonValue parseValue(int depth) {
        // Bounds the recursion so that deep nesting ends in an error and not in an exhausted
        // stack. The outermost value has depth 0, so 65 arrays inside one another still parse and
        // a 66th fails.
        if (depth > 64) fail("nested too deeply");
        skipSpace();
        if (position_ >= text_.size()) fail("unexpected end");
        JsonValue value;
        const char c = text_[position_];
        if (c == '{') {
            ++position_;
            value.kind = JsonValue::Kind::Object;
            // The empty object is settled before the loop, so inside it a name is required after
            // every comma and {"a":1,} is refused.
            if (consume('}')) return value;
            do {
                skipSpace();
                // parseString steps over its first byte without looking at it, so the quote has to
                // be confirmed here.
                if (position_ >= text_.size() || text_[position_] != '"') fail("expected a member name");
                std::string name = parseString();
                if (!consume(':')) fail("expected ':'");
                value.members.emplace_back(std::move(name), parseValue(depth + 1));
            } while (consume(','));
            if (!consume('}')) fail("expected ',' or '}'");
        } else if (c == '[') {
            ++position_;
            value.kind = JsonValue::Kind::Array;
            if (consume(']')) return value;
            do {
                // After a comma a value must follow: in [1,] the closing bracket reaches
                // parseNumber, which fails with "expected a value".
                value.items.push_back(parseValue(depth + 1));
            } while (consume(','));
            if (!consume(']')) fail("expected ',' or ']'");
        } else if (c == '"') {
            value.kind = JsonValue::Kind::String;
            value.text = parseString();
        } else if (c == 't') {
            expectWord("true");
            value.kind = JsonValue::Kind::Bool;
            value.boolean = true;
        } else if (c == 'f') {
            expectWord("false");
            value.kind = JsonValue::Kind::Bool;
        } else if (c == 'n') {
            // kind is already Null by default, so nothing needs setting.
            expectWord("null");
        } else {
            // Any other first character lands here, and parseNumber rejects it if no digit follows
            // the optional minus.
            parseNumber(value);
        }
        return value;
    }

    // Checks the JSON grammar by hand before converting, because strtod alone would also accept
    // forms such as "inf" or hexadecimal.
    void parseNumber(JsonValue& value) {
        const size_t start = position_;
        if (position_ < text_.size() && text_[position_] == '-') ++position_;
        // Marks the first digit behind the sign, so "-" alone fails, "-0" passes and "-01" is a
        // leading zero like "01".
        const size_t digits = position_;
        while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') ++position_;
        if (position_ == digits) fail("expected a value");
        if (text_[digits] == '0' && position_ - digits > 1) fail("leading zero");
        // Goes by the way the number is written: 1.0 and 1e3 are not integral although their
        // values are whole.
        bool integral = true;
        if (position_ < text_.size() && text_[position_] == '.') {
            integral = false;
            ++position_;
            const size_t fraction = position_;
            while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') ++position_;
            if (position_ == fraction) fail("expected digits after '.'");
        }
        if (position_ < text_.size() && (text_[position_] == 'e' || text_[position_] == 'E')) {
            integral = false;
            ++position_;
            if (position_ < text_.size() && (text_[position_] == '+' || text_[position_] == '-')) ++position_;
            const size_t exponent = position_;
            while (position_ < text_.size() && text_[position_] >= '0' && text_[position_] <= '9') ++position_;
            if (position_ == exponent) fail("expected exponent digits");
        }
        const std::string literal = text_.substr(start, position_ - start);
        value.kind = JsonValue::Kind::Number;
        value.number = std::strtod(literal.c_str(), nullptr);
        if (integral) {
            // strtoll reports overflow through errno and does not clear it on success, so it is
            // reset first. For 9223372036854775808 integral stays false and integer holds the
            // clamped maximum; test integral before using integer.
            errno = 0;
            value.integer = std::strtoll(literal.c_str(), nullptr, 10);
            value.integral = errno == 0;
        }
    }

    // Expects position_ just behind the 'u'. The length is checked once up front, so the loop can
    // read four bytes without further tests.
    unsigned parseHex4() {
        if (position_ + 4 > text_.size()) fail("short \\u escape");
        unsigned code = 0;
        for (int i = 0; i < 4; ++i) {
            const char h = text_[position_++];
            code <<= 4;
            if (h >= '0' && h <= '9') code |= static_cast<unsigned>(h - '0');
            else if (h >= 'a' && h <= 'f') code |= static_cast<unsigned>(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F') code |= static_cast<unsigned>(h - 'A' + 10);
            else fail("bad \\u escape");
        }
        return code;
    }

    // Takes a code point, not a surrogate half; parseString joins pairs beforehand. For example,
    // 0xE9 falls in the two-byte range and becomes C3 A9.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    std::string parseString() {
        ++position_;  // the opening quote
        std::string out;
        while (true) {
            if (position_ >= text_.size()) fail("unterminated string");
            const char c = text_[position_++];
            if (c == '"') return out;
            // The cast matters where char is signed: bytes from 0x80 up would be negative there
            // and be refused as control characters.
            if (static_cast<unsigned char>(c) < 0x20) fail("control character in a string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (position_ >= text_.size()) fail("unterminated escape");
            const char e = text_[position_++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    unsigned code = parseHex4();
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        if (position_ + 2 > text_.size() || text_[position_] != '\\' || text_[position_ + 1] != 'u') {
                            fail("lone surrogate");
                        }
                        position_ += 2;
                        const unsigned low = parseHex4();
                        if (low < 0xDC00 || low > 0xDFFF) fail("bad surrogate pair");
                        // Each half carries ten bits. D83D and DE00 give 0x10000 + (0x3D << 10) +
                        // 0x200 = 0x1F600.
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        fail("lone surrogate");
                    }
                    appendUtf8(out, code);
                    break;
                }
                default: fail("bad escape");
            }
        }
    }

    // Held by reference, so the text must outlive the parser. parseJson meets this by finishing
    // within one expression.
    const std::string& text_;
    // Never exceeds text_.size(): each advance follows a check that the bytes exist.
    size_t position_ = 0;
};

}  // namespace

JsonValue parseJson(const std::string& text) { return Parser(text).document(); }

}  // namespace tblc
