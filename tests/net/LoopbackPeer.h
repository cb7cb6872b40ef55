#pragma once
// The server end of loopback connections for the transport tests, on plain sockets. Every wait
// is bounded; nothing sleeps for a fixed time.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nettest {

// Polls `condition` until it holds or `timeoutMs` has passed; returns its last value.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000);

// One accepted connection; closes it when destroyed.
class LoopbackPeer {
public:
    LoopbackPeer() = default;
    explicit LoopbackPeer(int fd) : fd_(fd) {}
    ~LoopbackPeer();
    LoopbackPeer(LoopbackPeer&& other) noexcept;
    LoopbackPeer& operator=(LoopbackPeer&& other) noexcept;
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    bool valid() const { return fd_ >= 0; }
    // Whatever arrives within the time limit (empty on time-out or end of stream).
    std::vector<uint8_t> readSome(int timeoutMs = 2000);
    // Exactly `size` bytes unless the time limit passes or the stream ends first.
    std::vector<uint8_t> readExactly(size_t size, int timeoutMs = 3000);
    // True when the client closes its end within the time limit (data before that is discarded).
    bool waitForClose(int timeoutMs = 3000);
    bool write(const std::vector<uint8_t>& bytes);
    void close();

private:
    int fd_ = -1;
};

class LoopbackListener {
public:
    // Listens on 127.0.0.1 (or ::1) on a free port.
    explicit LoopbackListener(int backlog = 16, bool ipv6 = false);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return port_; }
    LoopbackPeer accept(int timeoutMs = 3000);
    void close();

private:
    int fd_ = -1;
    int port_ = 0;
};

// A loopback port on which nothing listens (bound for a moment, then released).
int refusedLoopbackPort();

// Threads of this process, from /proc/self/task.
size_t threadCount();
// Open descriptors of this process, from /proc/self/fd.
size_t descriptorCount();

}  // namespace nettest
