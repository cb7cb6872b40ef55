/*
 * Joins the packet layout to the cipher. Encoding lays out command and payload from offset 4 and
 * lets the cipher add the header; decoding copies the packet into a working buffer, takes out a
 * connection key if one is due, deciphers, and points the result into that buffer. The result
 * therefore lasts only until the buffer is used again.
 */
#include "net/PacketCodec.h"

#include <cstring>

namespace net {

size_t encodePacket(PacketCipher& cipher, uint16_t mainCmd, uint16_t subCmd, const void* payload,
                    size_t payloadSize, uint8_t* out, size_t capacity) {
    if (payloadSize > kMaxSendPayload || (payloadSize > 0 && payload == nullptr)) return 0;
    // The largest payload gives 8180 bytes, or 8184 with the key, which is exactly kMaxPacketSize.
    const size_t size = kPacketCommandEnd + payloadSize;
    if (size > capacity) return 0;
    writeUint16(out + 4, mainCmd);
    writeUint16(out + 6, subCmd);
    if (payloadSize > 0) std::memcpy(out + kPacketCommandEnd, payload, payloadSize);
    return cipher.EncryptBuffer(out, size, capacity);
}

DecodeStatus decodePacket(PacketCipher& cipher, const uint8_t* packet, size_t size, uint8_t* work,
                          size_t workCapacity, DecodedCommand& out) {
    if (size < kPacketCommandEnd || packet[0] != kPacketKind) return DecodeStatus::WrongKind;
    // The 3 spare bytes are the largest pad the cipher may write behind the packet.
    if (size > kMaxPacketSize || size + 3 > workCapacity) return DecodeStatus::TooLong;

    const bool takesKey = cipher.role() == CipherRole::Server && cipher.recvPacketCount() == 0;
    // Counted only after the checks above, so a packet refused there does not use up the server's
    // one chance to take the key.
    cipher.countReceivedPacket();
    if (takesKey) {
        if (size < kPacketCommandEnd + kConnectionKeySize) return DecodeStatus::MissingKey;
        cipher.acceptConnectionKey(readUint32(packet + kPacketCommandEnd));
        std::memcpy(work, packet, kPacketCommandEnd);
        // Closes the gap left by the key: a first packet of 14 bytes becomes one of 10, the size
        // the client enciphered.
        size -= kConnectionKeySize;
        std::memcpy(work + kPacketCommandEnd, packet + kPacketCommandEnd + kConnectionKeySize,
                    size - kPacketCommandEnd);
        writeUint16(work + 2, static_cast<uint16_t>(size));
    } else {
        std::memcpy(work, packet, size);
    }
    if (!cipher.CrevasseBuffer(work, size, workCapacity)) return DecodeStatus::BadCheck;

    out.command.wMainCmdID = readUint16(work + 4);
    out.command.wSubCmdID = readUint16(work + 6);
    out.payload = work + kPacketCommandEnd;
    out.payloadSize = static_cast<uint16_t>(size - kPacketCommandEnd);
    return DecodeStatus::Decoded;
}

}  // namespace net
