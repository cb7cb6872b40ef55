/*
 * Wraps plain loopback sockets so that tests can play the server with bounded waits. A listener
 * binds to a port the kernel picks and hands each accepted descriptor to a LoopbackPeer, which
 * owns it until it is closed, moved from or destroyed. Reads poll for readiness before calling
 * recv, and the loops that read repeatedly share one deadline across their rounds. A descriptor of
 * -1 marks a closed or failed socket, which the reading and accepting calls answer with an empty
 * result or an invalid peer.
 */
#include "tests/net/LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <thread>

namespace nettest {

namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll takes a negative timeout as "wait forever". With zero it still
// reports data that has already arrived.
int remainingMs(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

bool waitReadable(int fd, int timeoutMs) {
    pollfd entry{fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&entry, 1, timeoutMs);
    } while (ready < 0 && errno == EINTR);
    // A hang-up or socket error also counts as ready; the recv that follows tells it apart from
    // data.
    return ready > 0;
}

}  // namespace

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        // One last check at the deadline catches a condition that came true since the loop tested
        // it.
        if (Clock::now() >= deadline) return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

LoopbackPeer::~LoopbackPeer() { close(); }

// The source gives up its descriptor, otherwise its destructor would close the socket under the
// new owner.
LoopbackPeer::LoopbackPeer(LoopbackPeer&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

LoopbackPeer& LoopbackPeer::operator=(LoopbackPeer&& other) noexcept {
    // Without this check a self-move would close the very descriptor it is meant to keep.
    if (this != &other) {
        close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

std::vector<uint8_t> LoopbackPeer::readSome(int timeoutMs) {
    std::vector<uint8_t> bytes;
    if (fd_ < 0 || !waitReadable(fd_, timeoutMs)) return bytes;
    bytes.resize(65536);
    ssize_t n = ::recv(fd_, bytes.data(), bytes.size(), 0);
    // End of stream (0) and an error (-1) both come back as an empty vector.
    bytes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return bytes;
}

std::vector<uint8_t> LoopbackPeer::readExactly(size_t size, int timeoutMs) {
    std::vector<uint8_t> bytes(size);
    size_t got = 0;
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (got < size && fd_ >= 0 && waitReadable(fd_, remainingMs(deadline))) {
        ssize_t n = ::recv(fd_, bytes.data() + got, size - got, 0);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    // On a time-out or an early end the result is cut to what did arrive, so callers can tell by
    // its size.
    bytes.resize(got);
    return bytes;
}

bool LoopbackPeer::waitForClose(int timeoutMs) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    char scratch[4096];
    while (fd_ >= 0 && waitReadable(fd_, remainingMs(deadline))) {
        ssize_t n = ::recv(fd_, scratch, sizeof scratch, 0);
        // A reset by the client gives a negative result and counts as closed, just like an orderly
        // end.
        if (n <= 0) return true;
    }
    return false;
}

bool LoopbackPeer::write(const std::vector<uint8_t>& bytes) {
    size_t sent = 0;
    while (fd_ >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; SIGPIPE would
        // end the whole test process. A short send continues from where it stopped.
        ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return sent == bytes.size();
}

void LoopbackPeer::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

LoopbackListener::LoopbackListener(int backlog, bool ipv6) {
    fd_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Zeroed storage leaves the port at 0, which asks the kernel for a free one; getsockname below
    // reads back which it chose.
    sockaddr_storage storage{};
    socklen_t length;
    if (ipv6) {
        auto* address = reinterpret_cast<sockaddr_in6*>(&storage);
        address->sin6_family = AF_INET6;
        address->sin6_addr = in6addr_loopback;
        length = sizeof(sockaddr_in6);
    } else {
        auto* address = reinterpret_cast<sockaddr_in*>(&storage);
        address->sin_family = AF_INET;
        address->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof(sockaddr_in);
    }
    // After a failure here port() stays 0 and accept() returns an invalid peer at once.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&storage), length) != 0 || ::listen(fd_, backlog) != 0) {
        close();
        return;
    }
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&storage), &length);
    port_ = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                       : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
}

LoopbackListener::~LoopbackListener() { close(); }

LoopbackPeer LoopbackListener::accept(int timeoutMs) {
    if (fd_ < 0 || !waitReadable(fd_, timeoutMs)) return LoopbackPeer();
    return LoopbackPeer(::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC));
}

void LoopbackListener::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int refusedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

size_t threadCount() {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        (void)entry;
        ++n;
    }
    return n;
}

// The directory being listed is open itself and counts too. That adds the same to each call, so
// compare two counts rather than rely on one.
size_t descriptorCount() {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++n;
    }
    return n;
}

}  // namespace nettest
