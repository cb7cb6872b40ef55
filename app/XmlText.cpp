/*
 * Builds an escaped copy byte by byte, with an eighth of spare room reserved. The unsigned cast
 * matters where char is signed: UTF-8 bytes from 0x80 would otherwise compare as negative and be
 * dropped.
 */
#include "app/XmlText.h"

std::string xmlEscaped(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            case '\r': out += "&#13;"; break;
            default:
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') out += c;
                break;
        }
    }
    return out;
}
