#pragma once
// The protocol handler of one server connection: receives every command that is not the
// transport's own, on the main thread, in arrival order.
#include <cstdint>

#include "net/PacketFormat.h"

namespace net {

class ClientReponseDelegate {
public:
    virtual ~ClientReponseDelegate() = default;

    // `data` points at `size` payload bytes in the connection's working buffer: valid during the
    // call only, and the handler may write into it. The result is not used by the connection.
    virtual bool OnEventTCPSocketReadWithCommand(_CMD_Command command, void* data, uint16_t size) = 0;
};

}  // namespace net
