#pragma once
// What the local server stack kept, read from its database: the rows an SQL query with one text
// parameter finds (read only, waiting up to 2 s for a busy database).
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

std::vector<std::vector<std::string>> serverRows(const std::filesystem::path& serverDataDir, const std::string& sql,
                                                 const std::string& key = "");

}  // namespace testsupport
