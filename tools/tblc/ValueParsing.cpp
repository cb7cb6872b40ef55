/*
 * Holds the text checks shared by the table readers and the image builder. trimmed strips blanks,
 * parseInteger builds on it to read a number that must fill the whole text, and isValidUtf8
 * decodes sequence by sequence to judge the bytes. The functions keep no state; parseInteger
 * throws on bad input, while isValidUtf8 leaves the error to its caller.
 */
#include "tools/tblc/ValueParsing.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

namespace tblc {

// Blanks are spaces and tabs only, and those inside the text stay. Text made up of blanks gives an
// empty string.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

int64_t parseInteger(const std::string& text, const std::string& what) {
    const std::string digits = trimmed(text);
    if (digits.empty()) throw std::runtime_error(what + ": empty number");
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(digits.c_str(), &end, 10);
    // end must have reached the terminator, so "12a" and a lone "-" are refused. Base 10 reads
    // "010" as 10 and stops at the x of "0x10". errno catches values beyond 64 bits.
    if (errno != 0 || end == nullptr || *end != '\0') {
        throw std::runtime_error(what + ": \"" + digits + "\" is not a whole number");
    }
    return value;
}

bool isValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length;
        uint32_t code;
        if (lead < 0x80) {
            ++i;
            // Leads C0 and C1 could only begin overlong forms and those above F4 only codes past
            // 10FFFF, so the ranges below leave them out.
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // Tested before the loop reads on, so a sequence cut off at the end of the text is
        // refused.
        if (i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            const unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, the least code that needs that many bytes. E0 80 80 decodes
        // to 0, below 0x800, and is refused as overlong; F4 90 80 80 gives 0x110000 and fails the
        // upper limit.
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}

}  // namespace tblc
