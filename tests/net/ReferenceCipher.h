#pragma once
// The client's packet cipher written out a second time, straight from the rules of the wire
// format and with none of the production code, so that byte-exact vectors have an independent
// source. Whole vectors, one step at a time.
#include <cstdint>
#include <optional>
#include <vector>

#include "net/CipherConstants.h"

namespace nettest {

struct ReferenceChain {
    uint32_t key = 0;
    uint8_t mapIndex = 0;
};

inline uint16_t referenceSeed(uint16_t w) {
    const auto& c = net::cipherConstants();
    uint64_t product = static_cast<uint64_t>(w) * c.multiplier + c.addend;
    return static_cast<uint16_t>((product % (1ull << 32)) / 65536u);
}

inline uint32_t referenceNextKey(uint32_t cipherDword) {
    uint32_t low = referenceSeed(static_cast<uint16_t>(cipherDword & 0xFFFF));
    uint32_t high = referenceSeed(static_cast<uint16_t>(cipherDword >> 16));
    return (low + high * 65536u) ^ net::cipherConstants().packetKey;
}

// The bytes on the wire for one command. `firstKey` is set for the first packet of a client:
// the chain then starts from that key and the key travels in plain at offset 8.
inline std::vector<uint8_t> referenceEncipher(ReferenceChain& chain, uint16_t mainCmd, uint16_t subCmd,
                                              const std::vector<uint8_t>& payload,
                                              std::optional<uint32_t> firstKey = std::nullopt) {
    const auto& c = net::cipherConstants();
    std::vector<uint8_t> body = {static_cast<uint8_t>(mainCmd & 0xFF), static_cast<uint8_t>(mainCmd >> 8),
                                 static_cast<uint8_t>(subCmd & 0xFF), static_cast<uint8_t>(subCmd >> 8)};
    body.insert(body.end(), payload.begin(), payload.end());

    unsigned sum = 0;
    for (auto& b : body) {
        sum += b;
        b = c.sendMap[(b + chain.mapIndex) % 256];
        chain.mapIndex = static_cast<uint8_t>((chain.mapIndex + c.mapStep) % 256);
    }
    const size_t bodySize = body.size();
    while (body.size() % 4 != 0) body.push_back(0);

    if (firstKey) chain.key = *firstKey;
    for (size_t i = 0; i < body.size(); i += 4) {
        uint32_t plain = body[i] | (body[i + 1] << 8) | (body[i + 2] << 16) | (static_cast<uint32_t>(body[i + 3]) << 24);
        uint32_t cipher = plain ^ chain.key;
        for (int k = 0; k < 4; ++k) body[i + k] = static_cast<uint8_t>(cipher >> (8 * k));
        chain.key = referenceNextKey(cipher);
    }
    body.resize(bodySize);

    if (firstKey) {
        std::vector<uint8_t> key;
        for (int k = 0; k < 4; ++k) key.push_back(static_cast<uint8_t>(*firstKey >> (8 * k)));
        body.insert(body.begin() + 4, key.begin(), key.end());
    }
    const size_t total = body.size() + 4;
    std::vector<uint8_t> packet = {0x66, static_cast<uint8_t>((256 - sum % 256) % 256),
                                   static_cast<uint8_t>(total & 0xFF), static_cast<uint8_t>(total >> 8)};
    packet.insert(packet.end(), body.begin(), body.end());
    return packet;
}

}  // namespace nettest
