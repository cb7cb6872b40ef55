#pragma once
// Accepts the connections of one listening socket one after another. A failed accept (most
// likely out of file descriptors) pauses the loop briefly instead of spinning on the error, and is
// logged once a minute. On the acceptor's loop thread only.
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <functional>
#include <string>

#include "server/limits/RefusalLog.h"

namespace server::limits {

class AcceptLoop {
public:
    using OnAccepted = std::function<void(asio::ip::tcp::socket socket)>;

    // `what` names the port in the log ("web port 7610").
    AcceptLoop(asio::ip::tcp::acceptor& acceptor, std::string what, OnAccepted onAccepted)
        : acceptor_(acceptor), pause_(acceptor.get_executor()), what_(std::move(what)), onAccepted_(std::move(onAccepted)) {}

    void start() { acceptNext(); }
    // After the acceptor was closed: no pause timer stays pending.
    void cancel() { pause_.cancel(); }

private:
    static constexpr std::chrono::milliseconds kPause{100};

    void acceptNext() {
        acceptor_.async_accept([this](const asio::error_code& error, asio::ip::tcp::socket socket) {
            if (error == asio::error::operation_aborted || !acceptor_.is_open()) {
                return;
            }
            if (error) {
                failures_.refused("accept failed on", what_, error.message());
                pause_.expires_after(kPause);
                pause_.async_wait([this](const asio::error_code& paused) {
                    if (!paused && acceptor_.is_open()) {
                        acceptNext();
                    }
                });
                return;
            }
            onAccepted_(std::move(socket));
            acceptNext();
        });
    }

    asio::ip::tcp::acceptor& acceptor_;
    asio::steady_timer pause_;
    std::string what_;
    OnAccepted onAccepted_;
    RefusalLog failures_;
};

}  // namespace server::limits
