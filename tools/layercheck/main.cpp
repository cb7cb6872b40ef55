// layercheck ROOT [TABLE]: checks that every #include between folders of the sources below ROOT
// follows the layer table (default ROOT/cmake/layers.txt). Exit 0 when all do, 1 on faults,
// 2 on a usage error or an unreadable table.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/layercheck/IncludeScan.h"
#include "tools/layercheck/LayerTable.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: layercheck ROOT [TABLE]\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path tablePath = argc == 3 ? std::filesystem::path(argv[2]) : root / "cmake" / "layers.txt";
    std::ifstream in(tablePath);
    if (!in) {
        std::fprintf(stderr, "layercheck: cannot read %s\n", tablePath.string().c_str());
        return 2;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto table = layercheck::LayerTable::parse(text.str(), error);
    if (!table) {
        std::fprintf(stderr, "%s: %s\n", tablePath.string().c_str(), error.c_str());
        return 2;
    }
    layercheck::ScanResult result = layercheck::scanSources(root, *table);
    for (const auto& fault : result.faults) std::printf("%s\n", layercheck::describe(fault).c_str());
    if (!result.faults.empty()) {
        std::printf("%zu layering faults; a new arrow or folder goes into %s\n", result.faults.size(),
                    tablePath.string().c_str());
        return 1;
    }
    std::printf("%d files, %d includes between folders, all allowed\n", result.files, result.crossingIncludes);
    return 0;
}
