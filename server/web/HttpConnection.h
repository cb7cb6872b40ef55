#pragma once
// One client connection of the web service on its I/O thread. It reads requests through the
// parser, hands each complete one to the host (which runs the handler elsewhere) and writes the
// answer; it never holds a thread while the client is slow. Deadlines: a connection waits
// `idleTimeout` for the first byte of a request, then the whole request must arrive within
// `requestDeadline`, and the answer must leave within it too. A closing answer is followed by a
// short drain, so the client reads it before the socket goes.
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "server/web/HttpRequestParser.h"
#include "server/web/HttpResponse.h"

namespace server::web {

struct HttpDeadlines {
    std::chrono::milliseconds idleTimeout{5000};
    std::chrono::milliseconds requestDeadline{15000};
    std::chrono::milliseconds lingerTime{1000};
};

// What a connection needs of its server; called on the I/O thread.
class HttpConnectionHost {
public:
    virtual ~HttpConnectionHost() = default;
    // Runs the handler off the I/O thread; `done` may be called from any thread.
    virtual void dispatch(HttpRequest request, const std::string& peer, std::function<void(HttpResponse)> done) = 0;
    // The connection has closed (once per connection).
    virtual void connectionClosed(const std::string& peer, bool admitted) = 0;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
public:
    HttpConnection(asio::ip::tcp::socket socket, std::string peer, HttpConnectionHost& host,
                   const HttpParserLimits& parserLimits, const HttpDeadlines& deadlines);

    // An admitted connection: reads requests until the client or a deadline ends it.
    void start();
    // A connection that is not admitted: the answer, then the connection closes.
    void refuse(HttpResponse answer);
    // The server stops: idle and reading connections close now, one being answered after the
    // answer has left.
    void shutDown();

private:
    enum class Phase { Idle, Reading, Handling, Writing, Lingering, Closed };

    void readMore();
    void onRead(const asio::error_code& error, size_t size);
    void consume(const char* data, size_t size);
    void dispatch();
    void answer(HttpResponse response, bool keepAlive, bool headOnly);
    void sendAnswer();
    void onWritten(const asio::error_code& error, bool keepAlive);
    void linger();
    void arm(std::chrono::milliseconds after);
    void onDeadline();
    void closeNow();

    asio::ip::tcp::socket socket_;
    asio::steady_timer timer_;
    std::string peer_;
    HttpConnectionHost& host_;
    HttpDeadlines deadlines_;
    HttpRequestParser parser_;
    std::array<char, 8192> buffer_{};
    std::string pending_;  // bytes after a complete request: the start of the next one
    std::string outgoing_;
    std::string continueLine_;
    Phase phase_ = Phase::Idle;
    uint64_t timerGeneration_ = 0;
    bool admitted_ = true;
    bool reading_ = false;
    bool writing_ = false;
    bool answerKeepAlive_ = false;
    bool continueSent_ = false;
    bool stopping_ = false;
};

}  // namespace server::web
