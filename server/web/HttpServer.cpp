/*
 * Carries connections from accept to close with one I/O thread and a worker pool. An accepted
 * socket arrives in onAccepted, which either starts an HttpConnection or has it send a 503;
 * requests come back through dispatch to a worker, and connectionClosed undoes the counting at the
 * end. The caps, the refusal count and the connection map have no lock, because they belong to the
 * I/O thread while it runs. bind has to succeed before serve does anything, and stop takes both
 * apart in a fixed order.
 */
#include "server/web/HttpServer.h"

#include <asio/post.hpp>

#include <exception>
#include <future>

#include "engine/core/Log.h"
#include "server/limits/PeerAddress.h"

namespace server::web {

namespace {

// Refused connections get their 503 only while few are being answered; beyond that they are
// closed at once, so refusing costs nothing that a flood could pile up.
constexpr size_t kMaxRefusalsInFlight = 256;
constexpr std::chrono::milliseconds kRefusalLinger{500};

// hardware_concurrency() may return 0 when the count is unknown; the maximum turns that, and a
// single core, into 2, while 8 cores give 8.
unsigned workerCount(unsigned configured) {
    if (configured > 0) {
        return configured;
    }
    return std::max(2u, std::thread::hardware_concurrency());
}

}  // namespace

HttpServer::HttpServer(HttpServerSettings settings, HttpHandler handler)
    : settings_(settings),
      handler_(std::move(handler)),
      acceptor_(io_),
      accepting_(acceptor_, "the web port", [this](asio::ip::tcp::socket socket) { onAccepted(std::move(socket)); }),
      caps_(settings.connections) {}

// A std::thread destroyed while joinable terminates the process, so the threads are joined before
// the members go.
HttpServer::~HttpServer() { stop(); }

std::optional<std::string> HttpServer::bind(const std::string& host, uint16_t port) {
    // An open acceptor without a thread means bind() was called but serve() was not; a second
    // bind() is refused then too.
    if (running() || acceptor_.is_open()) {
        return "the HTTP server is already listening";
    }
    asio::error_code error;
    asio::ip::address address = asio::ip::make_address(host, error);
    if (error) {
        return host + " is not an address";
    }
    asio::ip::tcp::endpoint endpoint(address, port);
    acceptor_.open(endpoint.protocol(), error);
    // Each step runs only if the one before succeeded, so error keeps the first failure for the
    // message below.
    if (!error) acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true), error);
    if (!error) acceptor_.bind(endpoint, error);
    if (!error) acceptor_.listen(asio::socket_base::max_listen_connections, error);
    if (error) {
        asio::error_code ignored;
        acceptor_.close(ignored);
        return "cannot listen on " + host + ":" + std::to_string(port) + " (" + error.message() + ")";
    }
    // Read back from the socket, because with port 0 the system picks the number.
    port_ = acceptor_.local_endpoint().port();
    return std::nullopt;
}

void HttpServer::serve() {
    if (running() || !acceptor_.is_open()) {
        return;
    }
    // Once run() has returned for lack of work, the io_context counts as stopped, and a later
    // run() would return at once without this.
    io_.restart();
    workers_ = std::make_unique<asio::thread_pool>(workerCount(settings_.workerThreads));
    accepting_.start();
    thread_ = std::thread([this] { io_.run(); });
}

void HttpServer::onAccepted(asio::ip::tcp::socket socket) {
    std::string peer = limits::peerAddress(socket);
    // The map holds weak pointers, so entries of finished connections stay until this sweep at the
    // next accept.
    for (auto it = connections_.begin(); it != connections_.end();) {
        it = it->second.expired() ? connections_.erase(it) : std::next(it);
    }
    if (const char* reason = caps_.admit(peer)) {
        refusals_.refused("web: connection refused from", peer, reason);
        if (refusing_ >= kMaxRefusalsInFlight) {
            asio::error_code ignored;
            socket.close(ignored);
            return;
        }
        ++refusing_;
        HttpDeadlines deadlines = settings_.deadlines;
        // A refused connection lingers 500 ms at most, or less when the configured time is
        // shorter.
        deadlines.lingerTime = std::min(deadlines.lingerTime, kRefusalLinger);
        auto connection = std::make_shared<HttpConnection>(std::move(socket), peer, host(), settings_.parser, deadlines);
        HttpResponse busy = HttpResponse::text(503, std::string(reason) + "; try again later\n");
        busy.headers.emplace_back("Retry-After", "1");
        // Refused connections are registered as well, so that stop() reaches them.
        connections_[nextId_++] = connection;
        connection->refuse(std::move(busy));
        return;
    }
    ++open_;
    auto connection = std::make_shared<HttpConnection>(std::move(socket), peer, host(), settings_.parser,
                                                       settings_.deadlines);
    connections_[nextId_++] = connection;
    connection->start();
}

void HttpServer::dispatch(HttpRequest request, const std::string& peer, std::function<void(HttpResponse)> done) {
    // The handler runs after this call has returned, so the lambda owns the request and a copy of
    // the peer; done is called on the worker thread.
    asio::post(*workers_, [this, request = std::move(request), peer, done = std::move(done)] {
        HttpResponse response;
        try {
            response = handler_(request, peer);
        } catch (const std::exception& error) {
            ENGINE_LOG_ERROR("web: %s %.128s failed: %s", request.method.c_str(), request.path.c_str(), error.what());
            response = HttpResponse::text(500, "the request could not be served\n");
        }
        done(std::move(response));
    });
}

// The admitted flag must match the branch onAccepted took, since a refused connection never held a
// place in the caps.
void HttpServer::connectionClosed(const std::string& peer, bool admitted) {
    if (admitted) {
        caps_.release(peer);
        --open_;
    } else if (refusing_ > 0) {
        --refusing_;
    }
}

void HttpServer::stop() {
    if (!thread_.joinable()) {
        asio::error_code ignored;
        acceptor_.close(ignored);
        return;
    }
    // First no new connections and no new requests: what is idle or still arriving closes now.
    auto closeIdle = [this] {
        asio::error_code ignored;
        acceptor_.close(ignored);
        accepting_.cancel();
        for (auto& [id, weak] : connections_) {
            if (std::shared_ptr<HttpConnection> connection = weak.lock()) {
                connection->shutDown();
            }
        }
    };
    std::promise<void> closed;
    // Capturing locals by reference works because stop() waits for the promise before going on.
    asio::post(io_, [&] {
        closeIdle();
        closed.set_value();
    });
    closed.get_future().wait();
    // The requests being handled finish and are answered; then the I/O thread runs out of work.
    workers_->join();
    // A second pass, for connections that were still waiting for a handler during the first.
    asio::post(io_, closeIdle);
    thread_.join();
    // Released only after the I/O thread has ended, since dispatch uses the pool from there.
    workers_.reset();
    connections_.clear();
}

}  // namespace server::web
