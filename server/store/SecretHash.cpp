/*
 * Makes random secrets and turns secrets into salted digests, with salt and hash passed around as
 * hex text. The salt serves as the hash key: the one-argument digestSecret draws a new one, and
 * secretMatches repeats the two-argument form with the stored one, so changing that form
 * invalidates digests already stored.
 */
#include "server/store/SecretHash.h"

#include <sodium.h>

#include <array>
#include <vector>

namespace server::store {

namespace {

constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;

bool ensureSodium() {
    // A function-local static runs sodium_init once, even when several threads arrive together.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::string toHex(const unsigned char* bytes, size_t size) {
    // One extra char holds the terminating zero that sodium_bin2hex writes: 16 bytes need 33 chars
    // and return 32.
    std::vector<char> text(size * 2 + 1);
    sodium_bin2hex(text.data(), text.size(), bytes, size);
    return std::string(text.data(), size * 2);
}

}  // namespace

std::string generateSecret() {
    ensureSodium();
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return toHex(bytes.data(), bytes.size());
}

SecretDigest digestSecret(const std::string& secret) {
    ensureSodium();
    std::array<unsigned char, kSaltBytes> salt{};
    randombytes_buf(salt.data(), salt.size());
    return digestSecret(secret, toHex(salt.data(), salt.size()));
}

SecretDigest digestSecret(const std::string& secret, const std::string& saltHex) {
    ensureSodium();
    std::array<unsigned char, kSaltBytes> salt{};
    size_t saltSize = 0;
    if (sodium_hex2bin(salt.data(), salt.size(), saltHex.c_str(), saltHex.size(), nullptr, &saltSize,
                       nullptr) != 0) {
        saltSize = 0;
    }
    // The secrets carry 128 random bits, so a keyed BLAKE2b is enough; a slow password hash would
    // only make every logon of a load test expensive.
    std::array<unsigned char, kHashBytes> hash{};
    crypto_generichash(hash.data(), hash.size(), reinterpret_cast<const unsigned char*>(secret.data()),
                       secret.size(), salt.data(), saltSize == kSaltBytes ? kSaltBytes : 0);
    return SecretDigest{saltHex, toHex(hash.data(), hash.size())};
}

bool secretMatches(const std::string& secret, const SecretDigest& stored) {
    SecretDigest computed = digestSecret(secret, stored.salt);
    if (computed.hash.size() != stored.hash.size()) {
        return false;
    }
    // The sizes are equal by now, which this fixed-length comparison needs; its time does not
    // depend on where the texts differ.
    return sodium_memcmp(computed.hash.data(), stored.hash.data(), stored.hash.size()) == 0;
}

}  // namespace server::store
