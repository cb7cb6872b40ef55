/*
 * Enciphers and deciphers packets in place, in two layers: a byte map whose index moves with every
 * byte, and a chain of 32-bit keys in which each dword's cipher text yields the next key. Sending
 * runs the map first and the chain second; receiving undoes them in the opposite order. The state
 * of each direction carries over between packets, so both ends must process the same packets in
 * the same order or the rest becomes unreadable.
 */
#include "net/PacketCipher.h"

#include <cstring>

#include "net/CipherConstants.h"
#include "net/PacketFormat.h"

namespace net {

namespace {

// Bytes needed to round a size up to whole dwords: 9 gives 3, 12 gives 0.
size_t padOf(size_t size) { return (4 - size % 4) % 4; }

// The single steps, shared by the one-byte operations and the packet loops. The loops keep the
// constants and indexes in locals: their byte stores could otherwise alias them and force a
// reload on every byte.
inline uint8_t sendStep(const uint8_t* sendMap, uint8_t& index, uint8_t step, uint8_t b) {
    uint8_t result = sendMap[static_cast<uint8_t>(b + index)];
    index = static_cast<uint8_t>(index + step);
    return result;
}

// Undoes sendStep as long as both indexes are equal: recvMap gives back b + index, and subtracting
// the index modulo 256 leaves b.
inline uint8_t recvStep(const uint8_t* recvMap, uint8_t& index, uint8_t step, uint8_t b) {
    uint8_t result = static_cast<uint8_t>(recvMap[b] - index);
    index = static_cast<uint8_t>(index + step);
    return result;
}

struct ChainConstants {
    uint32_t multiplier;
    uint32_t addend;
    uint32_t packetKey;

    explicit ChainConstants(const CipherConstants& c)
        : multiplier(c.multiplier), addend(c.addend), packetKey(c.packetKey) {}

    // Keeps bits 16 to 31 of the sum; the 32-bit arithmetic may wrap, and both ends wrap alike.
    uint16_t seed(uint16_t w) const { return static_cast<uint16_t>((static_cast<uint32_t>(w) * multiplier + addend) >> 16); }

    // The key of the next dword follows from the cipher text of this one.
    uint32_t nextKey(uint32_t cipherDword) const {
        uint32_t low = seed(static_cast<uint16_t>(cipherDword));
        uint32_t high = seed(static_cast<uint16_t>(cipherDword >> 16));
        return (low | (high << 16)) ^ packetKey;
    }
};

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

uint16_t PacketCipher::SeedRandMap(uint16_t w) { return ChainConstants(cipherConstants()).seed(w); }

uint8_t PacketCipher::MapSendByte(uint8_t b) {
    const auto& c = cipherConstants();
    return sendStep(c.sendMap.data(), sendMapIndex_, c.mapStep, b);
}

uint8_t PacketCipher::MapRecvByte(uint8_t b) {
    const auto& c = cipherConstants();
    return recvStep(c.recvMap.data(), recvMapIndex_, c.mapStep, b);
}

// Both directions start from the same key and then advance separately, each with its own traffic.
void PacketCipher::acceptConnectionKey(uint32_t key) {
    sendKey_ = key;
    recvKey_ = key;
    hasKey_ = true;
}

// All refusals come before the first change to the buffer or the state, so a refused packet leaves
// the chain in step with the peer.
size_t PacketCipher::EncryptBuffer(uint8_t* buffer, size_t size, size_t capacity) {
    const bool first = role_ == CipherRole::Client && sendPacketCount_ == 0;
    const size_t pad = padOf(size);
    const size_t sent = size + (first ? kConnectionKeySize : 0);
    // A client's first packet of 10 bytes needs room for 12 with its pad and for 14 with the key;
    // both must fit, and the sent size must fit its 16-bit field.
    if (size < kPacketCommandEnd || sent > 0xFFFF || size + pad > capacity || sent > capacity) {
        return 0;
    }
    if (role_ == CipherRole::Server && !hasKey_) return 0;

    const CipherConstants& c = cipherConstants();
    const ChainConstants chain(c);
    // The last dword is enciphered whole, and the receiver counts on these bytes being zero to
    // rebuild the part that is not sent.
    std::memset(buffer + size, 0, pad);
    uint8_t sum = 0;
    const uint8_t* sendMap = c.sendMap.data();
    const uint8_t step = c.mapStep;
    uint8_t index = sendMapIndex_;
    for (size_t i = kPacketHeaderSize; i < size; ++i) {
        // Summed before mapping, so the check code covers the plain bytes. A sum of 0x130 keeps
        // 0x30 and is stored as 0xD0, which brings the receiver's total to 0.
        sum = static_cast<uint8_t>(sum + buffer[i]);
        buffer[i] = sendStep(sendMap, index, step, buffer[i]);
    }
    sendMapIndex_ = index;
    buffer[0] = kPacketKind;
    buffer[1] = static_cast<uint8_t>(-sum);
    writeUint16(buffer + 2, static_cast<uint16_t>(size));

    uint32_t connectionKey = 0;
    if (first) {
        connectionKey = keySource_ ? keySource_() : makeConnectionKey();
        acceptConnectionKey(connectionKey);
    }
    uint32_t key = sendKey_;
    for (size_t i = kPacketHeaderSize; i < size + pad; i += 4) {
        uint32_t cipher = readUint32(buffer + i) ^ key;
        writeUint32(buffer + i, cipher);
        key = chain.nextKey(cipher);
    }
    sendKey_ = key;
    // The key goes in after enciphering, so it stays outside the chain and the check code. Only
    // the bytes from offset 8 move, and the size field grows by 4 to match what is sent.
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

    const CipherConstants& c = cipherConstants();
    const ChainConstants chain(c);
    uint32_t key = recvKey_;
    for (size_t i = kPacketHeaderSize; i < size + pad; i += 4) {
        // For a size of 10 the dword at offset 8 lacks two bytes: offsets 10 and 11 get bytes 2
        // and 3 of the key.
        if (i + 4 > size) {
            // The sender did not send its enciphered pad: zero bytes XOR the key, restored here.
            for (size_t p = 4 - pad; p < 4; ++p) buffer[i + p] = static_cast<uint8_t>(key >> (8 * p));
        }
        // Held in a local because the next key needs the cipher text, which the write below
        // replaces.
        uint32_t cipher = readUint32(buffer + i);
        writeUint32(buffer + i, cipher ^ key);
        key = chain.nextKey(cipher);
    }
    recvKey_ = key;

    const uint8_t* recvMap = c.recvMap.data();
    const uint8_t step = c.mapStep;
    uint8_t index = recvMapIndex_;
    uint8_t sum = buffer[1];
    for (size_t i = kPacketHeaderSize; i < size; ++i) {
        buffer[i] = recvStep(recvMap, index, step, buffer[i]);
        sum = static_cast<uint8_t>(sum + buffer[i]);
    }
    // The index and the key have moved on even when the check fails, as the sender's did, so the
    // following packet can still be read.
    recvMapIndex_ = index;
    return sum == 0;
}

}  // namespace net
