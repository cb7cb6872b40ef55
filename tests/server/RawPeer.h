#pragma once
// Raw loopback TCP peers for the abuse tests: one connection from a chosen loopback source
// address that sends and reads bytes as told, and a swarm of slow connections that keeps a number
// of them open, each trickling a byte now and then, reopening those the server closes.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace rawpeer {

using Clock = std::chrono::steady_clock;

// A blocking connection to 127.0.0.1:port from `source` (any address of 127.0.0.0/8).
class RawConnection {
public:
    RawConnection(uint16_t port, const std::string& source = "127.0.0.1") {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd_ < 0) return;
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, source.c_str(), &local.sin_addr);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
            ::connect(fd_, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~RawConnection() { close(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;
    RawConnection(RawConnection&& other) noexcept : fd_(other.fd_), received_(std::move(other.received_)) { other.fd_ = -1; }

    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }

    bool send(const std::string& bytes) {
        size_t sent = 0;
        while (fd_ >= 0 && sent < bytes.size()) {
            ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return fd_ >= 0;
    }

    // Reads until the peer closes or `ms` pass; true when the peer closed (EOF or reset).
    bool readUntilClosed(int ms) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (fd_ >= 0) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            if (left <= 0) return false;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) return true;
            received_.append(buffer, static_cast<size_t>(n));
        }
        return true;
    }

    // Reads until the text holds a whole HTTP answer head plus its Content-Length of body, or `ms`
    // pass. The status, 0 when none arrived.
    int readResponse(int ms) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (fd_ >= 0 && !wholeResponse()) {
            int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
            if (left <= 0) break;
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, left) <= 0) continue;
            char buffer[4096];
            ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            received_.append(buffer, static_cast<size_t>(n));
        }
        if (received_.rfind("HTTP/1.1 ", 0) != 0 || received_.size() < 12) return 0;
        return std::atoi(received_.substr(9, 3).c_str());
    }

    // The first whole answer of what has arrived (head and body), taken out; what follows it stays
    // for the next call. Empty when no whole answer is there.
    std::string takeResponse() {
        size_t length = responseLength();
        std::string out = received_.substr(0, length);
        received_.erase(0, length);
        return out;
    }

    // What has arrived; taking it forgets it.
    std::string take() {
        std::string out;
        out.swap(received_);
        return out;
    }
    const std::string& received() const { return received_; }

    void close() {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }

private:
    // The bytes of the first answer when it has all arrived; 0 otherwise.
    size_t responseLength() const {
        size_t end = received_.find("\r\n\r\n");
        if (end == std::string::npos) return 0;
        size_t length = received_.find("Content-Length: ");
        size_t body = length == std::string::npos || length > end ? 0 : std::stoul(received_.substr(length + 16));
        return received_.size() >= end + 4 + body ? end + 4 + body : 0;
    }
    bool wholeResponse() const { return responseLength() > 0; }

    int fd_ = -1;
    std::string received_;
};

// Keeps `count` connections to the port open from the source addresses 127.0.0.0 + first.. (spread
// so that each address stays within `perAddress`), each sending the next byte of `trickle` every
// `gap`; a connection the server closes is counted and opened again. Bounded by its owner.
class SlowSwarm {
public:
    struct Settings {
        uint16_t port = 0;
        int count = 0;
        int perAddress = 8;
        int firstAddress = 10;  // 127.0.0.10 and on; 1000 is 127.0.3.232
        std::string trickle;    // empty: the connections stay idle
        std::chrono::milliseconds gap{200};
    };

    explicit SlowSwarm(Settings settings) : settings_(std::move(settings)) {
        for (int i = 0; i < settings_.count; ++i) slots_.push_back(open(i));
        thread_ = std::thread([this] { run(); });
    }
    ~SlowSwarm() {
        stop_ = true;
        thread_.join();
        for (Slot& slot : slots_)
            if (slot.fd >= 0) ::close(slot.fd);
    }

    // Connections the server has closed so far.
    int closedByServer() const { return closed_.load(); }
    int openNow() const { return open_.load(); }

private:
    struct Slot {
        int fd = -1;
        size_t sent = 0;
        Clock::time_point reopenAt{};
    };
    // A refused connection is not retried at once, so that the swarm is no flood of its own.
    static constexpr std::chrono::milliseconds kReopenPause{100};

    Slot open(int index) {
        RawConnection connection(settings_.port, source(index));
        Slot slot;
        if (connection.connected()) {
            slot.fd = ::dup(connection.fd());
            ::fcntl(slot.fd, F_SETFL, O_NONBLOCK);
        }
        return slot;
    }
    std::string source(int index) const {
        const int n = settings_.firstAddress + index / std::max(1, settings_.perAddress);
        return "127." + std::to_string((n >> 16) & 255) + "." + std::to_string((n >> 8) & 255) + "." +
               std::to_string(n & 255);
    }

    void run() {
        auto nextTrickle = Clock::now() + settings_.gap;
        while (!stop_) {
            std::vector<pollfd> polls;
            for (Slot& slot : slots_) polls.push_back({slot.fd, POLLIN, 0});
            ::poll(polls.data(), polls.size(), 20);
            int openCount = 0;
            for (size_t i = 0; i < slots_.size(); ++i) {
                Slot& slot = slots_[i];
                if (slot.fd >= 0 && (polls[i].revents & (POLLIN | POLLHUP | POLLERR))) {
                    char buffer[4096];
                    ssize_t n = ::recv(slot.fd, buffer, sizeof buffer, 0);
                    if (n == 0 || (n < 0 && errno != EAGAIN)) {
                        ::close(slot.fd);
                        slot.fd = -1;
                        slot.reopenAt = Clock::now() + kReopenPause;
                        ++closed_;
                    }
                }
                if (slot.fd < 0 && Clock::now() >= slot.reopenAt) {
                    slot = open(static_cast<int>(i));
                    if (slot.fd < 0) slot.reopenAt = Clock::now() + kReopenPause;
                }
                openCount += slot.fd >= 0 ? 1 : 0;
            }
            open_ = openCount;
            if (!settings_.trickle.empty() && Clock::now() >= nextTrickle) {
                nextTrickle += settings_.gap;
                for (Slot& slot : slots_) {
                    if (slot.fd < 0) continue;
                    char byte = settings_.trickle[slot.sent % settings_.trickle.size()];
                    if (::send(slot.fd, &byte, 1, MSG_NOSIGNAL) == 1) ++slot.sent;
                }
            }
        }
    }

    Settings settings_;
    std::vector<Slot> slots_;
    std::atomic<bool> stop_{false};
    std::atomic<int> closed_{0};
    std::atomic<int> open_{0};
    std::thread thread_;
};

}  // namespace rawpeer
