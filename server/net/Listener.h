#pragma once
// Accepts the connections of one server on its port and hands each to the server's handler.
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "server/net/Connection.h"

namespace server::net {

class Listener {
public:
    Listener(asio::io_context& io, CommandHandler& handler, const KeepAliveSettings& keepAlive, KeepAliveStats& stats);

    // Binds and listens; port 0 picks a free one. False (with a log line) when binding fails.
    bool open(const std::string& host, uint16_t port);
    uint16_t port() const { return port_; }

    // Stops accepting and closes every connection, after what was queued for it when `flush`.
    void stop(bool flush = false);
    size_t openConnections() const;

private:
    void acceptNext();

    asio::ip::tcp::acceptor acceptor_;
    CommandHandler& handler_;
    KeepAliveSettings keepAlive_;
    KeepAliveStats& stats_;
    uint16_t port_ = 0;
    uint64_t nextId_ = 1;
    std::map<uint64_t, std::weak_ptr<Connection>> connections_;
};

}  // namespace server::net
