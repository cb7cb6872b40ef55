/*
 * Gathers received bytes, cuts them into whole packets by the size in each header and passes each
 * to the codec. An incomplete packet waits in pending_ for the next call. The first refusal stores
 * a reason, which must not be empty because its presence marks the stream as refused.
 */
#include "server/net/FrameGuard.h"

#include "net/PacketFormat.h"

namespace server::net {

void FrameGuard::refuse(std::string reason) {
    reason_ = std::move(reason);
    pending_.clear();
}

std::vector<::net::ServerCommand> FrameGuard::feed(const uint8_t* data, size_t size) {
    std::vector<::net::ServerCommand> commands;
    if (refused() || data == nullptr || size == 0) {
        return commands;
    }
    pending_.insert(pending_.end(), data, data + size);
    size_t offset = 0;
    while (pending_.size() - offset >= ::net::kPacketHeaderSize) {
        const uint8_t* packet = pending_.data() + offset;
        const size_t declared = ::net::declaredPacketSize(packet);
        // The header is judged before the body arrives, so a bad size never leaves the buffer
        // waiting for it.
        if (packet[0] != ::net::kPacketKind) {
            refuse("wrong packet kind " + std::to_string(packet[0]));
            return commands;
        }
        if (declared < ::net::kPacketCommandEnd || declared > ::net::kMaxPacketSize) {
            refuse("bad packet size " + std::to_string(declared));
            return commands;
        }
        if (pending_.size() - offset < declared) {
            break;
        }
        // The codec reports a bad check code only through this counter, hence the comparison
        // around a single packet.
        const size_t refusedBefore = codec_.refusedPackets();
        std::vector<::net::ServerCommand> decoded = codec_.feed(packet, declared);
        if (codec_.broken()) {
            refuse("first packet without a connection key");
            return commands;
        }
        if (codec_.refusedPackets() != refusedBefore) {
            refuse("bad check code");
            return commands;
        }
        for (::net::ServerCommand& command : decoded) {
            commands.push_back(std::move(command));
        }
        ++packetsRead_;
        offset += declared;
    }
    // Packets of 20 and 30 bytes leave offset at 50, and whatever follows stays for the next call.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(offset));
    return commands;
}

}  // namespace server::net
