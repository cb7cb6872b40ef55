/*
 * Handles printf-style names in two ways. With known values, conversionsOf locates the conversion
 * and expand writes one concrete name per value; without them, matcherFor turns the pattern into
 * an expression to try on existing names. Both rely on the positions conversionsOf found, so they
 * must be given the same pattern text.
 */
#include "tools/namecheck/Patterns.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "rules/TileCodes.h"

namespace namecheck {

std::vector<Conversion> conversionsOf(const std::string& name, bool& valid) {
    std::vector<Conversion> found;
    valid = true;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] != '%') continue;
        if (i + 1 < name.size() && name[i + 1] == '%') {
            ++i;
            continue;
        }
        size_t j = i + 1;
        while (j < name.size() && (std::isdigit(static_cast<unsigned char>(name[j])) || name[j] == '-' || name[j] == '0')) ++j;
        // "50%.png" ends up here, since '.' is no conversion letter. Precisions and length
        // modifiers are refused too, which leaves expand free to add its own "l".
        if (j >= name.size() || std::string("diuxXs").find(name[j]) == std::string::npos) {
            valid = false;
            return {};
        }
        found.push_back({i, j - i + 1, name[j]});
        i = j;
    }
    return found;
}

// For "t_%02x.png" and "17" the format becomes "%02lx", which writes 11 and gives "t_11.png":
// values are decimal even where the name is hexadecimal.
std::string expand(const std::string& pattern, const Conversion& conversion, const std::string& value) {
    std::string written = pattern.substr(conversion.at, conversion.length);
    char filled[256];
    if (conversion.type == 's') {
        std::snprintf(filled, sizeof filled, "%s", value.c_str());
    } else {
        long number = std::strtol(value.c_str(), nullptr, 10);
        // One integer conversion checked by conversionsOf, widened to long.
        std::string format = written.substr(0, written.size() - 1) + "l" + written.back();
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
        std::snprintf(filled, sizeof filled, format.c_str(), number);
#pragma GCC diagnostic pop
    }
    return pattern.substr(0, conversion.at) + filled + pattern.substr(conversion.at + conversion.length);
}

std::vector<std::string> tileValues() {
    std::vector<std::string> values;
    for (uint8_t index = 0; index < rules::MAX_CARD_KIND; ++index) values.push_back(std::to_string(rules::tiles::toValue(index)));
    return values;
}

// "a_%d.png" becomes a_-?[0-9]+\.png. Field widths are not enforced, so "%02d" also matches a
// single digit.
std::regex matcherFor(const std::string& pattern, const std::vector<Conversion>& conversions) {
    std::string expression;
    size_t from = 0;
    auto literal = [&](size_t to) {
        for (size_t i = from; i < to; ++i) {
            char c = pattern[i];
            if (c == '%' && i + 1 < to && pattern[i + 1] == '%') ++i;
            // Escaped so that the dot before an extension matches only a dot.
            if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) expression += '\\';
            expression += c;
        }
    };
    for (const auto& c : conversions) {
        literal(c.at);
        expression += c.type == 's' ? ".+" : c.type == 'x' ? "[0-9a-f]+" : c.type == 'X' ? "[0-9A-F]+" : "-?[0-9]+";
        from = c.at + c.length;
    }
    literal(pattern.size());
    // The expression has no anchors; the caller has to use regex_match, as a search would accept a
    // name that merely contains a match.
    return std::regex(expression);
}

}  // namespace namecheck
