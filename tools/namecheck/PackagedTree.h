#pragma once
// What the packaged resource tree holds, indexed for the name check: every file by its path and by
// every tail of its path (the client finds "qeMahjong.plist" along its search paths), and every
// frame of every sprite sheet.
#include <set>
#include <string>
#include <vector>

namespace namecheck {

class PackagedTree {
public:
    // Reads the tree under `root`; sheet descriptors that do not parse are reported in `problems`.
    static PackagedTree scan(const std::string& root, std::vector<std::string>& problems);

    // A file at exactly this path below the root.
    bool hasPath(const std::string& path) const { return paths_.count(path) > 0; }
    // A file whose path is this or ends in "/" + this.
    bool hasTail(const std::string& tail) const { return tails_.count(tail) > 0; }
    bool hasFrame(const std::string& name) const { return frames_.count(name) > 0; }
    // Whether the picture, sheet, layout, animation or sound a client resource name asks for is
    // there, resolved the way the engine resolves that kind of name.
    bool provides(const std::string& name) const;
    // Every name `provides` answers for, to match patterns against.
    const std::set<std::string>& knownNames() const { return known_; }

private:
    std::set<std::string> paths_, tails_, frames_, known_;
};

}  // namespace namecheck
