// namecheck: fails the build when a resource name in use is missing from the packaged tree.
//   namecheck <source root> <packaged root> <settings file>
// The settings file (format in CheckConfig.h) says where names are looked for. Every missing name
// is reported with the file and line that uses it and where its art or sound is made. Exit status:
// 0 all there, 1 something missing, 2 the check itself could not run.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/namecheck/CheckConfig.h"
#include "tools/namecheck/NameUses.h"
#include "tools/namecheck/PackagedTree.h"
#include "tools/namecheck/Patterns.h"

namespace {

using namespace namecheck;

struct Missing {
    NameUse use;
    std::string detail;  // which expansions of a pattern are missing, if any
};

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

const char* whereToAdd(const NameUse& use) {
    const std::string& n = use.name;
    if (use.exactPath || endsWith(n, ".ogg") || endsWith(n, ".mp3") || endsWith(n, ".wav")) {
        return "sounds are made by resources/sound/ (music and effects: a line in common_sounds.txt; "
               "spoken files: the voice table's \"#speak\" text); see resources/sound/README.md";
    }
    if (endsWith(n, ".plist")) return "a sheet: a recipe and a tavuan_art_sheet() line in resources/art/CMakeLists.txt";
    if (endsWith(n, ".csb")) return "a layout document: resources/ui/<name>.json (see engine/ui/README.md)";
    if (endsWith(n, ".ExportJson")) return "an animation descriptor under resources/art/animations/";
    return "an image of that name in a recipe under resources/art/recipes/ (see resources/art/README.md)";
}

// What a use lacks: nothing when it is provided.
std::optional<std::string> check(const NameUse& use, const PackagedTree& tree, const CheckConfig& config) {
    if (use.exactPath) return tree.hasPath(use.name) ? std::nullopt : std::optional<std::string>("");
    bool valid = true;
    auto conversions = conversionsOf(use.name, valid);
    if (!valid) return std::nullopt;  // a '%' that starts no conversion: a text, not a name
    if (conversions.empty()) return tree.provides(use.name) ? std::nullopt : std::optional<std::string>("");
    auto range = config.ranges.find(use.name);
    const std::vector<std::string>* values = range != config.ranges.end() ? &range->second : nullptr;
    static const auto tiles = tileValues();
    // A lone %x names a tile face by its tile value unless a range says otherwise.
    if (!values && conversions.size() == 1 && conversions[0].type == 'x') values = &tiles;
    if (values && conversions.size() == 1) {
        std::string absent;
        for (const auto& value : *values) {
            std::string name = expand(use.name, conversions[0], value);
            if (!tree.provides(name)) absent += (absent.empty() ? "" : ", ") + name;
        }
        if (absent.empty()) return std::nullopt;
        return "missing: " + absent;
    }
    auto matcher = matcherFor(use.name, conversions);
    for (const auto& known : tree.knownNames()) {
        if (std::regex_match(known, matcher)) return std::nullopt;
    }
    return std::string("no packaged name matches it (a \"range\" line in the settings checks every value)");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: namecheck <source root> <packaged root> <settings file>\n");
        return 2;
    }
    std::string root = argv[1], packaged = argv[2], settings = argv[3];
    std::string error;
    auto config = readCheckConfig(settings, error);
    if (!config) {
        std::fprintf(stderr, "namecheck: %s\n", error.c_str());
        return 2;
    }
    std::vector<std::string> problems;
    PackagedTree tree = PackagedTree::scan(packaged, problems);
    std::vector<NameUse> uses;
    for (const auto& folder : config->codeFolders) collectCodeUses(root, folder, uses);
    for (const auto& folder : config->documentFolders) collectDocumentUses(root, folder, uses, problems);
    for (const auto& table : config->soundTables) collectSoundTableUses(root, table.source, table.folder, uses, problems);
    for (const auto& problem : problems) std::fprintf(stderr, "namecheck: %s\n", problem.c_str());
    if (!problems.empty()) return 2;

    std::vector<Missing> missing;
    for (const auto& use : uses) {
        if (use.marked || config->exceptions.count(use.name)) continue;
        if (auto lack = check(use, tree, *config)) missing.push_back({use, *lack});
    }
    if (missing.empty()) return 0;
    std::fprintf(stderr, "namecheck: %zu name%s in use %s not in the packaged tree %s:\n", missing.size(),
                 missing.size() == 1 ? "" : "s", missing.size() == 1 ? "is" : "are", packaged.c_str());
    for (const auto& m : missing) {
        std::fprintf(stderr, "  %s: \"%s\"%s%s\n      add it: %s\n", m.use.where.c_str(), m.use.name.c_str(),
                     m.detail.empty() ? "" : " ", m.detail.c_str(), whereToAdd(m.use));
    }
    std::fprintf(stderr,
                 "A deliberate exception: end the code line with a comment \"// namecheck: <why>\", or add "
                 "\"except <name> <why>\" to %s.\n",
                 settings.c_str());
    return 1;
}
