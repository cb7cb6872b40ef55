/*
 * Seals a settings map into one encrypted, authenticated byte string and opens it again. Sealing
 * encodes the entries to text and encrypts that text behind a header; opening checks the header,
 * decrypts and then decodes, and its result names the step that failed. Nothing is kept between
 * calls, so the caller must supply the same key both times.
 */
#include "engine/system/SealedSettings.h"

#include <sodium.h>

#include <algorithm>

namespace engine {
namespace {

constexpr char kMagic[] = {'T', 'V', 'P', 'S', '1'};
constexpr size_t kMagicSize = sizeof kMagic;
constexpr size_t kHeaderSize = kMagicSize + crypto_secretbox_NONCEBYTES;

static_assert(crypto_secretbox_KEYBYTES == std::tuple_size<SealedKey>::value, "key size");

void wipe(std::string& text) {
    if (!text.empty()) sodium_memzero(&text[0], text.size());
    text.clear();
}

}  // namespace

std::optional<SealedKey> keyFromFile(std::string_view bytes) {
    SealedKey key{};
    // A longer input would overrun the array in the copy below, and a shorter one would leave zero
    // bytes in the key.
    if (bytes.size() != key.size()) return std::nullopt;
    std::copy(bytes.begin(), bytes.end(), key.begin());
    return key;
}

std::string sealSettings(const SettingsMap& entries, const SealedKey& key) {
    std::string plain = encodeSettings(entries);
    std::string sealed(kMagic, kMagicSize);
    sealed.resize(kHeaderSize + crypto_secretbox_MACBYTES + plain.size());
    auto* nonce = reinterpret_cast<unsigned char*>(&sealed[kMagicSize]);
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                          plain.size(), nonce, key.data());
    wipe(plain);
    return sealed;
}

SealedOpen openSealedSettings(std::string_view sealed, const SealedKey& key, SettingsMap& out, std::string* error) {
    out.clear();
    // The size check also keeps the length of plain below from wrapping under zero; a box of
    // exactly the MAC size passes and gives an empty text.
    if (sealed.size() < kHeaderSize + crypto_secretbox_MACBYTES || sealed.compare(0, kMagicSize, {kMagic, kMagicSize}) != 0) {
        return SealedOpen::Damaged;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data() + kMagicSize);
    const auto* box = reinterpret_cast<const unsigned char*>(sealed.data() + kHeaderSize);
    const size_t boxSize = sealed.size() - kHeaderSize;
    std::string plain(boxSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(&plain[0]), box, boxSize, nonce, key.data()) != 0) {
        wipe(plain);
        return SealedOpen::WrongKey;
    }
    // Only this step can fill error; Damaged and WrongKey leave it untouched.
    const bool readable = decodeSettings(plain, out, error);
    wipe(plain);
    return readable ? SealedOpen::Opened : SealedOpen::Unreadable;
}

}  // namespace engine
