/*
 * Converts between raw bytes and Base64 text. Both directions collect 24 bits in an integer, as
 * three bytes or four 6-bit values, and treat a shorter last group separately. Empty input gives
 * empty output.
 */
#include "app/Base64.h"

#include <cstdint>

namespace {

int sextet(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string base64_decode(const std::string& text) {
    std::string bytes;
    // Whole groups of four give three bytes each, and the 2 covers the longest unfinished tail.
    bytes.reserve(text.size() / 4 * 3 + 2);
    uint32_t group = 0;
    int filled = 0;
    for (unsigned char c : text) {
        const int value = sextet(c);
        if (value < 0) break;  // "=" or anything outside the alphabet ends the text
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++filled == 4) {
            // The cast keeps just the low 8 bits, so the higher ones need no mask.
            bytes += static_cast<char>(group >> 16);
            bytes += static_cast<char>(group >> 8);
            bytes += static_cast<char>(group);
            group = 0;
            filled = 0;
        }
    }
    // Two characters carry 12 bits, of which the low 4 are padding: "TQ" gives 1232, and 1232 >> 4
    // is 77, "M". Three carry 18 bits with 2 to drop, so "TWE" gives "Ma". A single leftover
    // character has only 6 bits and is discarded.
    if (filled == 2) {
        bytes += static_cast<char>(group >> 4);
    } else if (filled == 3) {
        bytes += static_cast<char>(group >> 10);
        bytes += static_cast<char>(group >> 2);
    }
    return bytes;
}

std::string base64_encode(const std::string& bytes) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t left = bytes.size() - i;
        // Going through unsigned char prevents sign extension, which for bytes from 0x80 up would
        // overwrite the bits of their neighbours.
        uint32_t group = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
        if (left > 1) group |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        if (left > 2) group |= static_cast<unsigned char>(bytes[i + 2]);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += left > 1 ? kAlphabet[(group >> 6) & 63] : '=';
        text += left > 2 ? kAlphabet[group & 63] : '=';
    }
    return text;
}
