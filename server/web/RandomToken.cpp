#include "server/web/RandomToken.h"

#include <sodium.h>

#include <array>

namespace server::web {

std::string randomToken() {
    // Safe to call again and from any thread; randombytes needs the library initialised.
    if (sodium_init() < 0) {
        return {};
    }
    std::array<unsigned char, 16> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    std::array<char, 33> hex{};
    sodium_bin2hex(hex.data(), hex.size(), bytes.data(), bytes.size());
    return std::string(hex.data(), 32);
}

}  // namespace server::web
