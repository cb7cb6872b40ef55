/*
 * Collects stream bytes in a fixed buffer and, after each piece, passes on the packets that are
 * complete at its front. What is left over is the start of one packet; it moves to the front and
 * waits, so a packet may arrive split at any byte.
 */
#include "net/PacketAssembler.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace net {

void PacketAssembler::append(const uint8_t* data, size_t size, PacketSink& sink) {
    while (size > 0) {
        size_t piece = std::min(size, kReadChunkSize);
        appendPiece(data, piece, sink);
        data += piece;
        size -= piece;
    }
}

void PacketAssembler::appendPiece(const uint8_t* data, size_t size, PacketSink& sink) {
    // Declared sizes are 16-bit, so a waiting tail is at most 65534 bytes and, with a piece of
    // 8192, needs 73726 of the 81920.
    if (fill_ + size > SOCKET_DATA_BUFFER) {
        // Checked before copying so that nothing is written past the buffer.
        ENGINE_LOG_ERROR("%s", "packSize > SOCKET_DATA_BUFFER");
        fill_ = 0;
        return;
    }
    std::memcpy(buffer_.data() + fill_, data, size);
    fill_ += size;
    CheckValidMsg(sink);
}

void PacketAssembler::CheckValidMsg(PacketSink& sink) {
    size_t start = 0;
    while (fill_ - start >= kPacketCommandEnd) {
        const size_t packetSize = declaredPacketSize(buffer_.data() + start);
        if (packetSize < kPacketCommandEnd) {
            ENGINE_LOG_ERROR("MS_INVALID");
            fill_ = 0;
            return;
        }
        if (packetSize > fill_ - start) break;
        sink.onPacket(buffer_.data() + start, packetSize);
        start += packetSize;
    }
    // One move of the incomplete tail per chunk instead of one per packet.
    if (start > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start, fill_ - start);
        fill_ -= start;
    }
}

}  // namespace net
