#pragma once
// Scans the sources of a repository for #include "folder/..." lines that cross folders against
// the layer table, and for sources in folders the table does not list.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/layercheck/LayerTable.h"

namespace layercheck {

struct Fault {
    std::string file;  // relative to the repository root
    int line = 0;      // 0 for a file whose folder is not listed
    std::string message;
};

struct ScanResult {
    int files = 0;
    int crossingIncludes = 0;  // includes between two different listed folders
    std::vector<Fault> faults;
};

// Reads every .cpp/.h/.hpp/.inl file below the table's top folders of `root`. Only includes whose
// first path component is a top folder are checked; others ("httplib.h", <...>) are outside code.
ScanResult scanSources(const std::filesystem::path& root, const LayerTable& table);

// "file:line: message", one fault per line.
std::string describe(const Fault& fault);

}  // namespace layercheck
