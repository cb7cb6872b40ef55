// The web service's HTTP server seen from raw sockets: deadlines, the per-peer cap, keep-alive
// with pipelined requests, HEAD, and "Expect: 100-continue".
#include <gtest/gtest.h>

#include "tests/server/RawPeer.h"
#include "tests/server/WebTestSupport.h"

using rawpeer::RawConnection;

namespace {

// Short limits so that the tests needn't wait long. The idle timeout of 300 ms is below the
// request deadline of 500 ms, which lets a test tell the two apart.
server::web::WebSettings quickSettings(const std::filesystem::path& dir) {
    server::web::WebSettings settings = webtest::testSettings(dir);
    settings.idleTimeout = std::chrono::milliseconds(300);
    settings.requestDeadline = std::chrono::milliseconds(500);
    settings.connections.perPeer = 3;
    return settings;
}

// The exact Content-Length marks where the body ends, so another request can follow on the same
// connection.
std::string soapPost(const std::string& envelope) {
    return "POST /soap HTTP/1.1\r\nHost: x\r\nContent-Type: text/xml; charset=utf-8\r\nContent-Length: " +
           std::to_string(envelope.size()) + "\r\n\r\n" + envelope;
}

}  // namespace

// Two limits are at work. A connection that sends nothing is dropped silently, while one that has
// begun a request is told 408 before it closes.
TEST(WebHttp, ASlowRequestGets408AtItsDeadlineAndAnIdleConnectionCloses) {
    testsupport::TempDir data;
    webtest::WebStack stack(quickSettings(data.path()));
    const auto started = rawpeer::Clock::now();
    RawConnection idle(stack.web->port());
    RawConnection slow(stack.web->port());
    ASSERT_TRUE(idle.connected() && slow.connected());
    // Promises 10 bytes and sends 2, so the request never becomes whole.
    ASSERT_TRUE(slow.send("POST /soap HTTP/1.1\r\nContent-Length: 10\r\n\r\nab"));
    EXPECT_EQ(slow.readResponse(5000), 408);
    EXPECT_TRUE(slow.readUntilClosed(3000));
    EXPECT_TRUE(idle.readUntilClosed(3000));
    EXPECT_EQ(idle.received(), "") << "an idle connection is closed without an answer";
    // The clock was started before the connections were made, so the 500 ms deadline must show in
    // full; 50 ms are left as slack.
    EXPECT_GE(rawpeer::Clock::now() - started, std::chrono::milliseconds(450));

    // A request that keeps sending still has to be whole within the deadline.
    RawConnection trickling(stack.web->port());
    // No blank line follows, so the headers stay open.
    ASSERT_TRUE(trickling.send("GET /soap?wsdl HTTP/1.1\r\n"));
    const auto trickleStart = rawpeer::Clock::now();
    // A byte goes out about every 25 ms, far more often than the idle timeout of 300 ms, so only
    // the deadline can end this. The 40 turns make about 1000 ms, twice the deadline.
    for (int i = 0; i < 40 && trickling.received().empty(); ++i) {
        trickling.send("X");
        trickling.readResponse(25);
    }
    EXPECT_EQ(trickling.readResponse(3000), 408);
    EXPECT_LT(rawpeer::Clock::now() - trickleStart, std::chrono::milliseconds(3000));
    EXPECT_EQ(stack.callJson("GetBindMode", {}).retcode(), 1);
}

TEST(WebHttp, OverThePerPeerCapAConnectionGets503WhileOtherPeersAreServed) {
    testsupport::TempDir data;
    server::web::WebSettings settings = quickSettings(data.path());
    // The held connections send nothing. With the 300 ms of quickSettings they would close and
    // free their places before the fourth one came.
    settings.idleTimeout = std::chrono::milliseconds(10000);
    webtest::WebStack stack(settings);
    std::vector<RawConnection> held;
    for (int i = 0; i < 3; ++i) {
        // Binding to another loopback address makes these connections a peer of their own.
        held.emplace_back(stack.web->port(), "127.0.0.5");
        ASSERT_TRUE(held.back().connected());
    }
    // A connect can succeed before the server has accepted the connection, so the test waits until
    // the server itself counts all three.
    ASSERT_TRUE(webtest::eventually([&] { return stack.web->openConnections() >= 3; }));
    RawConnection fourth(stack.web->port(), "127.0.0.5");
    ASSERT_TRUE(fourth.connected());
    // The refusal comes without any request having been sent.
    EXPECT_EQ(fourth.readResponse(3000), 503);
    EXPECT_NE(fourth.received().find("Retry-After: 1\r\n"), std::string::npos);
    EXPECT_TRUE(fourth.readUntilClosed(3000));

    EXPECT_EQ(stack.callJson("GetBindMode", {}).retcode(), 1) << "127.0.0.1 is another peer";
    // One of the three goes: the peer may connect again.
    held.front().close();
    ASSERT_TRUE(webtest::eventually([&] { return stack.web->openConnections() <= 3; }));
    RawConnection again(stack.web->port(), "127.0.0.5");
    ASSERT_TRUE(again.send("GET /soap?wsdl HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(again.readResponse(3000), 200);
}

TEST(WebHttp, PipelinedRequestsAreAnsweredInOrderAndHeadHasNoBody) {
    webtest::WebStack stack;
    RawConnection client(stack.web->port());
    // All three requests go out in one write, so the server must find the end of each by itself
    // and answer in turn: 200, 404, then the HEAD.
    ASSERT_TRUE(client.send(soapPost(webtest::envelope("GetBindMode", {})) + "GET /nowhere HTTP/1.1\r\n\r\n" +
                            "HEAD /soap?wsdl HTTP/1.1\r\n\r\n"));
    EXPECT_EQ(client.readResponse(3000), 200);
    // Takes the first answer out of the buffer, so that the next read sees the one after it.
    std::string first = client.takeResponse();
    EXPECT_NE(first.find("Connection: keep-alive"), std::string::npos);
    EXPECT_TRUE(webtest::resultText(first.substr(first.find("\r\n\r\n") + 4)));
    EXPECT_EQ(client.readResponse(3000), 404);
    client.takeResponse();
    // The head of the WSDL answer: its length, and no body after it.
    client.readUntilClosed(500);
    std::string head = client.take();
    ASSERT_EQ(head.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << head;
    EXPECT_NE(head.find("Content-Length: "), std::string::npos);
    // The answer ends right after the blank line, so no body came although a Content-Length was
    // given.
    EXPECT_EQ(head.size(), head.find("\r\n\r\n") + 4);

    RawConnection closing(stack.web->port());
    // HTTP/1.0 closes after the answer unless keep-alive is asked for, the opposite of 1.1.
    ASSERT_TRUE(closing.send("GET /soap?wsdl HTTP/1.0\r\n\r\n"));
    EXPECT_EQ(closing.readResponse(3000), 200);
    EXPECT_NE(closing.received().find("Connection: close"), std::string::npos);
    EXPECT_TRUE(closing.readUntilClosed(3000)) << "HTTP/1.0 without keep-alive";
}

TEST(WebHttp, AClientThatExpectsContinueGetsItBeforeItSendsTheBody) {
    webtest::WebStack stack;
    const std::string body = webtest::envelope("GetBindMode", {});
    RawConnection client(stack.web->port());
    ASSERT_TRUE(client.send("POST /soap HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: " +
                            std::to_string(body.size()) + "\r\n\r\n"));
    // No close is expected here; the call just gathers what arrives within 300 ms. The exact
    // comparison below then shows that nothing but the interim answer came before the body.
    client.readUntilClosed(300);
    EXPECT_EQ(client.take(), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(client.send(body));
    EXPECT_EQ(client.readResponse(3000), 200);

    // Too large is said at once: no "Continue" first, and the connection closes after it.
    RawConnection large(stack.web->port());
    // 2000000 bytes is over the body limit of 1048576. None of them is sent, so the 413 has to be
    // decided from the headers alone.
    ASSERT_TRUE(large.send("POST /soap HTTP/1.1\r\nExpect: 100-continue\r\nContent-Length: 2000000\r\n\r\n"));
    EXPECT_EQ(large.readResponse(3000), 413);
    EXPECT_TRUE(large.readUntilClosed(3000));
}
