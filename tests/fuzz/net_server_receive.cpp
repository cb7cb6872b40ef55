// The server side of the framing: a client's byte stream (its first packet carrying the key)
// cut into packets and deciphered, and every decoded command answered.
// Input: chunks as (uint16 length, bytes).
#include <cstddef>
#include <cstdint>

#include "engine/core/Log.h"
#include "net/ServerConnectionCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::setLogSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)quiet;
    net::ServerConnectionCodec codec;
    size_t at = 0;
    while (at + 2 <= size) {
        size_t length = static_cast<size_t>(data[at] | (data[at + 1] << 8));
        at += 2;
        if (length > size - at) length = size - at;
        for (const auto& command : codec.feed(data + at, length)) {
            if (command.payload.size() > net::kMaxPacketSize) __builtin_trap();
            codec.encode(command.command.wMainCmdID, command.command.wSubCmdID, command.payload.data(),
                         command.payload.size());
        }
        at += length;
    }
    return 0;
}
