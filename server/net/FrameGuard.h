#pragma once
// The server's reading side of one connection: cuts the client's byte stream into packets,
// refuses what no client of ours sends (a wrong kind byte, a size outside the frame's limits, a
// check code that does not match, a first packet without its key) and deciphers the rest with
// the server side of the framing. A refused stream stays refused: the caller closes it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "net/ServerConnectionCodec.h"

namespace server::net {

class FrameGuard {
public:
    // Commands completed by these bytes. After a refusal nothing more is decoded.
    std::vector<::net::ServerCommand> feed(const uint8_t* data, size_t size);

    bool refused() const { return !reason_.empty(); }
    // Bytes of a packet that has begun but not ended yet.
    size_t pendingBytes() const { return pending_.size(); }
    // Packets accepted so far.
    uint64_t packetsRead() const { return packetsRead_; }
    const std::string& reason() const { return reason_; }

    ::net::ServerConnectionCodec& codec() { return codec_; }

private:
    void refuse(std::string reason);

    ::net::ServerConnectionCodec codec_;
    std::vector<uint8_t> pending_;
    std::string reason_;
    uint64_t packetsRead_ = 0;
};

}  // namespace server::net
