/*
 * Splits UTF-8 text into characters by their lead bytes and shortens it on those boundaries. The
 * cut compares the character count with the byte count to choose its limit, then adds whole
 * characters until that limit is reached.
 */
#include "app/Utf8Text.h"

#include <cstdint>

size_t utf8CharLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead <= 0xDF) return 2;
    if (lead <= 0xEF) return 3;
    if (lead <= 0xF7) return 4;
    if (lead <= 0xFB) return 5;
    if (lead <= 0xFD) return 6;
    return 7;
}

std::vector<std::string> parseTextStringUTF8(const std::string& text) {
    std::vector<std::string> characters;
    size_t position = 0;
    while (position < text.size()) {
        const size_t length = utf8CharLength(static_cast<unsigned char>(text[position]));
        characters.push_back(text.substr(position, length));
        position += length;
    }
    return characters;
}

std::string subTextStringForLenUTF8(const std::string& text, int budget) {
    const std::vector<std::string> characters = parseTextStringUTF8(text);
    const int64_t n = static_cast<int64_t>(characters.size());
    const int64_t b = static_cast<int64_t>(text.size());
    // Texts made (almost) only of one-byte characters get a smaller byte limit.
    int64_t limit = budget;
    // With a budget of 10, eleven ASCII letters give n = b = 11 and a limit of 6, so six letters
    // and the dots remain. Five three-byte characters keep the limit at 10, and the head stops at
    // 12 bytes.
    if (n >= b) {
        limit = static_cast<int64_t>(budget) - 4;
    } else if (n == b - 1) {
        limit = static_cast<int64_t>(budget) - 3;
    } else if (n == b - 2) {
        limit = static_cast<int64_t>(budget) - 2;
    } else if (n == b - 3) {
        limit = static_cast<int64_t>(budget) - 1;
    }
    // A negative limit keeps every text whole.
    if (limit < 0 || b <= limit) return text;
    std::string head;
    for (const auto& character : characters) {
        if (static_cast<int64_t>(head.size()) >= limit) break;
        head += character;
    }
    return head + "...";
}
