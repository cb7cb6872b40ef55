#pragma once
// One accepted client connection on the servers' event loop: reads through the frame guard,
// hands commands to its server, writes queued packets in order, probes the client, and closes a
// connection whose packet takes longer than the frame deadline to arrive.
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/net/FrameGuard.h"
#include "server/net/KeepAlive.h"
#include "server/net/Peer.h"

namespace server::net {

class Connection : public Peer, public std::enable_shared_from_this<Connection> {
public:
    Connection(asio::ip::tcp::socket socket, uint64_t id, CommandHandler& handler, const KeepAliveSettings& keepAlive,
               KeepAliveStats& stats, std::chrono::milliseconds frameDeadline = std::chrono::milliseconds(10000));

    // `onGone` runs once when the connection has finished (the listener counts it out).
    void start(std::function<void()> onGone = {});

    uint64_t peerId() const override { return id_; }
    uint32_t peerIPv4() const override { return ipv4_; }
    void send(const WirePacket& packet) override;
    void close(const std::string& reason) override;
    bool isOpen() const override { return open_; }

    // Closes at once, dropping what is queued (the server is stopping).
    void abort();

private:
    void readSome();
    void onRead(const asio::error_code& error, size_t size);
    void writeNext();
    void watchFrame();
    void armProbe();
    void probe();
    void finish(const std::string& reason, bool graceful);
    void closeSocket();

    asio::ip::tcp::socket socket_;
    asio::steady_timer probeTimer_;
    asio::steady_timer frameTimer_;
    uint64_t id_;
    uint32_t ipv4_ = 0;
    CommandHandler& handler_;
    KeepAliveSettings keepAlive_;
    KeepAliveStats& stats_;
    std::chrono::milliseconds frameDeadline_;
    std::function<void()> onGone_;

    FrameGuard guard_;
    // The packet the frame timer watches: the count of packets read when it began, if one has.
    bool frameWatched_ = false;
    uint64_t watchedFrame_ = 0;
    std::array<uint8_t, 8192> readBuffer_{};
    std::deque<std::vector<uint8_t>> writeQueue_;
    bool writing_ = false;
    bool open_ = true;          // reading and accepting sends
    bool socketClosed_ = false;
    bool finished_ = false;     // onClosed delivered
    bool probeOutstanding_ = false;
    std::chrono::steady_clock::time_point probeSentAt_;
    int silentProbes_ = 0;
    bool heardSinceProbe_ = false;
};

}  // namespace server::net
