#pragma once
// The protected store's two files as bytes, without I/O: the key file (exactly the 32-byte key)
// and the data file ("TVPS1", a 24-byte nonce, then the libsodium secretbox of the encoded
// entries). Pure, so that what a damaged or hostile file does is easy to test and fuzz.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/system/SettingsCodec.h"

namespace engine {

using SealedKey = std::array<unsigned char, 32>;

// The key held by a key file's bytes; none unless they are exactly a key.
std::optional<SealedKey> keyFromFile(std::string_view bytes);

// The data file for the entries under the key, with a fresh random nonce.
std::string sealSettings(const SettingsMap& entries, const SealedKey& key);

enum class SealedOpen {
    Opened,    // the entries are in `out`
    Damaged,   // too short or not our magic
    WrongKey,  // altered, or sealed with another key
    Unreadable,  // opens, but holds no readable entries
};

// Opens a data file; `out` is left empty unless it opened. The plain text is wiped after use.
SealedOpen openSealedSettings(std::string_view sealed, const SealedKey& key, SettingsMap& out,
                              std::string* error = nullptr);

}  // namespace engine
