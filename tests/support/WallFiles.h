#pragma once
// The scripted walls of tests/data/walls as the table tests and the gallery read them.
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

std::filesystem::path wallFile(const std::string& name);

// The tiles chair 0 draws from a wall whose draw lines, after the four hands, run chairs 1, 2, 3,
// 0 in turn (two hexadecimal digits each, as `tap-tile` takes them).
std::vector<std::string> localDraws(const std::string& name);

}  // namespace testsupport
