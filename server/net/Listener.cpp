/*
 * Binds a TCP acceptor and turns each accepted socket into a Connection that reports to the shared
 * handler. Accepting starts only once open() has succeeded; onAccepted() then counts the peer
 * address against the caps, and the callback handed to the connection's start() gives that place
 * back. The map holds weak pointers, so it keeps no connection alive, and stop() and
 * openConnections() lock an entry before using it.
 */
#include "server/net/Listener.h"

#include "engine/core/Log.h"
#include "server/limits/PeerAddress.h"

namespace server::net {

// accepting_ is built on acceptor_, so acceptor_ has to stay declared before it in the class. The
// accept callback captures this.
Listener::Listener(asio::io_context& io, CommandHandler& handler, const KeepAliveSettings& keepAlive,
                   KeepAliveStats& stats, const TcpLimits& limits)
    : acceptor_(io),
      accepting_(acceptor_, "a server port", [this](asio::ip::tcp::socket socket) { onAccepted(std::move(socket)); }),
      handler_(handler),
      keepAlive_(keepAlive),
      stats_(stats),
      limits_(limits),
      caps_(limits.connections) {}

bool Listener::open(const std::string& host, uint16_t port) {
    asio::error_code error;
    asio::ip::address address = asio::ip::make_address(host, error);
    if (error) {
        ENGINE_LOG_ERROR("listener: %s is not an address (%s)", host.c_str(), error.message().c_str());
        return false;
    }
    asio::ip::tcp::endpoint endpoint(address, port);
    acceptor_.open(endpoint.protocol(), error);
    // Each step runs only while error is still clear, so the first failure skips the rest and
    // reaches the one log line below.
    if (!error) {
        acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
    }
    if (!error) {
        acceptor_.bind(endpoint, error);
    }
    if (!error) {
        acceptor_.listen(asio::socket_base::max_listen_connections, error);
    }
    if (error) {
        ENGINE_LOG_ERROR("listener: cannot listen on %s:%u (%s)", host.c_str(), static_cast<unsigned>(port),
                         error.message().c_str());
        asio::error_code ignored;
        acceptor_.close(ignored);
        return false;
    }
    // Read back from the socket, because the requested port may have been 0.
    port_ = acceptor_.local_endpoint().port();
    accepting_.start();
    return true;
}

void Listener::onAccepted(asio::ip::tcp::socket socket) {
    // Taken before the socket is moved away, and kept so that admit and release use the same
    // string.
    std::string peer = limits::peerAddress(socket);
    if (const char* reason = caps_.admit(peer)) {
        // Before its first packet a client has no key: there is nothing to tell it but the close.
        refusals_.refused("listener: connection to port " + std::to_string(port_) + " refused from", peer, reason);
        asio::error_code ignored;
        socket.close(ignored);
        return;
    }
    const uint64_t id = nextId_++;
    auto connection =
        std::make_shared<Connection>(std::move(socket), id, handler_, keepAlive_, stats_, limits_.frameDeadline);
    // Forget the connections that have gone before remembering this one.
    for (auto it = connections_.begin(); it != connections_.end();) {
        it = it->second.expired() ? connections_.erase(it) : std::next(it);
    }
    connections_[id] = connection;
    // The address is captured by copy, because the callback can outlive this function.
    connection->start([this, peer] { caps_.release(peer); });
}

void Listener::stop(bool flush) {
    asio::error_code ignored;
    // The acceptor goes first, so that no new connection arrives while the existing ones are being
    // closed.
    acceptor_.close(ignored);
    accepting_.cancel();
    for (auto& [id, weak] : connections_) {
        if (std::shared_ptr<Connection> connection = weak.lock()) {
            if (flush) {
                connection->close("server stopping");
            } else {
                connection->abort();
            }
        }
    }
    connections_.clear();
}

size_t Listener::openConnections() const {
    size_t count = 0;
    for (const auto& [id, weak] : connections_) {
        // An entry can outlive its connection until the next accept sweeps it out, so the size of
        // the map would count too many.
        std::shared_ptr<Connection> connection = weak.lock();
        count += connection && connection->isOpen() ? 1 : 0;
    }
    return count;
}

}  // namespace server::net
