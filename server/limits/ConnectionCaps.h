#pragma once
// Open connections of one server counted per peer address and in total, so that one peer cannot
// take every connection and all peers together cannot take every file descriptor. Not
// thread-safe: each server keeps its own, on its own loop thread.
#include <cstddef>
#include <string>
#include <unordered_map>

namespace server::limits {

struct ConnectionLimits {
    size_t perPeer = 32;
    size_t total = 2048;
};

class ConnectionCaps {
public:
    explicit ConnectionCaps(ConnectionLimits limits) : limits_(limits) {}

    // Counts a new connection of the peer; the reason it is refused (and not counted) otherwise.
    const char* admit(const std::string& peer);
    // A connection admitted earlier has closed.
    void release(const std::string& peer);

    size_t total() const { return total_; }
    size_t ofPeer(const std::string& peer) const;
    const ConnectionLimits& limits() const { return limits_; }

private:
    ConnectionLimits limits_;
    size_t total_ = 0;
    std::unordered_map<std::string, size_t> perPeer_;
};

}  // namespace server::limits
