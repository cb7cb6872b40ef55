/*
 * Checks the quoted includes of a source tree against a layer table. It first gathers the source
 * files below the table's top folders as paths relative to the root, then finds the listed folder
 * of each file and tests every include that leaves it. Faults are collected in one result instead
 * of ending the scan, so a single run reports them in order of file and line.
 */
#include "tools/layercheck/IncludeScan.h"

#include <algorithm>
#include <fstream>
#include <regex>

namespace layercheck {
namespace {

bool isSource(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".hpp" || ext == ".inl";
}

void scanFile(const std::filesystem::path& root, const std::string& file, const std::string& folder,
              const LayerTable& table, const std::vector<std::string>& tops, ScanResult& result) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::ifstream in(root / file);
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        // A cheap filter that spares most lines the much slower regular expression.
        if (text.find("include") == std::string::npos) continue;
        std::smatch match;
        if (!std::regex_search(text, match, includeLine)) continue;
        const std::string included = match[1];
        const std::string top = included.substr(0, included.find('/'));
        // "engine/media/Bitmap.h" has the top "engine". A name without a slash comes back whole
        // from substr, so it equals its own top and is skipped.
        if (top == included || std::find(tops.begin(), tops.end(), top) == tops.end()) continue;
        const std::string target = table.folderOf(included);
        if (target == folder) continue;
        // Counted before the verdict, so forbidden includes and those with an unlisted target are
        // in the number too.
        ++result.crossingIncludes;
        if (target.empty()) {
            result.faults.push_back({file, number, "includes \"" + included + "\", whose folder is not in the table"});
        } else if (!table.allows(folder, target)) {
            result.faults.push_back(
                {file, number, "includes \"" + included + "\": " + folder + " -> " + target + " is not allowed"});
        }
    }
}

}  // namespace

ScanResult scanSources(const std::filesystem::path& root, const LayerTable& table) {
    ScanResult result;
    const std::vector<std::string> tops = table.topFolders();
    std::vector<std::string> files;
    for (const auto& top : tops) {
        std::error_code error;
        // The error_code overload returns false for a missing folder instead of throwing, so a
        // table may name a top folder that does not exist.
        if (!std::filesystem::is_directory(root / top, error)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            if (entry.is_regular_file() && isSource(entry.path())) {
                files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
            }
        }
    }
    // Directory iteration has no fixed order; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        ++result.files;
        const std::string folder = table.folderOf(file);
        if (folder.empty()) {
            const std::string dir = std::filesystem::path(file).parent_path().generic_string();
            result.faults.push_back({file, 0, "its folder " + dir + " is not in the table"});
            continue;
        }
        scanFile(root, file, folder, table, tops, result);
    }
    return result;
}

std::string describe(const Fault& fault) {
    return fault.file + (fault.line > 0 ? ":" + std::to_string(fault.line) : "") + ": " + fault.message;
}

}  // namespace layercheck
