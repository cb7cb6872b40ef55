#pragma once
// The secret that completes one room-card order: a keyed BLAKE2b hash of its prepay id, 32
// hexadecimal characters. Nothing is stored; the key never leaves the service. Only the payer's
// sandbox page is handed the secret, so the prepay id alone (which the client, the host bridge
// and logs see) completes nothing. Thread-safe (read-only after construction).
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace server::web {

class OrderSecrets {
public:
    // A fresh random key.
    OrderSecrets();
    // The key from 64 hexadecimal characters; none when the text is not that.
    static std::optional<OrderSecrets> fromHexKey(std::string_view hex);

    std::string secretFor(std::string_view prepayId) const;
    // Constant time, so the time taken tells nothing about a guess.
    bool matches(std::string_view prepayId, std::string_view secret) const;

private:
    std::array<unsigned char, 32> key_{};
};

}  // namespace server::web
