#pragma once
// The cipher state of one connection: a key chain and a byte-map index per direction, carried
// from packet to packet for the life of the connection. The client picks the connection key for
// its first packet and sends it there in plain; the server takes it from that packet. Both chains
// of both ends start from that key.
#include <cstddef>
#include <cstdint>
#include <functional>

namespace net {

enum class CipherRole { Client, Server };

// Where a client's connection key comes from; tests pass a fixed one.
using ConnectionKeySource = std::function<uint32_t()>;

// The connection key from the system's random source and the millisecond clock.
uint32_t makeConnectionKey();

class PacketCipher {
public:
    explicit PacketCipher(CipherRole role = CipherRole::Client,
                          ConnectionKeySource keySource = makeConnectionKey);

    // Back to a fresh connection: zero counts, indexes and keys.
    void resetKeys();

    // Enciphers the packet of `size` bytes at the start of `buffer` (command and payload already
    // in place from offset 4) and writes its header. The client's first packet gets the connection
    // key inserted at offset 8. `capacity` must leave room for the alignment pad and the key.
    // Returns the number of bytes to send, or 0 when the packet cannot be enciphered (too small,
    // too large for the capacity, or a server that has no connection key yet).
    size_t EncryptBuffer(uint8_t* buffer, size_t size, size_t capacity);

    // Deciphers in place the packet of `size` bytes (at least 8, no key inside); `capacity` must
    // leave room for the alignment pad. Returns whether the check code matched.
    bool CrevasseBuffer(uint8_t* buffer, size_t size, size_t capacity);

    static uint16_t SeedRandMap(uint16_t w);
    uint8_t MapSendByte(uint8_t b);
    uint8_t MapRecvByte(uint8_t b);

    // Server side: the connection key read from the client's first packet.
    void acceptConnectionKey(uint32_t key);
    bool hasConnectionKey() const { return hasKey_; }

    void countReceivedPacket() { ++recvPacketCount_; }

    CipherRole role() const { return role_; }
    uint32_t sendPacketCount() const { return sendPacketCount_; }
    uint32_t recvPacketCount() const { return recvPacketCount_; }
    uint8_t sendMapIndex() const { return sendMapIndex_; }
    uint8_t recvMapIndex() const { return recvMapIndex_; }
    uint32_t sendKey() const { return sendKey_; }
    uint32_t recvKey() const { return recvKey_; }

private:
    CipherRole role_;
    ConnectionKeySource keySource_;
    uint32_t sendPacketCount_ = 0;
    uint32_t recvPacketCount_ = 0;
    uint8_t sendMapIndex_ = 0;
    uint8_t recvMapIndex_ = 0;
    uint32_t sendKey_ = 0;
    uint32_t recvKey_ = 0;
    bool hasKey_ = false;
};

}  // namespace net
