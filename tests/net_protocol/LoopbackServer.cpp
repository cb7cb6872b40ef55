/*
 * Plays the server side of the packet protocol for one client after another, on a thread that the
 * constructor starts and the destructor stops. Received bytes go through a codec made anew for
 * each client; every decoded command is passed to the script, recorded and then answered with what
 * the script returned. The record and the outbox of pushed packets are shared with the test's
 * threads under one mutex.
 */
#include "tests/net_protocol/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {

LoopbackServer::LoopbackServer(Script script) : script_(std::move(script)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0) throw std::runtime_error("socket");
    int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 4) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("bind/listen");
    }
    socklen_t length = sizeof address;
    ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, when the listening socket is ready for run().
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    // Flag, join, close, in this order: run() polls the listening socket until it sees the flag.
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
}

std::vector<Packet> LoopbackServer::received() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

bool LoopbackServer::waitForReceived(size_t count, int timeoutMs) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return received_.size() >= count; });
}

void LoopbackServer::push(const Packet& packet) {
    std::lock_guard<std::mutex> lock(mutex_);
    outbox_.push_back(packet);
}

void LoopbackServer::dropClient() { drop_ = true; }

void LoopbackServer::run() {
    // One client at a time; every wait is bounded so that the destructor always gets through.
    while (!stop_) {
        pollfd listening{listenFd_, POLLIN, 0};
        if (::poll(&listening, 1, 20) <= 0) continue;
        int client = ::accept(listenFd_, nullptr, nullptr);
        if (client < 0) continue;
        net::ServerConnectionCodec codec;
        // A drop requested before this client connected does not apply to it.
        drop_ = false;
        while (!stop_ && !drop_) {
            std::vector<Packet> pending;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Nothing can be enciphered until the client's first packet has brought the key,
                // so pushed packets wait in the outbox. The swap keeps the sending outside the
                // lock.
                if (codec.hasConnectionKey()) pending.swap(outbox_);
            }
            for (const auto& packet : pending) {
                auto bytes = codec.encode(packet.main, packet.sub, packet.payload.data(), packet.payload.size());
                ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            }
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 10) <= 0) continue;
            uint8_t buffer[8192];
            ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            for (auto& command : codec.feed(buffer, static_cast<size_t>(n))) {
                Packet packet{command.command.wMainCmdID, command.command.wSubCmdID, std::move(command.payload)};
                std::vector<Packet> answers = script_ ? script_(packet) : std::vector<Packet>{};
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // Recorded before the answers go out, so a test that has seen an answer also
                    // finds the command in received().
                    received_.push_back(packet);
                }
                changed_.notify_all();
                for (const auto& answer : answers) {
                    auto bytes = codec.encode(answer.main, answer.sub, answer.payload.data(), answer.payload.size());
                    ::send(client, bytes.data(), bytes.size(), MSG_NOSIGNAL);
                }
            }
        }
        ::close(client);
    }
}

}  // namespace testsupport
