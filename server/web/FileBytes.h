#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace server::web {

// The whole file; none when it cannot be opened or read.
std::optional<std::string> readFileBytes(const std::filesystem::path& path);

}  // namespace server::web
