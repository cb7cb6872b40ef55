// The web service's request parser: what it reads from a request, the same whether the bytes
// come at once or one by one, and what it refuses with which status.
#include <gtest/gtest.h>

#include "server/web/HttpRequestParser.h"

using server::web::HttpParserLimits;
using server::web::HttpRequestParser;

namespace {

// Feeds the text in pieces of `step` bytes (0: all at once); the bytes used in all.
size_t feedInSteps(HttpRequestParser& parser, const std::string& text, size_t step) {
    size_t used = 0;
    // Stops as soon as the parser is done or has failed, even with text left over.
    while (used < text.size() && !parser.done() && !parser.failed()) {
        // The last piece may be shorter: ten bytes in steps of 7 go in as 7 and 3.
        size_t piece = step == 0 ? text.size() - used : std::min(step, text.size() - used);
        size_t taken = parser.feed(text.data() + used, piece);
        used += taken;
        // Taking less than it was given means that the parser has stopped, so the rest is not
        // offered again. The returned count then tells where it stopped.
        if (taken < piece) {
            break;
        }
    }
    return used;
}

}  // namespace

// Single bytes split every line end, number and escape between two calls, and steps of 7 cut at
// odd places, so the parser has to carry its state from call to call. All three ways must give the
// same request.
TEST(HttpRequestParser, ReadsRequestsTheSameAtOnceAndByteByByte) {
    struct Case {
        const char* name;
        std::string text;
        // The path comes out decoded, %2F becoming a slash, and without the scheme and host of an
        // absolute target. A chunked body is joined: 5 and 6 bytes make the 11 of "hello world",
        // with the chunk extension and the trailer left out.
        std::string method, path, body;
        // In order of appearance and decoded: + is a blank and %41 is A. A name without an equals
        // sign has an empty value.
        std::vector<std::pair<std::string, std::string>> query;
        // HTTP/1.1 keeps the connection unless Close is among the Connection values, in any letter
        // case; HTTP/1.0 closes it unless keep-alive is asked for.
        bool keepAlive;
    };
    const Case cases[] = {
        {"get with a query", "GET /soap?wsdl HTTP/1.1\r\nHost: x\r\n\r\n", "GET", "/soap", "", {{"wsdl", ""}}, true},
        {"post with a length", "POST /soap HTTP/1.1\r\nContent-Length: 5\r\n\r\nhello", "POST", "/soap", "hello", {}, true},
        {"chunked with an extension and a trailer",
         "POST /voice/ HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5;x=1\r\nhello\r\n6\r\n world\r\n0\r\nT: 1\r\n\r\n",
         "POST", "/voice/", "hello world", {}, true},
        {"line feeds only", "GET /head/0/42-96.jpg HTTP/1.0\nConnection: keep-alive\n\n", "GET", "/head/0/42-96.jpg", "",
         {}, true},
        {"blank lines before, HTTP/1.0", "\r\n\r\nGET / HTTP/1.0\r\n\r\n", "GET", "/", "", {}, false},
        {"asked to close", "GET / HTTP/1.1\r\nConnection: Keep-Alive, Close\r\n\r\n", "GET", "/", "", {}, false},
        {"decoded path and query", "GET /voice/a%2Fb?x=1+2&y=%41&flag HTTP/1.1\r\n\r\n", "GET", "/voice/a/b", "",
         {{"x", "1 2"}, {"y", "A"}, {"flag", ""}}, true},
        {"absolute form", "POST http://127.0.0.1:7610/pay?x=1 HTTP/1.1\r\nContent-Length: 0\r\n\r\n", "POST", "/pay", "",
         {{"x", "1"}}, true},
    };
    for (const Case& c : cases) {
        for (size_t step : {size_t{0}, size_t{1}, size_t{7}}) {
            SCOPED_TRACE(std::string(c.name) + " in steps of " + std::to_string(step));
            HttpRequestParser parser;
            // Every byte has to be used, including blank lines ahead of the request and trailers
            // after the last chunk.
            EXPECT_EQ(feedInSteps(parser, c.text, step), c.text.size());
            ASSERT_TRUE(parser.done()) << parser.errorText();
            EXPECT_EQ(parser.request().method, c.method);
            EXPECT_EQ(parser.request().path, c.path);
            EXPECT_EQ(parser.request().body, c.body);
            EXPECT_EQ(parser.request().query, c.query);
            EXPECT_EQ(parser.request().keepAlive(), c.keepAlive);
        }
    }
}

TEST(HttpRequestParser, StopsAtTheEndOfARequestSoThatTheNextOneFollows) {
    const std::string first = "POST /soap HTTP/1.1\r\nContent-Length: 3\r\nExpect: 100-continue\r\n\r\nabc";
    const std::string second = "GET /pay?wsdl HTTP/1.1\r\n\r\n";
    const std::string both = first + second;
    HttpRequestParser parser;
    // Both requests are offered in one call, but only the bytes of the first are taken. The caller
    // must offer the rest again after a reset.
    EXPECT_EQ(parser.feed(both.data(), both.size()), first.size());
    ASSERT_TRUE(parser.done());
    EXPECT_EQ(parser.request().body, "abc");
    // Found in lower case although it was sent as "Expect", since header names ignore case.
    EXPECT_EQ(*parser.request().header("expect"), "100-continue");
    parser.reset();
    EXPECT_FALSE(parser.started());
    EXPECT_EQ(parser.feed(both.data() + first.size(), second.size()), second.size());
    ASSERT_TRUE(parser.done());
    EXPECT_EQ(parser.request().path, "/pay");
    // The body of the request before must not linger after the reset.
    EXPECT_TRUE(parser.request().body.empty());

    // The client waits for "100 Continue" once the head is in and the body is not.
    HttpRequestParser waiting;
    // Holds back the three bytes of "abc", so the head is complete and the body is still owed.
    waiting.feed(first.data(), first.size() - 3);
    EXPECT_TRUE(waiting.headComplete());
    EXPECT_TRUE(waiting.expectsContinue());
    waiting.feed(first.data() + first.size() - 3, 3);
    EXPECT_TRUE(waiting.done());
    // With the body in, there is nothing left to tell the client to go on with.
    EXPECT_FALSE(waiting.expectsContinue());
}

TEST(HttpRequestParser, RefusesWhatBreaksARuleWithItsStatus) {
    // Limits this low let short texts reach them. The head limit of 256 is passed by a target of
    // 300 letters and also by a 300-byte trailer that never ends its line; five headers pass the
    // limit of four.
    HttpParserLimits small;
    small.maxHeadBytes = 256;
    small.maxHeaderCount = 4;
    // A Content-Length of 17 is refused on the number alone, before any body arrives. Chunks are
    // added up: the second size line brings 9 + 9 = 18, over 16, and is refused before its data.
    small.maxBodyBytes = 16;
    const std::string manyHeaders = "GET / HTTP/1.1\r\nA: 1\r\nB: 2\r\nC: 3\r\nD: 4\r\nE: 5\r\n\r\n";
    struct Case {
        const char* name;
        std::string text;
        int status;
    };
    // 400 is for broken syntax, 413 for too large a body, 431 for too large a head or trailer, 501
    // for an unsupported encoding and 505 for the version. Two lengths, or a length beside
    // chunked, are refused because readers could disagree on where the request ends. The case with
    // a zero byte gives its length, 27, since a plain literal would be cut at that byte. A
    // Content-Length too big for 64 bits gives 400, an oversized chunk 413.
    const Case cases[] = {
        {"no version", "GET /\r\n\r\n", 400},
        {"HTTP/2", "GET / HTTP/2.0\r\n\r\n", 505},
        {"not HTTP", "GET / FTP/1.1\r\n\r\n", 400},
        {"two blanks", "GET  / HTTP/1.1\r\n\r\n", 400},
        {"a control character in the target", "GET /a\x01 HTTP/1.1\r\n\r\n", 400},
        {"not a path", "GET soap HTTP/1.1\r\n\r\n", 400},
        {"a blank before the colon", "GET / HTTP/1.1\r\nHost : x\r\n\r\n", 400},
        {"a folded header", "GET / HTTP/1.1\r\nA: 1\r\n  2\r\n\r\n", 400},
        {"a carriage return inside a line", "GET / HTTP/1.1\r\nA: 1\r2\r\n\r\n", 400},
        {"a control character in a value", std::string("GET / HTTP/1.1\r\nA: 1\x00 2\r\n\r\n", 27), 400},
        {"too many headers", manyHeaders, 431},
        {"too long a head", "GET /" + std::string(300, 'a') + " HTTP/1.1\r\n\r\n", 431},
        {"length and chunked", "POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", 400},
        {"two lengths", "POST / HTTP/1.1\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\n", 400},
        {"a signed length", "POST / HTTP/1.1\r\nContent-Length: +3\r\n\r\nabc", 400},
        {"an encoding other than chunked", "POST / HTTP/1.1\r\nTransfer-Encoding: gzip, chunked\r\n\r\n", 501},
        {"a length over the limit", "POST / HTTP/1.1\r\nContent-Length: 17\r\n\r\n", 413},
        {"a huge length", "POST / HTTP/1.1\r\nContent-Length: 99999999999999999999\r\n\r\n", 400},
        {"chunks over the limit", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n9\r\n123456789\r\n9\r\n", 413},
        {"a huge chunk", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nffffffffffffffffff\r\n", 413},
        {"a chunk size that is no number", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\nxyz\r\n", 400},
        {"a chunk longer than its size", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n1\r\nab\r\n", 400},
        {"endless trailers", "POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n" + std::string(300, 't'), 431},
    };
    for (const Case& c : cases) {
        // The status must not depend on how the bytes arrive.
        for (size_t step : {size_t{0}, size_t{1}}) {
            SCOPED_TRACE(std::string(c.name) + " in steps of " + std::to_string(step));
            HttpRequestParser parser(small);
            // The count is not checked, as a refused request may leave bytes unread.
            feedInSteps(parser, c.text, step);
            EXPECT_TRUE(parser.failed());
            EXPECT_EQ(parser.errorStatus(), c.status) << parser.errorText();
            EXPECT_FALSE(parser.errorText().empty());
        }
    }
}
