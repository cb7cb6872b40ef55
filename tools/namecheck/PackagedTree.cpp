/*
 * Walks the packaged tree once and builds sets that answer later questions without touching the
 * disk. Each file is entered by its path and its tails, and JSON files holding the sheet marker
 * are parsed for their frame names. After the walk, the names a client may ask for are derived
 * from these sets for matching patterns, while provides resolves a single name by its extension.
 */
#include "tools/namecheck/PackagedTree.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/render/SheetDescriptor.h"

namespace fs = std::filesystem;

namespace namecheck {
namespace {

// The size test comes first because the subtraction is unsigned and would wrap for a string
// shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string withoutExtension(const std::string& name) { return name.substr(0, name.rfind('.')); }

std::string baseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

PackagedTree PackagedTree::scan(const std::string& root, std::vector<std::string>& problems) {
    PackagedTree tree;
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::string path = fs::relative(it->path(), root).generic_string();
        tree.paths_.insert(path);
        tree.tails_.insert(path);
        // "ui/a/b.json" is entered as itself, "a/b.json" and "b.json".
        for (size_t at = path.find('/'); at != std::string::npos; at = path.find('/', at + 1)) {
            tree.tails_.insert(path.substr(at + 1));
        }
        if (!endsWith(path, ".json")) continue;
        std::ifstream in(it->path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // Only files with the marker are parsed, so other JSON documents are not reported as
        // broken sheets.
        if (text.str().find("\"tavuan-sheet\"") == std::string::npos) continue;
        std::string reason;
        auto sheet = engine::parseSheetDescriptor(text.str(), &reason);
        if (!sheet) {
            problems.push_back(path + ": sprite sheet descriptor does not load: " + reason);
            continue;
        }
        for (const auto& frame : sheet->frames) tree.frames_.insert(frame.name);
    }
    // A walk that broke off is reported, because names from the unread part would otherwise look
    // missing.
    if (error) problems.push_back("cannot read the packaged tree " + root + ": " + error.message());
    for (const auto& tail : tree.tails_) tree.known_.insert(tail);
    for (const auto& frame : tree.frames_) tree.known_.insert(frame);
    // Sheets are asked for as "X.plist", layouts as "X.csb".
    for (const auto& tail : tree.tails_) {
        if (!endsWith(tail, ".json")) continue;
        // "ui/lobby.json" adds "ui/lobby.plist" and, with "ui/" cut off, "lobby.csb". The .plist
        // rule has to agree with the one in provides.
        tree.known_.insert(withoutExtension(tail) + ".plist");
        if (tail.rfind("ui/", 0) == 0) tree.known_.insert(withoutExtension(tail.substr(3)) + ".csb");
    }
    return tree;
}

bool PackagedTree::provides(const std::string& name) const {
    // "a/b.png" is tried as a frame "a/b.png", then as a frame "b.png", then as a picture file of
    // its own.
    if (endsWith(name, ".png") || endsWith(name, ".jpg")) return hasFrame(name) || hasFrame(baseName(name)) || hasTail(name);
    if (endsWith(name, ".plist")) return hasTail(withoutExtension(name) + ".json");
    if (endsWith(name, ".csb")) {
        // The layout loader tries "ui/<base name>.json", then "<name without .csb>.json".
        return hasTail("ui/" + withoutExtension(baseName(name)) + ".json") || hasTail(withoutExtension(name) + ".json");
    }
    return hasTail(name);
}

}  // namespace namecheck
