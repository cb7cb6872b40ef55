// The protected store's files live in a folder anyone with the account's rights can write: a key
// file of any bytes is a key only at exactly its size, and a data file of any bytes opens only
// when it is ours, sealed with that key. What is sealed opens to the same entries again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/system/SealedSettings.h"

namespace {

engine::SealedKey fixedKey() {
    engine::SealedKey key{};
    for (size_t i = 0; i < key.size(); ++i) key[i] = static_cast<unsigned char>(i * 7 + 1);
    return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::optional<engine::SealedKey> key = engine::keyFromFile(bytes);
    if (key.has_value() != (size == 32)) std::abort();

    // The bytes as a data file: none of them opens without our seal.
    engine::SettingsMap entries;
    engine::SealedOpen opened = engine::openSealedSettings(bytes, fixedKey(), entries);
    if (opened == engine::SealedOpen::Opened) std::abort();
    if (!entries.empty()) std::abort();

    // The bytes as the plain text inside our seal: what decodes comes back entry for entry.
    engine::SettingsMap plainEntries;
    if (engine::decodeSettings(bytes, plainEntries)) {
        std::string sealed = engine::sealSettings(plainEntries, fixedKey());
        engine::SettingsMap reopened;
        if (engine::openSealedSettings(sealed, fixedKey(), reopened) != engine::SealedOpen::Opened ||
            reopened != plainEntries) {
            std::abort();
        }
        // One flipped byte anywhere after the magic and it no longer opens.
        sealed[5 + size % (sealed.size() - 5)] ^= 0x01;
        if (engine::openSealedSettings(sealed, fixedKey(), reopened) == engine::SealedOpen::Opened) std::abort();
    }
    return 0;
}
