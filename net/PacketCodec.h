#pragma once
// One packet in and out of the cipher: building and enciphering a command, deciphering and
// checking a complete packet. Both the client connection and the server side use these.
#include <cstddef>
#include <cstdint>

#include "net/PacketCipher.h"
#include "net/PacketFormat.h"

namespace net {

// Builds the packet of one command in `out` and enciphers it. Returns the number of bytes to
// send, or 0 when the payload is too large (over kMaxSendPayload) or the cipher refuses.
size_t encodePacket(PacketCipher& cipher, uint16_t mainCmd, uint16_t subCmd, const void* payload,
                    size_t payloadSize, uint8_t* out, size_t capacity);

enum class DecodeStatus {
    Decoded,
    WrongKind,   // the kind byte is not 0x66: dropped before the cipher sees it
    TooLong,     // over kMaxPacketSize: dropped before the cipher sees it
    MissingKey,  // a server's first packet too short to carry the connection key
    BadCheck,    // deciphered, but the check code did not match
};

struct DecodedCommand {
    _CMD_Command command{};
    uint8_t* payload = nullptr;  // inside the caller's working buffer; the handler may write into it
    uint16_t payloadSize = 0;
};

// Deciphers one complete packet (as cut from the stream, `size` = its declared size) into the
// working buffer `work`, which must hold at least kSendBufferSize bytes. A server takes the
// connection key out of the first packet it receives.
DecodeStatus decodePacket(PacketCipher& cipher, const uint8_t* packet, size_t size, uint8_t* work,
                          size_t workCapacity, DecodedCommand& out);

}  // namespace net
