/*
 * Turns the settings text into a CheckConfig, one line at a time: the part before "#" is split at
 * white space, the first word picks the branch and the rest are its arguments. The first line at
 * fault ends the reading, so a caller gets either the whole configuration or nothing and a
 * message. Range values are checked against their pattern here, through conversionsOf, so that
 * expand can later fill each of them in.
 */
#include "tools/namecheck/CheckConfig.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/namecheck/Patterns.h"

namespace namecheck {
namespace {

// "1-3" -> 1, 2, 3; "a,b" -> a, b; "tiles" -> the tile values 1-9, 17-25, 33-41, 49-55.
std::optional<std::vector<std::string>> rangeValues(const std::string& text) {
    if (text == "tiles") return tileValues();
    int first = 0, last = 0;
    char dash = 0, extra = 0;
    // A result of 3 means nothing follows the second number: "1-3" gives 1, '-' and 3, while
    // "1-3x" also fills `extra`, gives 4 and is read as a comma list instead.
    if (std::sscanf(text.c_str(), "%d%c%d%c", &first, &dash, &last, &extra) == 3 && dash == '-' && first <= last &&
        last - first < 10000) {
        std::vector<std::string> values;
        for (int v = first; v <= last; ++v) values.push_back(std::to_string(v));
        return values;
    }
    std::vector<std::string> values;
    std::stringstream items(text);
    for (std::string item; std::getline(items, item, ',');) {
        // "a,,b" is refused as a whole, since an empty value would expand to a name nobody wrote.
        if (item.empty()) return std::nullopt;
        values.push_back(item);
    }
    if (values.empty()) return std::nullopt;
    return values;
}

}  // namespace

std::optional<CheckConfig> readCheckConfig(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    CheckConfig config;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        auto hash = line.find('#');
        std::stringstream words(hash == std::string::npos ? line : line.substr(0, hash));
        std::string directive;
        // Blank and comment lines are skipped after `number` has counted them, so messages keep
        // the file's own line numbers.
        if (!(words >> directive)) continue;
        std::vector<std::string> args;
        for (std::string w; words >> w;) args.push_back(w);
        auto fail = [&](const std::string& why) {
            error = path + ":" + std::to_string(number) + ": " + why;
            return std::nullopt;
        };
        if (directive == "code" || directive == "documents") {
            if (args.empty()) return fail(directive + " needs at least one folder");
            auto& folders = directive == "code" ? config.codeFolders : config.documentFolders;
            folders.insert(folders.end(), args.begin(), args.end());
        } else if (directive == "sounds") {
            if (args.size() != 2) return fail("sounds needs a table source and a folder");
            config.soundTables.push_back({args[0], args[1]});
        } else if (directive == "range") {
            if (args.size() != 2) return fail("range needs a pattern and its values");
            bool valid = true;
            auto conversions = conversionsOf(args[0], valid);
            // Each value is one text for one place, so a pattern such as "a_%d_%d.png" cannot have
            // a range.
            if (!valid || conversions.size() != 1) return fail("a range is for a pattern with one conversion: " + args[0]);
            auto values = rangeValues(args[1]);
            bool numeric = conversions[0].type != 's';
            auto isNumber = [](const std::string& v) {
                return !v.empty() && v.find_first_not_of("0123456789") == std::string::npos;
            };
            // `values` is tested first because the digit check dereferences it. Without that check
            // expand would turn a word given for %d into 0.
            if (!values || (numeric && !std::all_of(values->begin(), values->end(), isNumber))) {
                return fail("range values are \"tiles\", \"A-B\" or \"a,b,c\" (numbers for %d and %x): " + args[1]);
            }
            config.ranges[args[0]] = *values;
        } else if (directive == "except") {
            if (args.size() < 2) return fail("except needs a name and the reason");
            std::string reason;
            for (size_t i = 1; i < args.size(); ++i) reason += (i > 1 ? " " : "") + args[i];
            // The key is the name as the source writes it, so a pattern is excepted by its own
            // text, not by an expansion.
            config.exceptions[args[0]] = reason;
        } else {
            return fail("unknown directive " + directive);
        }
    }
    return config;
}

}  // namespace namecheck
