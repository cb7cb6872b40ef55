/*
 * Finds scripted wall files under the source folder and picks chair 0's draws out of their tile
 * lists.
 */
#include "tests/support/WallFiles.h"

#include <sstream>

#include "tests/support/TestSupport.h"

namespace testsupport {

std::filesystem::path wallFile(const std::string& name) { return sourceDir() / "tests" / "data" / "walls" / name; }

std::vector<std::string> localDraws(const std::string& name) {
    std::vector<std::string> tiles, draws;
    std::istringstream text(readFile(wallFile(name)));
    int line = 0;
    for (std::string row; std::getline(text, row);) {
        // Cuts a trailing comment; without a '#', find gives npos and the whole row stays.
        std::istringstream values(row.substr(0, row.find('#')));
        std::vector<std::string> rowTiles;
        for (std::string value; values >> value;) rowTiles.push_back(value);
        if (rowTiles.empty()) continue;
        // Blank and comment-only rows were skipped above, so they do not count towards the four
        // hands.
        if (++line > 4) tiles.insert(tiles.end(), rowTiles.begin(), rowTiles.end());  // after the four hands
    }
    // Chair 0 draws fourth in each round, so its tiles are at indexes 3, 7, 11 and so on, however
    // the file breaks its lines.
    for (size_t i = 3; i < tiles.size(); i += 4) draws.push_back(tiles[i]);
    return draws;
}

}  // namespace testsupport
