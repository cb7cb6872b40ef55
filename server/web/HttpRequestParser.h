#pragma once
// Reads HTTP/1.x requests from the bytes of a connection as they arrive, without I/O of its own.
// Everything about a request is bounded before it is stored: the request line and headers in
// bytes and count, the body (by Content-Length or chunked) in bytes. A request that breaks a rule
// fails with the status to answer; what a request could be read two ways (both a length and
// chunked, two different lengths, blanks before a header's colon) is refused, not guessed.
#include <cstddef>
#include <string>

#include "server/web/HttpRequest.h"

namespace server::web {

struct HttpParserLimits {
    size_t maxHeadBytes = 16 * 1024;  // request line, headers and trailers together
    size_t maxHeaderCount = 64;
    size_t maxBodyBytes = 1 << 20;
};

class HttpRequestParser {
public:
    explicit HttpRequestParser(HttpParserLimits limits = {}) : limits_(limits) {}

    // Reads bytes of the current request and returns how many it used: it stops at the end of
    // the request (what follows belongs to the next one) or at a failure.
    size_t feed(const char* data, size_t size);

    bool done() const { return state_ == State::Done; }
    bool failed() const { return state_ == State::Failed; }
    // Some byte of this request has been seen (blank lines before a request do not count).
    bool started() const { return started_; }
    // The request line and headers are read; the body may still follow.
    bool headComplete() const { return state_ != State::Head && state_ != State::Failed; }
    // The client waits for "100 Continue" before it sends the body.
    bool expectsContinue() const;

    // For a failed request: the status to answer (400, 413, 431, 501, 505) and why.
    int errorStatus() const { return errorStatus_; }
    const std::string& errorText() const { return errorText_; }

    HttpRequest& request() { return request_; }
    // Forgets the request (after it was answered) to read the next one.
    void reset();

private:
    enum class State { Head, Body, ChunkSize, ChunkData, ChunkDataEnd, Trailers, Done, Failed };

    size_t feedHead(const char* data, size_t size);
    // Body bytes of the length or the chunk still due; then the state after them.
    size_t feedBody(const char* data, size_t size, State afterwards);
    size_t feedChunkLine(const char* data, size_t size);
    size_t feedTrailers(const char* data, size_t size);
    bool parseHead();
    bool parseRequestLine(std::string_view line);
    bool parseHeaderLine(std::string_view line);
    bool chooseBodyFraming();
    bool fail(int status, std::string text);
    bool failTooLarge();
    // Appends to line_ up to a line feed; true when a whole line is there.
    bool takeLine(const char* data, size_t size, size_t& used, size_t limit);

    HttpParserLimits limits_;
    State state_ = State::Head;
    bool started_ = false;
    HttpRequest request_;
    std::string head_;        // request line and headers until the blank line
    size_t headScanned_ = 0;  // where the search for the blank line resumes
    std::string line_;        // a chunk-size line or a trailer line being read
    size_t headBytes_ = 0;    // head and trailer bytes, against maxHeadBytes
    size_t remaining_ = 0;    // body bytes still due (Content-Length or the current chunk)
    int errorStatus_ = 0;
    std::string errorText_;
};

}  // namespace server::web
