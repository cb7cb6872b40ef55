/*
 * Runs one connection as a state machine over phase_: bytes read go through the parser, a complete
 * request goes to the host, and the answer returns by a post to the socket's executor, where it is
 * written. The connection then either goes back to Idle for the next request or drains and closes.
 * One timer serves the waiting phases, and each callback holds a shared pointer to the connection,
 * so the object must be owned by one before start() or refuse() is called.
 */
#include "server/web/HttpConnection.h"

#include <asio/post.hpp>
#include <asio/write.hpp>

namespace server::web {

namespace {

const char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace

HttpConnection::HttpConnection(asio::ip::tcp::socket socket, std::string peer, HttpConnectionHost& host,
                               const HttpParserLimits& parserLimits, const HttpDeadlines& deadlines)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      peer_(std::move(peer)),
      host_(host),
      deadlines_(deadlines),
      parser_(parserLimits) {}

void HttpConnection::start() {
    asio::error_code ignored;
    socket_.set_option(asio::ip::tcp::no_delay(true), ignored);
    phase_ = Phase::Idle;
    arm(deadlines_.idleTimeout);
    readMore();
}

// No read is started before the answer has left. The cleared flag travels to connectionClosed(),
// so the host can tell this connection from an admitted one.
void HttpConnection::refuse(HttpResponse response) {
    admitted_ = false;
    response.close = true;
    answer(std::move(response), false, false);
}

// In Handling nothing is cut off: the flag makes answer() drop keep-alive and linger() close
// without a drain.
void HttpConnection::shutDown() {
    stopping_ = true;
    if (phase_ == Phase::Idle || phase_ == Phase::Reading || phase_ == Phase::Lingering) {
        closeNow();
    }
}

// At most one read is outstanding, because every read fills the same buffer_.
void HttpConnection::readMore() {
    if (reading_ || phase_ == Phase::Closed) {
        return;
    }
    reading_ = true;
    auto self = shared_from_this();
    socket_.async_read_some(asio::buffer(buffer_), [self](const asio::error_code& error, size_t size) {
        self->reading_ = false;
        self->onRead(error, size);
    });
}

void HttpConnection::onRead(const asio::error_code& error, size_t size) {
    if (phase_ == Phase::Closed) {
        return;
    }
    if (error) {
        closeNow();
        return;
    }
    if (phase_ == Phase::Lingering) {
        readMore();  // what the client still sends after a closing answer is dropped
        return;
    }
    consume(buffer_.data(), size);
}

void HttpConnection::consume(const char* data, size_t size) {
    const size_t used = parser_.feed(data, size);
    // Entered once per request, so later bytes do not extend the deadline: a client sending one
    // byte at a time still has to finish in time.
    if (parser_.started() && phase_ == Phase::Idle) {
        phase_ = Phase::Reading;
        arm(deadlines_.requestDeadline);
    }
    if (parser_.failed()) {
        HttpResponse refusal = HttpResponse::text(parser_.errorStatus(), parser_.errorText() + "\n");
        answer(std::move(refusal), false, false);
        return;
    }
    if (parser_.done()) {
        // If 100 bytes came and the request ended at 60, the other 40 wait here. No read starts
        // until the answer has left, so requests sent back to back are answered in order.
        pending_.assign(data + used, size - used);
        dispatch();
        return;
    }
    // Sent once per request, and only while no other write is running, since two writes at once
    // could mix their bytes.
    if (parser_.expectsContinue() && !continueSent_ && !writing_) {
        continueSent_ = true;
        writing_ = true;
        continueLine_ = kContinue;
        auto self = shared_from_this();
        asio::async_write(socket_, asio::buffer(continueLine_), [self](const asio::error_code& error, size_t) {
            self->writing_ = false;
            if (error) {
                self->closeNow();
            } else if (self->phase_ == Phase::Writing) {
                self->sendAnswer();
            }
        });
    }
    readMore();
}

void HttpConnection::dispatch() {
    phase_ = Phase::Handling;
    // Cancelling does not stop an expiry that is already queued; the new generation makes arm()'s
    // callback ignore it. The handler therefore runs without a deadline here.
    ++timerGeneration_;
    timer_.cancel();
    // Both values are read before the request is moved out of the parser below.
    const bool keepAlive = parser_.request().keepAlive();
    const bool headOnly = parser_.request().method == "HEAD";
    auto self = shared_from_this();
    auto executor = socket_.get_executor();
    host_.dispatch(std::move(parser_.request()), peer_,
                   [self, executor, keepAlive, headOnly](HttpResponse response) {
                       asio::post(executor, [self, keepAlive, headOnly, response = std::move(response)]() mutable {
                           self->answer(std::move(response), keepAlive, headOnly);
                       });
                   });
}

void HttpConnection::answer(HttpResponse response, bool keepAlive, bool headOnly) {
    if (phase_ == Phase::Closed) {
        return;
    }
    keepAlive = keepAlive && !response.close && !stopping_;
    phase_ = Phase::Writing;
    arm(deadlines_.requestDeadline);
    outgoing_ = serialiseResponse(response, keepAlive, headOnly);
    answerKeepAlive_ = keepAlive;
    if (!writing_) {
        sendAnswer();
    }
    // Otherwise a "100 Continue" is still leaving; its completion sends the answer.
}

void HttpConnection::sendAnswer() {
    writing_ = true;
    auto self = shared_from_this();
    asio::async_write(socket_, asio::buffer(outgoing_), [self](const asio::error_code& error, size_t) {
        self->writing_ = false;
        self->onWritten(error, self->answerKeepAlive_);
    });
}

void HttpConnection::onWritten(const asio::error_code& error, bool keepAlive) {
    if (phase_ == Phase::Closed) {
        return;
    }
    if (error) {
        closeNow();
        return;
    }
    if (!keepAlive) {
        linger();
        return;
    }
    parser_.reset();
    continueSent_ = false;
    phase_ = Phase::Idle;
    arm(deadlines_.idleTimeout);
    if (!pending_.empty()) {
        // consume() may assign to pending_ from the bytes it is given, so they must not lie in
        // pending_ itself.
        std::string next;
        next.swap(pending_);
        consume(next.data(), next.size());
        return;
    }
    readMore();
}

void HttpConnection::linger() {
    if (stopping_) {
        closeNow();
        return;
    }
    phase_ = Phase::Lingering;
    asio::error_code ignored;
    // Only the sending side ends here. Closing with unread input can make TCP reset the connection
    // and lose the answer.
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    arm(deadlines_.lingerTime);
    readMore();
}

void HttpConnection::arm(std::chrono::milliseconds after) {
    const uint64_t generation = ++timerGeneration_;
    timer_.expires_after(after);
    auto self = shared_from_this();
    timer_.async_wait([self, generation](const asio::error_code& error) {
        if (!error && generation == self->timerGeneration_) {
            self->onDeadline();
        }
    });
}

void HttpConnection::onDeadline() {
    // With "100 Continue" still leaving, a 408 cannot be written, so the connection just closes.
    if (phase_ == Phase::Reading && !writing_) {
        answer(HttpResponse::text(408, "the request took longer than " +
                                           std::to_string(deadlines_.requestDeadline.count()) + " ms\n"),
               false, false);
        return;
    }
    if (phase_ != Phase::Handling) {
        closeNow();
    }
}

void HttpConnection::closeNow() {
    if (phase_ == Phase::Closed) {
        return;
    }
    // Set first, so that aborted callbacks and a late handler's answer find Closed and do nothing.
    // The host is told synchronously, even from inside shutDown().
    phase_ = Phase::Closed;
    ++timerGeneration_;
    timer_.cancel();
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
    host_.connectionClosed(peer_, admitted_);
}

}  // namespace server::web
