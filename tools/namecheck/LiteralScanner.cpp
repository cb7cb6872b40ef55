/*
 * Walks the source once, character by character, and at each position decides what starts there: a
 * comment, a raw string, a character literal, an ordinary string or plain code. Skipped stretches
 * are passed in one step, so quotes inside them never open a literal. The position and the line
 * counter are shared by all branches and move together.
 */
#include "tools/namecheck/LiteralScanner.h"

#include <cctype>

namespace namecheck {
namespace {

bool isIdentifier(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// R"delim(...)delim", alone or after one of the prefixes u8, u, U, L.
bool isRawStringStart(const std::string& s, size_t i) {
    if (s[i] != 'R' || i + 1 >= s.size() || s[i + 1] != '"') return false;
    // Steps back over the whole identifier before the R, so LR"(x)" is raw, while in FOUR"x" the
    // prefix is "FOU" and the quote opens an ordinary string.
    size_t start = i;
    while (start > 0 && isIdentifier(s[start - 1])) --start;
    std::string prefix = s.substr(start, i - start);
    return prefix.empty() || prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L";
}

}  // namespace

std::vector<Literal> scanLiterals(const std::string& s) {
    std::vector<Literal> literals;
    int line = 1;
    size_t i = 0, n = s.size();
    // Jumps forward but still counts the line breaks passed, which keeps later literals on their
    // right lines after a long comment.
    auto advance = [&](size_t to) {
        for (; i < to && i < n; ++i) {
            if (s[i] == '\n') ++line;
        }
    };
    while (i < n) {
        char c = s[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            size_t end = s.find('\n', i);
            advance(end == std::string::npos ? n : end);
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            advance(end == std::string::npos ? n : end + 2);
        } else if (isRawStringStart(s, i)) {
            // R"delim( ... )delim"
            size_t open = s.find('(', i + 2);
            if (open == std::string::npos) {
                advance(n);
                break;
            }
            // For R"x(a)x" the text between quote and parenthesis is "x", so the end looked for is
            // )x" and a plain quote inside does not end it.
            std::string closing = ")" + s.substr(i + 2, open - (i + 2)) + "\"";
            size_t end = s.find(closing, open + 1);
            advance(end == std::string::npos ? n : end + closing.size());
        } else if (c == '\'') {
            // A character literal, unless it is a digit separator (1'000).
            if (i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1]))) {
                ++i;
                continue;
            }
            ++i;
            while (i < n && s[i] != '\'' && s[i] != '\n') i += s[i] == '\\' ? 2 : 1;
            ++i;
        } else if (c == '"') {
            Literal literal;
            literal.line = line;
            ++i;
            while (i < n && s[i] != '"' && s[i] != '\n') {
                // An escape is taken as a pair, so \" adds a quote without ending the literal.
                if (s[i] == '\\' && i + 1 < n) {
                    char e = s[i + 1];
                    literal.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                    if (e == '\n') ++line;
                    i += 2;
                } else {
                    literal.text += s[i++];
                }
            }
            ++i;
            literals.push_back(std::move(literal));
        } else {
            ++i;
        }
    }
    return literals;
}

}  // namespace namecheck
