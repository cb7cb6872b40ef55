/*
 * Derives an order's secret from its prepay id and a 32-byte key, and checks a presented secret by
 * deriving it again. The same key and id give the same secret, so a new random key makes earlier
 * secrets stop matching.
 */
#include "server/web/OrderSecrets.h"

#include <sodium.h>

namespace server::web {

OrderSecrets::OrderSecrets() {
    // sodium_init() returns 0 the first time and 1 when already initialised; both pass.
    if (sodium_init() >= 0) {
        randombytes_buf(key_.data(), key_.size());
    }
}

std::optional<OrderSecrets> OrderSecrets::fromHexKey(std::string_view hex) {
    OrderSecrets secrets;
    size_t length = 0;
    const char* end = nullptr;
    // 32 key bytes need exactly 64 digits; decoding stops at a non-hex character, which the length
    // and end checks then catch.
    if (hex.size() != secrets.key_.size() * 2 ||
        sodium_hex2bin(secrets.key_.data(), secrets.key_.size(), hex.data(), hex.size(), nullptr, &length, &end) != 0 ||
        length != secrets.key_.size() || end != hex.data() + hex.size()) {
        return std::nullopt;
    }
    return secrets;
}

std::string OrderSecrets::secretFor(std::string_view prepayId) const {
    std::array<unsigned char, 16> digest{};
    crypto_generichash(digest.data(), digest.size(), reinterpret_cast<const unsigned char*>(prepayId.data()),
                       prepayId.size(), key_.data(), key_.size());
    // 16 bytes make 32 digits plus the terminating zero.
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), digest.data(), digest.size());
    return std::string(hex.data(), 32);
}

bool OrderSecrets::matches(std::string_view prepayId, std::string_view secret) const {
    const std::string expected = secretFor(prepayId);
    // Sizes are compared first, because sodium_memcmp reads expected.size() bytes from both sides.
    return secret.size() == expected.size() && sodium_memcmp(secret.data(), expected.data(), expected.size()) == 0;
}

}  // namespace server::web
