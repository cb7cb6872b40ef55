#pragma once
// Accepts the connections of one server on its port and hands each to the server's handler.
// Connections over the caps (per peer address, in total) are closed at once; refusals are logged
// once per peer and minute.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "server/limits/AcceptLoop.h"
#include "server/limits/ConnectionCaps.h"
#include "server/limits/RefusalLog.h"
#include "server/net/Connection.h"
#include "server/net/TcpLimits.h"

namespace server::net {

class Listener {
public:
    Listener(asio::io_context& io, CommandHandler& handler, const KeepAliveSettings& keepAlive, KeepAliveStats& stats,
             const TcpLimits& limits = TcpLimits{});

    // Binds and listens; port 0 picks a free one. False (with a log line) when binding fails.
    bool open(const std::string& host, uint16_t port);
    uint16_t port() const { return port_; }

    // Stops accepting and closes every connection, after what was queued for it when `flush`.
    void stop(bool flush = false);
    size_t openConnections() const;

private:
    void onAccepted(asio::ip::tcp::socket socket);

    asio::ip::tcp::acceptor acceptor_;
    limits::AcceptLoop accepting_;
    CommandHandler& handler_;
    KeepAliveSettings keepAlive_;
    KeepAliveStats& stats_;
    TcpLimits limits_;
    limits::ConnectionCaps caps_;
    limits::RefusalLog refusals_;
    uint16_t port_ = 0;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::weak_ptr<Connection>> connections_;
};

}  // namespace server::net
