#pragma once
// The constants of the packet cipher. Client and server must agree on every one of them, so they
// live here and nowhere else; `tavuan-cli cipher --constants` prints them for other implementations.
#include <array>
#include <cstdint>

namespace net {

struct CipherConstants {
    uint32_t packetKey;
    uint32_t multiplier;  // of SeedRandMap
    uint32_t addend;      // of SeedRandMap
    uint8_t mapStep;      // how far each direction's map index moves after every byte
    const std::array<uint8_t, 256>& sendMap;
    const std::array<uint8_t, 256>& recvMap;  // the inverse of sendMap
};

const CipherConstants& cipherConstants();

uint32_t GetSocketPacketKey();
uint8_t GetSendMapData(uint8_t index);
uint8_t GetRecvMapData(uint8_t index);

}  // namespace net
