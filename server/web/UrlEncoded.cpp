/*
 * Splits "name=value" lists and undoes percent encoding. Fields are cut at "&" and "=" before
 * anything is decoded, so an encoded "%26" or "%3D" stays part of its name or value.
 */
#include "server/web/UrlEncoded.h"

namespace server::web {

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecoded(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // Needs two characters after the "%"; "%4" at the end is copied as it stands.
        if (c == '%' && i + 2 < text.size()) {
            int high = hexDigitValue(text[i + 1]);
            int low = hexDigitValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                // For "%41" this is 4 * 16 + 1 = 65, "A". The result is not decoded again, so
                // "%2541" gives "%41".
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        // An encoded "%2B" never gets here and so remains a plus sign.
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

TextPairs parseUrlEncoded(std::string_view text) {
    TextPairs fields;
    size_t start = 0;
    // The last field sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view field = text.substr(start, end - start);
        if (!field.empty()) {
            size_t equals = field.find('=');
            // Only the first "=" separates: "a=b=c" gives "a" and "b=c".
            std::string_view name = field.substr(0, equals);
            std::string_view value = equals == std::string_view::npos ? std::string_view() : field.substr(equals + 1);
            fields.emplace_back(percentDecoded(name, true), percentDecoded(value, true));
        }
        start = end + 1;
    }
    return fields;
}

const std::string* findField(const TextPairs& fields, std::string_view name) {
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

}  // namespace server::web
