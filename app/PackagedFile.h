#pragma once
// Reading the application's packaged files (the "table/" data, "res/GameCfg/GameCfg.xml") through
// the engine's file access, so that the search paths and the packaged root apply.
#include <cstdint>
#include <string>
#include <vector>

// False (and a log line) when the file is missing or cannot be read; `bytes` is then empty.
bool readPackagedFile(const std::string& path, std::vector<uint8_t>& bytes);
