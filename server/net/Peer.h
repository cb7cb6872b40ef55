#pragma once
// One client connection as the login and game servers see it. The servers never touch sockets:
// the Asio connection implements this, and tests and fuzzers plug in their own.
#include <cstdint>
#include <string>

#include "net/ServerConnectionCodec.h"
#include "server/net/WirePacket.h"

namespace server::net {

class Peer {
public:
    virtual ~Peer() = default;
    virtual uint64_t peerId() const = 0;
    // The client's IPv4 address, first octet in the lowest byte (0 when not IPv4).
    virtual uint32_t peerIPv4() const = 0;
    virtual void send(const WirePacket& packet) = 0;
    // Closes after what was sent so far has left; nothing more is read.
    virtual void close(const std::string& reason) = 0;
    virtual bool isOpen() const = 0;
};

// What a server does with its connections; all calls come from the server's event loop.
class CommandHandler {
public:
    virtual ~CommandHandler() = default;
    virtual void onOpen(Peer& peer) = 0;
    virtual void onCommand(Peer& peer, const ::net::ServerCommand& command) = 0;
    // The connection is gone; the peer must not be used after this call.
    virtual void onClosed(Peer& peer) = 0;
};

}  // namespace server::net
