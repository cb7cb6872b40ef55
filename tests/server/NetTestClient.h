#pragma once
// A game or login client for the server tests, built on the client's own framing and cipher
// (net/) and its outgoing record builders (net/protocol/): a plain loopback socket, read only
// while a test waits, so one thread can drive many of them. Keep-alive probes are answered as
// the client's connection answers them. Every wait is bounded.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "net/PacketAssembler.h"
#include "net/PacketCipher.h"
#include "net/PacketCodec.h"
#include "net/PacketFormat.h"
#include "net/protocol/records/WireRecord.h"

namespace nettest {

struct Packet {
    uint16_t main = 0;
    uint16_t sub = 0;
    std::vector<uint8_t> payload;

    bool is(uint16_t m, uint16_t s) const { return main == m && sub == s; }
    template <typename Record>
    Record as() const {
        return protocol::readRecord<Record>(payload.data(), payload.size());
    }
};

class TestClient {
public:
    explicit TestClient(uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ < 0 || ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            closeSocket();
            return;
        }
        int one = 1;
        ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~TestClient() { closeSocket(); }
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool connected() const { return fd_ >= 0 && !peerClosed_; }
    int fd() const { return fd_; }

    void send(uint16_t main, uint16_t sub, const void* data = nullptr, size_t size = 0) {
        uint8_t buffer[net::kSendBufferSize];
        size_t length = net::encodePacket(cipher_, main, sub, data, size, buffer, sizeof buffer);
        sendRaw(buffer, length);
    }
    template <typename Record>
    void sendRecord(uint16_t main, uint16_t sub, const Record& record, size_t size = sizeof(Record)) {
        send(main, sub, &record, size);
    }
    void sendRaw(const uint8_t* data, size_t size) {
        size_t sent = 0;
        while (fd_ >= 0 && sent < size) {
            ssize_t n = ::send(fd_, data + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                peerClosed_ = true;
                return;
            }
            sent += static_cast<size_t>(n);
        }
    }

    // Reads what is there without waiting; false once the server has closed the connection.
    bool pumpAvailable() { return readFor(0); }

    // The next packet that the predicate accepts; earlier packets are consumed with it.
    std::optional<Packet> waitUntil(const std::function<bool(const Packet&)>& accept, int timeoutMs = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (true) {
            while (!inbox_.empty()) {
                Packet packet = std::move(inbox_.front());
                inbox_.pop_front();
                if (accept(packet)) {
                    return packet;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                                     std::chrono::steady_clock::now());
            if (left.count() <= 0 || !readFor(static_cast<int>(left.count()))) {
                if (inbox_.empty()) {
                    return std::nullopt;
                }
            }
        }
    }
    std::optional<Packet> waitFor(uint16_t main, uint16_t sub, int timeoutMs = 5000) {
        return waitUntil([main, sub](const Packet& p) { return p.is(main, sub); }, timeoutMs);
    }
    // True when the server closes the connection within the time.
    bool waitClosed(int timeoutMs = 5000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!peerClosed_ && std::chrono::steady_clock::now() < deadline) {
            readFor(50);
        }
        return peerClosed_;
    }

    // Every packet received so far, in order, probes excluded.
    const std::vector<Packet>& log() const { return log_; }
    // Load tests keep no log: it would grow with every packet of a long run.
    void setKeepLog(bool keep) { keepLog_ = keep; }
    // Packets not yet consumed by a wait.
    std::deque<Packet>& inbox() { return inbox_; }
    size_t probesAnswered() const { return probes_; }
    void setAnswerProbes(bool answer) { answerProbes_ = answer; }
    void closeSocket() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    class Sink : public net::PacketSink {
    public:
        explicit Sink(TestClient& owner) : owner_(owner) {}
        void onPacket(const uint8_t* packet, size_t size) override { owner_.onPacket(packet, size); }

    private:
        TestClient& owner_;
    };

    void onPacket(const uint8_t* packet, size_t size) {
        net::DecodedCommand command;
        if (net::decodePacket(cipher_, packet, size, work_, sizeof work_, command) != net::DecodeStatus::Decoded) {
            ++refused_;
            return;
        }
        if (command.command.wMainCmdID == net::kTransportMainCmd) {
            if (command.command.wSubCmdID == net::kKeepAliveSubCmd && answerProbes_) {
                ++probes_;
                send(net::kTransportMainCmd, net::kKeepAliveSubCmd);
            }
            return;
        }
        Packet decoded{command.command.wMainCmdID, command.command.wSubCmdID,
                       std::vector<uint8_t>(command.payload, command.payload + command.payloadSize)};
        if (keepLog_) {
            log_.push_back(decoded);
        }
        inbox_.push_back(std::move(decoded));
    }

    bool readFor(int timeoutMs) {
        if (fd_ < 0 || peerClosed_) {
            return false;
        }
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) {
            return true;
        }
        uint8_t chunk[net::kReadChunkSize];
        ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            peerClosed_ = true;
            return false;
        }
        Sink sink(*this);
        assembler_.append(chunk, static_cast<size_t>(n), sink);
        return true;
    }

    int fd_ = -1;
    bool peerClosed_ = false;
    bool answerProbes_ = true;
    bool keepLog_ = true;
    net::PacketCipher cipher_{net::CipherRole::Client};
    net::PacketAssembler assembler_;
    uint8_t work_[net::kSendBufferSize]{};
    std::deque<Packet> inbox_;
    std::vector<Packet> log_;
    size_t probes_ = 0;
    size_t refused_ = 0;
};

}  // namespace nettest
