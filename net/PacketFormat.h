#pragma once
// The frame of one packet and the limits of one connection. Offsets 0-3 travel in plain:
//   0 kind (0x66), 1 check code, 2-3 packet size (header included);
// then, enciphered: 4-5 main command, 6-7 sub command, payload. The first packet a client sends
// also carries the connection key, in plain, at offset 8 (its payload starts at 12).
#include <cstddef>
#include <cstdint>

namespace net {

constexpr uint8_t kPacketKind = 0x66;
constexpr size_t kPacketHeaderSize = 4;     // kind, check code, size
constexpr size_t kPacketCommandEnd = 8;     // header and command: the smallest packet
constexpr size_t kConnectionKeySize = 4;

constexpr size_t SOCKET_DATA_BUFFER = 81920;  // receive accumulation buffer
constexpr size_t kReadChunkSize = 8192;       // one read; the capacity of a SocketData
constexpr size_t kMaxPacketSize = 8184;       // a longer declared size is refused
constexpr size_t kSendBufferSize = 8192;      // one outgoing packet is built here
constexpr size_t kMaxSendPayload = 8172;      // header, key and alignment still fit kSendBufferSize

// Main command 0 belongs to the transport; its sub command 1 is the server's keep-alive probe.
constexpr uint16_t kTransportMainCmd = 0;
constexpr uint16_t kKeepAliveSubCmd = 1;

// A packet's command as handlers receive it: one 32-bit value, main in the low 16 bits.
struct _CMD_Command {
    uint16_t wMainCmdID;
    uint16_t wSubCmdID;
};
static_assert(sizeof(_CMD_Command) == 4, "the command is one 32-bit value");

inline uint16_t readUint16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t readUint32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void writeUint16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void writeUint32(uint8_t* p, uint32_t v) {
    // Spelled out so that the compiler makes one store of it.
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// The size field of a packet that starts at p (at least 4 bytes).
inline uint16_t declaredPacketSize(const uint8_t* p) { return readUint16(p + 2); }

}  // namespace net
