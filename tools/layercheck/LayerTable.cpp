/*
 * Reads a text table of folders and the folders each may include, then answers questions about
 * paths from it. Parsing takes two passes: the first collects the rules, the second checks the
 * targets, so a line may allow a folder that is listed further down. A path belongs to the deepest
 * listed folder above it, and permission is looked up between two such folders. It is not
 * transitive: if a allows b and b allows c, a still may not use c.
 */
#include "tools/layercheck/LayerTable.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace layercheck {
namespace {

// Compares whole path components: "tools" covers "tools/artgen" but not "toolset/x", because the
// character after the prefix must be a slash.
bool covers(const std::string& folder, const std::string& path) {
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == '/');
}

bool validFolderName(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.back() != '/' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '/';
           });
}

std::string trimmed(const std::string& text) {
    // Stripping \r lets tables with Windows line endings parse the same way.
    size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) return "";
    size_t end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

}  // namespace

std::optional<LayerTable> LayerTable::parse(const std::string& text, std::string& error) {
    LayerTable table;
    std::map<std::string, int> lineOf;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        std::string line = trimmed(raw);
        if (line.empty() || line.front() == '#') continue;
        size_t colon = line.find(':');
        // A line without a colon gives an empty folder, which the name check rejects, so colon + 1
        // below is never computed from npos.
        std::string folder = colon == std::string::npos ? "" : trimmed(line.substr(0, colon));
        if (!validFolderName(folder)) {
            error = "line " + std::to_string(number) + ": expected 'folder: allowed folder...', got '" + line + "'";
            return std::nullopt;
        }
        if (table.allowed_.count(folder)) {
            error = "line " + std::to_string(number) + ": folder '" + folder + "' is listed twice";
            return std::nullopt;
        }
        std::vector<std::string> allowed;
        std::istringstream words(line.substr(colon + 1));
        for (std::string word; words >> word;) allowed.push_back(word);
        table.allowed_[folder] = allowed;
        lineOf[folder] = number;
    }
    for (const auto& [folder, allowed] : table.allowed_) {
        for (const auto& target : allowed) {
            // A target may also be an unlisted parent: "engine" is accepted when only
            // "engine/media" has a line.
            bool known = std::any_of(table.allowed_.begin(), table.allowed_.end(),
                                     [&](const auto& entry) { return covers(target, entry.first); });
            if (!known) {
                error = "line " + std::to_string(lineOf[folder]) + ": '" + folder + "' allows '" + target +
                        "', which is no listed folder";
                return std::nullopt;
            }
        }
    }
    return table;
}

std::string LayerTable::folderOf(const std::string& path) const {
    std::string best;
    for (const auto& entry : allowed_) {
        // The longest match wins: with both "tools" and "tools/artgen" listed,
        // "tools/artgen/Recipe.h" belongs to the latter. No match leaves the result empty, which
        // callers use as the sign of an unlisted folder.
        if (covers(entry.first, path) && entry.first.size() > best.size()) best = entry.first;
    }
    return best;
}

bool LayerTable::allows(const std::string& from, const std::string& to) const {
    if (from == to) return true;
    auto entry = allowed_.find(from);
    if (entry == allowed_.end()) return false;
    return std::any_of(entry->second.begin(), entry->second.end(), [&](const std::string& folder) {
        // A name with its own line stands for that folder alone, so allowing a listed "engine"
        // does not open a listed "engine/media". Without a line of its own, "engine" opens every
        // folder below it.
        return folder == to || (!allowed_.count(folder) && covers(folder, to));
    });
}

std::vector<std::string> LayerTable::topFolders() const {
    std::set<std::string> tops;
    // Names without a slash are kept whole, since find then returns npos. The set drops repeats
    // and sorts the rest.
    for (const auto& entry : allowed_) tops.insert(entry.first.substr(0, entry.first.find('/')));
    return {tops.begin(), tops.end()};
}

}  // namespace layercheck
