#pragma once
// Cuts a byte stream into packets: received chunks are appended to a fixed accumulation buffer
// and every complete packet at its front is handed on, in order. Knows nothing of the cipher.
#include <array>
#include <cstddef>
#include <cstdint>

#include "net/PacketFormat.h"

namespace net {

class PacketSink {
public:
    virtual ~PacketSink() = default;
    // One complete packet: `size` is its declared size, at least 8. Valid during the call only.
    virtual void onPacket(const uint8_t* packet, size_t size) = 0;
};

class PacketAssembler {
public:
    // Appends the bytes (any length; taken in pieces of at most one read chunk) and hands every
    // complete packet to the sink. A declared size below 8 discards everything buffered
    // ("MS_INVALID"), as does a piece that would overflow the buffer.
    void append(const uint8_t* data, size_t size, PacketSink& sink);

    size_t fillLength() const { return fill_; }
    void clear() { fill_ = 0; }

private:
    void appendPiece(const uint8_t* data, size_t size, PacketSink& sink);
    // Hands on the complete packets at the front; leaves an incomplete tail at the front.
    void CheckValidMsg(PacketSink& sink);

    std::array<uint8_t, SOCKET_DATA_BUFFER> buffer_{};
    size_t fill_ = 0;
};

}  // namespace net
