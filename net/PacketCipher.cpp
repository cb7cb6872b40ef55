#include "net/PacketCipher.h"

#include <cstring>

#include "net/CipherConstants.h"
#include "net/PacketFormat.h"

namespace net {

namespace {
size_t padOf(size_t size) { return (4 - size % 4) % 4; }
}  // namespace

PacketCipher::PacketCipher(CipherRole role, ConnectionKeySource keySource)
    : role_(role), keySource_(std::move(keySource)) {}

void PacketCipher::resetKeys() {
    sendPacketCount_ = 0;
    recvPacketCount_ = 0;
    sendMapIndex_ = 0;
    recvMapIndex_ = 0;
    sendKey_ = 0;
    recvKey_ = 0;
    hasKey_ = false;
}

uint16_t PacketCipher::SeedRandMap(uint16_t w) {
    const auto& c = cipherConstants();
    uint32_t hold = static_cast<uint32_t>(w) * c.multiplier + c.addend;
    return static_cast<uint16_t>(hold >> 16);
}

uint32_t PacketCipher::nextKey(uint32_t cipherDword) {
    uint32_t low = SeedRandMap(static_cast<uint16_t>(cipherDword));
    uint32_t high = SeedRandMap(static_cast<uint16_t>(cipherDword >> 16));
    return (low | (high << 16)) ^ cipherConstants().packetKey;
}

uint8_t PacketCipher::MapSendByte(uint8_t b) {
    const auto& c = cipherConstants();
    uint8_t result = c.sendMap[static_cast<uint8_t>(b + sendMapIndex_)];
    sendMapIndex_ = static_cast<uint8_t>(sendMapIndex_ + c.mapStep);
    return result;
}

uint8_t PacketCipher::MapRecvByte(uint8_t b) {
    const auto& c = cipherConstants();
    uint8_t result = static_cast<uint8_t>(c.recvMap[b] - recvMapIndex_);
    recvMapIndex_ = static_cast<uint8_t>(recvMapIndex_ + c.mapStep);
    return result;
}

void PacketCipher::acceptConnectionKey(uint32_t key) {
    sendKey_ = key;
    recvKey_ = key;
    hasKey_ = true;
}

size_t PacketCipher::EncryptBuffer(uint8_t* buffer, size_t size, size_t capacity) {
    const bool first = role_ == CipherRole::Client && sendPacketCount_ == 0;
    const size_t pad = padOf(size);
    const size_t sent = size + (first ? kConnectionKeySize : 0);
    if (size < kPacketCommandEnd || sent > 0xFFFF || size + pad > capacity || sent > capacity) {
        return 0;
    }
    if (role_ == CipherRole::Server && !hasKey_) return 0;

    std::memset(buffer + size, 0, pad);
    uint8_t sum = 0;
    for (size_t i = kPacketHeaderSize; i < size; ++i) {
        sum = static_cast<uint8_t>(sum + buffer[i]);
        buffer[i] = MapSendByte(buffer[i]);
    }
    buffer[0] = kPacketKind;
    buffer[1] = static_cast<uint8_t>(-sum);
    writeUint16(buffer + 2, static_cast<uint16_t>(size));

    uint32_t connectionKey = 0;
    if (first) {
        connectionKey = keySource_ ? keySource_() : makeConnectionKey();
        acceptConnectionKey(connectionKey);
    }
    for (size_t i = kPacketHeaderSize; i < size + pad; i += 4) {
        uint32_t cipher = readUint32(buffer + i) ^ sendKey_;
        writeUint32(buffer + i, cipher);
        sendKey_ = nextKey(cipher);
    }
    if (first) {
        std::memmove(buffer + kPacketCommandEnd + kConnectionKeySize, buffer + kPacketCommandEnd,
                     size - kPacketCommandEnd);
        writeUint32(buffer + kPacketCommandEnd, connectionKey);
        writeUint16(buffer + 2, static_cast<uint16_t>(sent));
    }
    ++sendPacketCount_;
    return sent;
}

bool PacketCipher::CrevasseBuffer(uint8_t* buffer, size_t size, size_t capacity) {
    const size_t pad = padOf(size);
    if (size < kPacketCommandEnd || size + pad > capacity) return false;

    const size_t end = size + pad;
    for (size_t i = kPacketHeaderSize; i < end; i += 4) {
        if (i + 4 == end) {
            // The sender did not send its enciphered pad: zero bytes XOR the key, restored here.
            for (size_t p = 4 - pad; p < 4; ++p) buffer[i + p] = static_cast<uint8_t>(recvKey_ >> (8 * p));
        }
        uint32_t cipher = readUint32(buffer + i);
        writeUint32(buffer + i, cipher ^ recvKey_);
        recvKey_ = nextKey(cipher);
    }
    uint8_t sum = buffer[1];
    for (size_t i = kPacketHeaderSize; i < size; ++i) {
        buffer[i] = MapRecvByte(buffer[i]);
        sum = static_cast<uint8_t>(sum + buffer[i]);
    }
    return sum == 0;
}

}  // namespace net
