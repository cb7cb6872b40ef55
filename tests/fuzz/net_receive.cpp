// The client's receive path: a stream of received chunks through the connection's queue,
// reassembly, deciphering and a handler that writes into its payload as real handlers do.
// Input: a 4-byte connection key, then chunks as (uint16 length, bytes).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/core/Log.h"
#include "net/SocketDataWrapper.h"

namespace {

struct TouchingHandler : net::ClientReponseDelegate {
    bool OnEventTCPSocketReadWithCommand(net::_CMD_Command command, void* data, uint16_t size) override {
        auto* bytes = static_cast<uint8_t*>(data);
        if (size > 0) bytes[size - 1] = 0;  // handlers terminate texts in place
        for (uint16_t i = 0; i < size; ++i) sum += bytes[i];
        sum += command.wMainCmdID + command.wSubCmdID;
        return true;
    }
    unsigned sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    if (size < 4) return 0;
    uint32_t key;
    std::memcpy(&key, data, 4);
    net::SocketConnectionOptions options;
    options.keySource = [key] { return key; };
    auto* connection = net::SocketDataWrapper::createWithNoAutoRelease("127.0.0.1", 1, options);
    TouchingHandler handler;
    connection->setClientResponseDelegate(&handler);
    connection->SendData(1, 2);  // the first packet: both chains start from the key

    size_t at = 4;
    while (at + 2 <= size) {
        size_t length = static_cast<size_t>(data[at] | (data[at + 1] << 8));
        at += 2;
        if (length > size - at) length = size - at;
        if (length > net::kReadChunkSize) length = net::kReadChunkSize;
        connection->socketDidReadData(data + at, length);
        connection->RemoteRecvData(net::SocketDataWrapper::kDrainInterval);
        at += length;
    }
    connection->disConnectAndRelease();
    return 0;
}
