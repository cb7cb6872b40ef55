#pragma once
// What a client socket reports to its owner, and where it takes the bytes to send. Every
// operation does nothing by default. The socket calls all but the first; the connection object
// raises the first itself once the server's logon has finished.
#include <cstddef>
#include <cstdint>

namespace net {

class SocketData;

class BSDSocketDelegate {
public:
    virtual ~BSDSocketDelegate() = default;

    virtual void socketClientDidConnectionSuccess() {}
    virtual void socketClientDisconnectWithError() {}
    virtual void SocketConnectError() {}
    // The next chunk to send, with its reference passed to the caller, or none.
    virtual SocketData* getSocketSendData() { return nullptr; }
    virtual void socketDidReadData(const uint8_t* data, size_t length) {
        (void)data;
        (void)length;
    }
    // False while the delegate holds as much received data as it will take: the socket then
    // leaves the rest in the kernel (and the peer's flow control) until it is true again.
    virtual bool canAcceptData() { return true; }
};

}  // namespace net
