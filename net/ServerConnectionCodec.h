#pragma once
// The server end of the framing, for the local server stack and for tests. Transport-agnostic:
// feed it the bytes a client sent and take the decoded commands; encode a command to the bytes to
// write. It reads the connection key from the client's first packet, deciphers with the client's
// send chain and enciphers with its receive chain; its own packets carry no key. It answers
// nothing by itself: keep-alive commands from the client are handed up like any other.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/PacketAssembler.h"
#include "net/PacketCipher.h"
#include "net/PacketCodec.h"
#include "net/PacketFormat.h"

namespace net {

struct ServerCommand {
    _CMD_Command command{};
    std::vector<uint8_t> payload;
};

class ServerConnectionCodec {
public:
    ServerConnectionCodec();

    // Decodes every packet completed by these bytes, in order. Packets refused by the framing or
    // the check code are counted and skipped.
    std::vector<ServerCommand> feed(const uint8_t* data, size_t size);

    // The bytes of one command, or empty when it cannot be sent: no connection key yet (the client
    // has not spoken) or a payload over kMaxSendPayload.
    std::vector<uint8_t> encode(uint16_t mainCmd, uint16_t subCmd, const void* payload = nullptr,
                                size_t payloadSize = 0);

    bool hasConnectionKey() const { return cipher_.hasConnectionKey(); }
    uint32_t connectionKey() const { return connectionKey_; }
    // The client's first packet could not carry a key: nothing on this connection can be read.
    bool broken() const { return broken_; }
    size_t refusedPackets() const { return refusedPackets_; }

private:
    class Sink : public PacketSink {
    public:
        explicit Sink(ServerConnectionCodec& owner) : owner_(owner) {}
        void onPacket(const uint8_t* packet, size_t size) override;

    private:
        ServerConnectionCodec& owner_;
    };

    void decode(const uint8_t* packet, size_t size);

    PacketCipher cipher_{CipherRole::Server};
    PacketAssembler assembler_;
    std::vector<uint8_t> work_;
    std::vector<ServerCommand>* decoded_ = nullptr;
    uint32_t connectionKey_ = 0;
    bool broken_ = false;
    size_t refusedPackets_ = 0;
};

}  // namespace net
