#pragma once
// The table of allowed dependencies between folders (cmake/layers.txt): which folders the sources
// of each folder may include. The build reads the same file for link dependencies.
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace layercheck {

class LayerTable {
public:
    // Parses the table; on a malformed line, a folder listed twice or an allowed folder that
    // names no listed folder, returns nothing and sets error to "line N: ...".
    static std::optional<LayerTable> parse(const std::string& text, std::string& error);

    // The longest listed folder holding the path (relative to the repository root), or "".
    std::string folderOf(const std::string& path) const;
    // True when sources of folder `from` may include files of folder `to`: the same folder, an
    // allowed folder of `from`, or a folder below an allowed name that is not listed itself
    // ("engine" stands for every engine/ folder; "net" is only net, not net/protocol).
    bool allows(const std::string& from, const std::string& to) const;
    // The first path components of the listed folders ("engine" for "engine/core").
    std::vector<std::string> topFolders() const;

private:
    std::map<std::string, std::vector<std::string>> allowed_;
};

}  // namespace layercheck
