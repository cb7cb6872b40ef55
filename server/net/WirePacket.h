#pragma once
// One command as the servers send it: main and sub command and the payload bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace server::net {

struct WirePacket {
    uint16_t main = 0;
    uint16_t sub = 0;
    std::vector<uint8_t> payload;
};

// The packet of a record; `size` cuts it (variable-length records send only their used part).
template <typename Record>
WirePacket packetOf(uint16_t main, uint16_t sub, const Record& record, size_t size = sizeof(Record)) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    return WirePacket{main, sub, std::vector<uint8_t>(bytes, bytes + (size < sizeof(Record) ? size : sizeof(Record)))};
}

inline WirePacket emptyPacket(uint16_t main, uint16_t sub) { return WirePacket{main, sub, {}}; }

}  // namespace server::net
