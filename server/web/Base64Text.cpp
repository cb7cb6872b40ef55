/*
 * Encodes through the client's encoder but decodes with a strict reader of its own, which turns
 * each four characters into a 24-bit group and up to three bytes. Since every byte string has just
 * one accepted text, decoded values can't arrive in several spellings.
 */
#include "server/web/Base64Text.h"

#include <cstdint>

#include "app/Base64.h"

namespace server::web {

std::string base64Encode(std::string_view bytes) { return base64_encode(std::string(bytes)); }

std::optional<std::string> base64Decode(std::string_view text) {
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z') return c - 'A';
        if (c >= 'a' && c <= 'z') return c - 'a' + 26;
        if (c >= '0' && c <= '9') return c - '0' + 52;
        if (c == '+') return 62;
        if (c == '/') return 63;
        return -1;
    };
    // Empty text passes this check and decodes to an empty string, which is not the same as none.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    const size_t padding = text.size() >= 2 && text.substr(text.size() - 2) == "==" ? 2
                           : !text.empty() && text.back() == '=' ? 1
                                                                  : 0;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        uint32_t group = 0;
        for (size_t k = 0; k < 4; ++k) {
            // Padding counts as zero bits only at the end of the last group; an equals sign
            // elsewhere gets -1 from value() and the text is refused.
            const bool padded = last && k >= 4 - padding;
            int v = padded ? 0 : value(text[i + k]);
            if (v < 0) {
                return std::nullopt;
            }
            group = (group << 6) | static_cast<uint32_t>(v);
        }
        // "TQ==" gives 19 and 16, the group 0x4D0000 and the single byte "M". "TR==" gives
        // 0x4D1000, whose leftover bits are not zero, so it is refused.
        out += static_cast<char>(group >> 16);
        if (!(last && padding == 2)) out += static_cast<char>((group >> 8) & 0xff);
        if (!(last && padding >= 1)) out += static_cast<char>(group & 0xff);
        // Only the canonical text of the bytes: the bits the padding leaves over are zero.
        if (last && ((padding == 2 && (group & 0xffff) != 0) || (padding == 1 && (group & 0xff) != 0))) {
            return std::nullopt;
        }
    }
    return out;
}

}  // namespace server::web
