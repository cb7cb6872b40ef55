#pragma once
// One chunk of bytes between the main thread and a reading thread: a received read or one
// enciphered outgoing packet. Queues hold one reference each; whoever takes a chunk owns it.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/core/Ref.h"
#include "net/PacketFormat.h"

namespace net {

class SocketData : public engine::Ref {
public:
    // A chunk holding a copy of at most kReadChunkSize bytes (longer input is cut there).
    static SocketData* createWithNoAutoRelease(const uint8_t* bytes, size_t size);

    const uint8_t* data() const { return bytes_.data(); }
    int length() const { return length_; }

private:
    SocketData() = default;

    std::array<uint8_t, kReadChunkSize> bytes_{};
    int length_ = 0;
};

}  // namespace net
