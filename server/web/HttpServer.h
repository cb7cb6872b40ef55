#pragma once
// The web service's HTTP/1.1 server: one I/O thread on Asio carries every connection, however
// slow, and a small pool of worker threads runs the handler for complete requests only. Open
// connections are capped per peer address and in total; a connection over a cap gets a 503 and
// is closed. Refusals are logged once per peer and minute.
//
//   server::web::HttpServer http(settings, [](const HttpRequest& r, const std::string& peer) { ... });
//   if (auto error = http.bind("127.0.0.1", 0)) { ... }
//   http.port(); ... http.serve(); ... http.stop();
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/thread_pool.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "server/limits/AcceptLoop.h"
#include "server/limits/ConnectionCaps.h"
#include "server/limits/RefusalLog.h"
#include "server/web/HttpConnection.h"

namespace server::web {

struct HttpServerSettings {
    limits::ConnectionLimits connections;
    HttpDeadlines deadlines;
    HttpParserLimits parser;
    unsigned workerThreads = 0;  // 0: one per core, at least two
};

// Runs on a worker thread, any number at once; the peer is the client's address.
using HttpHandler = std::function<HttpResponse(const HttpRequest& request, const std::string& peer)>;

class HttpServer : private HttpConnectionHost {
public:
    HttpServer(HttpServerSettings settings, HttpHandler handler);
    ~HttpServer() override;
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens (port 0: a free one); the reason when it cannot.
    std::optional<std::string> bind(const std::string& host, uint16_t port);
    // Accepts and serves on threads of its own, after a successful bind().
    void serve();
    // Stops accepting, lets the requests being handled be answered, closes the rest and joins
    // every thread; safe to repeat. Not from a handler.
    void stop();
    bool running() const { return thread_.joinable(); }

    uint16_t port() const { return port_; }
    // Connections open now (admitted ones); from any thread.
    size_t openConnections() const { return open_.load(); }

private:
    HttpConnectionHost& host() { return *this; }
    void onAccepted(asio::ip::tcp::socket socket);
    void dispatch(HttpRequest request, const std::string& peer, std::function<void(HttpResponse)> done) override;
    void connectionClosed(const std::string& peer, bool admitted) override;

    HttpServerSettings settings_;
    HttpHandler handler_;
    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    limits::AcceptLoop accepting_;
    std::unique_ptr<asio::thread_pool> workers_;
    std::thread thread_;
    uint16_t port_ = 0;
    std::atomic<size_t> open_{0};
    // On the I/O thread only.
    limits::ConnectionCaps caps_;
    limits::RefusalLog refusals_;
    std::map<uint64_t, std::weak_ptr<HttpConnection>> connections_;
    uint64_t nextId_ = 1;
    size_t refusing_ = 0;  // refused connections still being answered
};

}  // namespace server::web
