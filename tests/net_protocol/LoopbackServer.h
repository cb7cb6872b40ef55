#pragma once
// A login or game server on loopback for the protocol tests, written on the server side of the
// framing: it accepts one client at a time, decodes what the client sends and answers through a
// script. Everything it received is kept for the test to inspect.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "net/ServerConnectionCodec.h"

namespace testsupport {

struct Packet {
    uint16_t main = 0;
    uint16_t sub = 0;
    std::vector<uint8_t> payload;
};

class LoopbackServer {
public:
    // Called on the server thread for every command the client sends; returns the answers.
    using Script = std::function<std::vector<Packet>(const Packet& received)>;

    explicit LoopbackServer(Script script);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    std::vector<Packet> received() const;
    // Waits (bounded) until at least `count` commands arrived; false on time-out.
    bool waitForReceived(size_t count, int timeoutMs = 3000) const;
    // Sends a command to the connected client from the test thread (after it has spoken).
    void push(const Packet& packet);
    // Closes the client's connection.
    void dropClient();

private:
    void run();

    Script script_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<bool> drop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<Packet> received_;
    std::vector<Packet> outbox_;
    std::thread thread_;
};

}  // namespace testsupport
