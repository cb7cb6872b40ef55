#pragma once
// The text form of a key-value settings file. One "key=value" line per entry between a header line
// and a closing line that carries the entry count and a checksum, so that a torn or altered file is
// recognised instead of being read as fewer settings. Keys and values may hold any bytes: the
// backslash, '=', line breaks and other control bytes are escaped; UTF-8 passes through as it is.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace engine {

using SettingsMap = std::map<std::string, std::string>;

std::string encodeSettings(const SettingsMap& entries);

// The checksum the closing line carries: FNV-1a over every byte before that line.
uint64_t settingsChecksum(std::string_view body);

// Fills `out` and returns true for a complete, intact file; otherwise leaves `out` empty, says why
// in `error` and returns false.
bool decodeSettings(std::string_view text, SettingsMap& out, std::string* error = nullptr);

}  // namespace engine
