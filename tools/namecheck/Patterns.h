#pragma once
// printf-style resource name patterns ("south_hand_tile_%x.png", "under_handcard_%d.png"): their
// conversions, the names a pattern gives for chosen values, and a matcher for every name it can give.
#include <regex>
#include <string>
#include <vector>

namespace namecheck {

struct Conversion {
    size_t at = 0, length = 0;  // where in the pattern, e.g. "%02d" is 4 long
    char type = 0;              // 'd', 'i', 'u', 'x', 'X' or 's'
};

// The conversions of a name, in order; "%%" is a plain percent sign. A '%' that starts no
// conversion makes the name no pattern at all (nothing is returned and `valid` is false).
std::vector<Conversion> conversionsOf(const std::string& name, bool& valid);

// The pattern with its conversion filled with `value` (a decimal number for the integer
// conversions, any text for %s).
std::string expand(const std::string& pattern, const Conversion& conversion, const std::string& value);

// The 34 tile values (1-9, 17-25, 33-41, 49-55) as decimal text: what a tile-face pattern takes.
std::vector<std::string> tileValues();

// Matches every name the pattern can give (digits for integer conversions, any text for %s).
std::regex matcherFor(const std::string& pattern, const std::vector<Conversion>& conversions);

}  // namespace namecheck
