/*
 * Tests the HTTP client against a loopback server, and once against a bare socket. A request made
 * by makeRequest is sent, its result is posted to the main-thread queue, and the callback fills an
 * Outcome when a test drains that queue. Callbacks therefore run only while something drains,
 * which is why the tests poll with drainUntil, or use waitForPosted to see a result arrive without
 * running it. An Outcome is captured by pointer and must stay alive until its callback has run or
 * the client is gone.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include "engine/core/MainThreadQueue.h"
#include "engine/system/HttpClient.h"
#include "tests/engine/HttpLoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::MainThreadQueue;
using engine::RefPtr;

// What a callback saw, with a call counter to catch both missing and repeated callbacks. The
// status starts at -1 because a failed transfer reports 0, so the two can be told apart.
struct Outcome {
    int calls = 0;
    bool succeeded = false;
    long status = -1;
    std::string body;
    std::string error;
    std::string tag;
    // Kept for comparing identity with the request that was sent; it holds no reference.
    HttpRequest* request = nullptr;
    std::thread::id thread;
};

// Drains the main-thread queue on the calling thread until `done` holds (bounded).
template <typename Done>
bool drainUntil(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // The order matters: the condition is checked after a drain and before the deadline, so a
        // result posted just in time still counts.
        MainThreadQueue::instance().drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Polls the queue's length without draining it, so the completion stays in the queue and its
// callback has not run when this returns true.
bool waitForPosted(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (MainThreadQueue::instance().pending() == 0) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

RefPtr<HttpRequest> makeRequest(HttpRequest::Type type, const std::string& url,
                                Outcome* outcome) {
    auto request = engine::makeRef<HttpRequest>();
    request->setRequestType(type);
    request->setUrl(url);
    request->setResponseCallback([outcome](HttpClient*, HttpResponse* response) {
        ++outcome->calls;
        outcome->succeeded = response->isSucceed();
        outcome->status = response->getResponseCode();
        const auto* data = response->getResponseData();
        // The body and the error text are copied out as strings, so a test can look at them after
        // the callback has returned.
        outcome->body.assign(data->begin(), data->end());
        outcome->error = response->getErrorBuffer();
        outcome->tag = response->getHttpRequest()->getTag();
        outcome->request = response->getHttpRequest();
        outcome->thread = std::this_thread::get_id();
    });
    return request;
}

// A port on which nothing listens: bound once to learn a free number, then closed.
int closedLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialisation leaves the port at 0, which asks the system to pick a free one.
    // getsockname then overwrites the address with the chosen port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The queue is shared by the whole process, so completions left by an earlier test are run
        // off before this one counts its own.
        MainThreadQueue::instance().drain();
        // Answers with method, probe header and body joined by bars, such as "GET|one|" for a GET
        // with "X-Probe: one" and no body. A test can check from the answer alone what the server
        // understood.
        auto echo = [this](const httplib::Request& request, httplib::Response& response) {
            server_.record(request);
            response.set_content(request.method + "|" + request.get_header_value("X-Probe") + "|" +
                                     request.body,
                                 "text/plain");
        };
        server_.server().Get("/echo", echo);
        server_.server().Post("/echo", echo);
        server_.server().Get(R"(/status/(\d+))", [](const httplib::Request& request,
                                                     httplib::Response& response) {
            response.status = std::stoi(request.matches[1]);
            // A 204 carries no body; one sent anyway would corrupt the kept-alive connection.
            if (response.status != 204) {
                response.set_content("page " + std::string(request.matches[1]), "text/plain");
            }
        });
        server_.server().Get(R"(/bytes/(\d+))", [](const httplib::Request& request,
                                                    httplib::Response& response) {
            response.set_content(std::string(std::stoul(request.matches[1]), 'b'),
                                 "application/octet-stream");
        });
        // The request is recorded before the handler blocks, so waitForRequests can count requests
        // that are still held at the gate.
        server_.server().Get("/slow", [this](const httplib::Request& request, httplib::Response& response) {
            server_.record(request);
            server_.waitAtGate();
            response.set_content("late", "text/plain");
        });
    }

    httptest::LoopbackServer server_;
};

TEST_F(HttpClientTest, RequestsArriveAsSentAndAnswersComeBack) {
    // The length is given because the text holds a nul: 4 bytes "soap", the nul, 5 bytes "body ",
    // 3 bytes of UTF-8 and the line end make 15.
    const std::string binaryBody("soap\0body \xe4\xb8\xad\r\n", 15);
    struct Case {
        const char* name;
        HttpRequest::Type type;
        std::string body;
        std::vector<std::string> headers;
        const char* method;
    };
    // The probe header comes last in each list, since the expected value is taken from
    // headers.back().
    const Case cases[] = {
        {"plain GET", HttpRequest::Type::GET, "", {"X-Probe: one"}, "GET"},
        {"POST with body and headers", HttpRequest::Type::POST, binaryBody,
         {"Content-Type: text/xml; charset=utf-8", "SOAPAction: urn:test/Method", "X-Probe: two"},
         "POST"},
        {"POST without a body", HttpRequest::Type::POST, "", {"X-Probe: empty"}, "POST"},
    };
    // One client serves the three cases in turn, so requests made after the first also cover its
    // reuse.
    HttpClient client;
    size_t expectedRequests = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        auto request = makeRequest(c.type, server_.url("/echo"), &outcome);
        request->setHeaders(c.headers);
        request->setRequestData(c.body.data(), c.body.size());
        request->setTag(std::string("tag-") + c.name);
        client.send(request.get());
        ASSERT_TRUE(drainUntil([&] { return outcome.calls > 0; }));

        EXPECT_EQ(outcome.calls, 1);
        EXPECT_TRUE(outcome.succeeded);
        EXPECT_EQ(outcome.status, 200);
        EXPECT_EQ(outcome.tag, std::string("tag-") + c.name);
        EXPECT_EQ(outcome.request, request.get());
        std::string probe = c.headers.back().substr(std::string("X-Probe: ").size());
        EXPECT_EQ(outcome.body, std::string(c.method) + "|" + probe + "|" + c.body);

        auto received = server_.received();
        // The server keeps its records across the cases, so the total must grow by exactly one per
        // case; a request sent twice would be noticed here.
        ASSERT_EQ(received.size(), ++expectedRequests);
        const auto& arrived = received.back();
        EXPECT_EQ(arrived.method, c.method);
        EXPECT_EQ(arrived.body, c.body);
        for (const auto& line : c.headers) {
            auto colon = line.find(':');
            auto found = arrived.headers.find(line.substr(0, colon));
            ASSERT_NE(found, arrived.headers.end()) << line;
            // Skips the colon and the one space behind it, so the value is compared without its
            // separator.
            EXPECT_EQ(found->second, line.substr(colon + 2));
        }
    }
    EXPECT_EQ(client.pendingCount(), 0u);
}

// cpp-httplib ignores the body of a GET, so a bare socket reads what really went over the wire.
std::string captureOneRequest(int listener) {
    int connection = ::accept(listener, nullptr, nullptr);
    if (connection < 0) return "";
    std::string raw;
    char buffer[4096];
    // Until the header block is complete the target size is unknown, and npos keeps the loop
    // reading.
    size_t expected = std::string::npos;
    while (raw.size() < expected) {
        ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        raw.append(buffer, static_cast<size_t>(n));
        size_t headerEnd = raw.find("\r\n\r\n");
        size_t length = raw.find("Content-Length: ");
        if (headerEnd != std::string::npos && expected == std::string::npos) {
            // The number starts 16 characters after the start of "Content-Length: ", and stoul
            // stops at the line end. For a 7-byte body the total becomes the header length, plus 4
            // for the blank line, plus 7. Without the header the request counts as having no body.
            size_t body = length == std::string::npos ? 0 : std::stoul(raw.substr(length + 16));
            expected = headerEnd + 4 + body;
        }
    }
    // The length of 2 matches "ok", and the send leaves out the literal's closing nul, which would
    // otherwise follow the body as a stray byte.
    const char reply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    ::send(connection, reply, sizeof reply - 1, 0);
    ::close(connection);
    return raw;
}

TEST_F(HttpClientTest, GetMayCarryABody) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The socket listens before the peer thread and the client start, so the connection is
    // accepted by the system even if accept() has not been reached yet.
    ASSERT_EQ(::listen(listener, 1), 0);
    socklen_t length = sizeof address;
    ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    std::string raw;
    std::thread peer([&] { raw = captureOneRequest(listener); });

    HttpClient client;
    Outcome outcome;
    auto request = makeRequest(HttpRequest::Type::GET,
                               "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/raw",
                               &outcome);
    request->setRequestData("query=1", 7);
    client.send(request.get());
    // The result is stored and asserted later, because a failing ASSERT returns at once and
    // destroying a thread that was not joined ends the process. The join also makes raw readable
    // here, since the peer thread writes it.
    bool done = drainUntil([&] { return outcome.calls > 0; });
    peer.join();
    ::close(listener);
    ASSERT_TRUE(done);
    EXPECT_TRUE(outcome.succeeded) << outcome.error;
    EXPECT_EQ(outcome.body, "ok");
    EXPECT_EQ(raw.compare(0, 16, "GET /raw HTTP/1."), 0) << raw;
    EXPECT_NE(raw.find("Content-Length: 7\r\n"), std::string::npos) << raw;
    // The last 9 characters are the end of the blank line, 2 characters, and the 7 of the body.
    EXPECT_EQ(raw.substr(raw.size() - 9), "\r\nquery=1") << raw;
}

TEST_F(HttpClientTest, StatusCodesDecideSuccess) {
    struct Case {
        int status;
        bool succeeded;
    };
    // Success means a status in the 200 range here; the 301 comes back as a failure with its own
    // status and page. Unlike a failed connection, an error status still delivers the body.
    const Case cases[] = {{200, true}, {204, true}, {301, false}, {404, false}, {500, false}};
    HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Outcome outcome;
        auto request =
            makeRequest(HttpRequest::Type::GET, server_.url("/status/" + std::to_string(c.status)), &outcome);
        client.send(request.get());
        ASSERT_TRUE(drainUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.status, c.status);
        EXPECT_EQ(outcome.succeeded, c.succeeded);
        EXPECT_EQ(outcome.error.empty(), c.succeeded);
        if (c.status != 204) {
            EXPECT_EQ(outcome.body, "page " + std::to_string(c.status));
        }
    }
}

TEST_F(HttpClientTest, UnreachableOrRefusedTargetsFailExactlyOnce) {
    const std::string cases[] = {
        "http://127.0.0.1:" + std::to_string(closedLoopbackPort()) + "/refused",
        "file:///etc/hostname",  // only http and https may be fetched
        "not a url at all",
        // No scheme: never guessed into a host name (an empty base once made "0/x" go to 0.0.0.0).
        "127.0.0.1:" + std::to_string(server_.port()) + "/echo",
    };
    HttpClient client;
    for (const auto& url : cases) {
        SCOPED_TRACE(url);
        Outcome outcome;
        auto request = makeRequest(HttpRequest::Type::GET, url, &outcome);
        client.send(request.get());
        ASSERT_TRUE(drainUntil([&] { return outcome.calls > 0; }));
        EXPECT_FALSE(outcome.succeeded);
        // No HTTP answer was received, so there is no status to report and the error text has to
        // explain the failure.
        EXPECT_EQ(outcome.status, 0);
        EXPECT_FALSE(outcome.error.empty());
        // Nothing else is on its way for this request.
        EXPECT_EQ(client.pendingCount(), 0u);
        // One more drain would run a second completion if one had been posted for the same
        // request.
        MainThreadQueue::instance().drain();
        EXPECT_EQ(outcome.calls, 1);
    }
}

TEST_F(HttpClientTest, SlowServerRunsIntoTheTransferTimeout) {
    struct Case {
        const char* name;
        int clientSeconds;
        std::chrono::milliseconds own;
    };
    // In the first case the request's 200 ms must win over the client's 30 s, which would outlast
    // the 10 s limit of drainUntil. In the second, 0 means no limit of its own, so the client's 1
    // s applies.
    const Case cases[] = {
        {"the request's own limit", 30, std::chrono::milliseconds(200)},
        {"the client's default", 1, std::chrono::milliseconds(0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client;
        client.setTimeoutForRead(c.clientSeconds);
        Outcome outcome;
        auto request = makeRequest(HttpRequest::Type::GET, server_.url("/slow"), &outcome);
        request->setTransferTimeout(c.own);
        client.send(request.get());
        ASSERT_TRUE(drainUntil([&] { return outcome.calls > 0; }));
        EXPECT_FALSE(outcome.succeeded);
        EXPECT_NE(outcome.error.find("timed out"), std::string::npos) << outcome.error;
    }
    // Opened after both cases, because the gate stays open and /slow would then answer at once
    // instead of timing out.
    server_.openGate();
}

TEST_F(HttpClientTest, ResponseBodiesAreCapped) {
    struct Case {
        size_t size;
        bool succeeded;
    };
    // The limit is inclusive: 1024 bytes pass and 1025 fail.
    const Case cases[] = {{1024, true}, {1025, false}, {64 * 1024, false}};
    HttpClient client;
    client.setMaxResponseBytes(1024);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        Outcome outcome;
        auto request =
            makeRequest(HttpRequest::Type::GET, server_.url("/bytes/" + std::to_string(c.size)), &outcome);
        client.send(request.get());
        ASSERT_TRUE(drainUntil([&] { return outcome.calls > 0; }));
        EXPECT_EQ(outcome.succeeded, c.succeeded) << outcome.error;
        // An oversized answer is dropped whole; the callback gets an empty body, not the first
        // 1024 bytes.
        EXPECT_EQ(outcome.body.size(), c.succeeded ? c.size : 0u);
        if (!c.succeeded) {
            EXPECT_NE(outcome.error.find("larger than 1024"), std::string::npos);
        }
    }
}

TEST_F(HttpClientTest, CompletionRunsOnlyWhenTheQueueIsDrainedAndOnTheDrainingThread) {
    HttpClient client;
    Outcome outcome;
    auto request = makeRequest(HttpRequest::Type::GET, server_.url("/echo"), &outcome);
    client.send(request.get());
    ASSERT_TRUE(waitForPosted());
    // The result is already in the queue, yet the callback must not have run, as nothing has
    // drained since the send.
    EXPECT_EQ(outcome.calls, 0);

    std::thread::id drainer;
    // Draining on a helper thread proves that the callback follows the drainer and is not bound to
    // the test's thread. The join comes before the checks because that thread writes both outcome
    // and drainer.
    std::thread([&] {
        drainer = std::this_thread::get_id();
        MainThreadQueue::instance().drain();
    }).join();
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.thread, drainer);
}

TEST_F(HttpClientTest, OverlappingRequestsEachReachTheirOwnCallback) {
    HttpClient client;
    constexpr int kRequests = 12;  // more than run at once, so some wait in the queue
    // Sized in advance, since the callbacks keep pointers to the elements and a growing vector
    // would move them.
    std::vector<Outcome> outcomes(kRequests);
    for (int i = 0; i < kRequests; ++i) {
        // The local reference ends with each round of the loop, while the request may still be
        // waiting, so the client has to hold its own.
        auto request = makeRequest(HttpRequest::Type::POST, server_.url("/echo"), &outcomes[i]);
        std::string body = "request " + std::to_string(i);
        request->setRequestData(body.data(), body.size());
        client.send(request.get());
    }
    ASSERT_TRUE(drainUntil([&] {
        for (const auto& o : outcomes) if (o.calls == 0) return false;
        return true;
    }));
    for (int i = 0; i < kRequests; ++i) {
        EXPECT_EQ(outcomes[i].calls, 1);
        // The middle field is empty because no probe header was sent. The number in the body ties
        // each answer to its slot, so swapped callbacks would be seen.
        EXPECT_EQ(outcomes[i].body, "POST||request " + std::to_string(i));
    }
}

// Counts how many requests are still alive, to see that a destroyed client lets go of them.
struct TrackedRequest : HttpRequest {
    explicit TrackedRequest(std::atomic<int>* alive) : alive_(alive) { ++*alive_; }
    ~TrackedRequest() override { --*alive_; }
    std::atomic<int>* alive_;
};

TEST_F(HttpClientTest, DestroyedClientCallsNothingBackAndReleasesItsRequests) {
    std::atomic<int> alive{0};
    int calls = 0;
    auto client = std::make_unique<HttpClient>();
    auto sendTracked = [&](const std::string& path) {
        // Starts with the creation reference, which is released right after the send. From then on
        // the count of living requests shows what the client and its queued completions still
        // hold.
        auto* request = new TrackedRequest(&alive);
        request->setUrl(server_.url(path));
        request->setResponseCallback([&calls](HttpClient*, HttpResponse*) { ++calls; });
        client->send(request);
        request->release();
    };
    // One answer already waiting in the main-thread queue, two transfers held by the server, and
    // more than the worker runs at once so that some are still queued.
    sendTracked("/echo");
    // Waiting here makes sure the /echo answer sits undrained in the queue before the slow
    // requests start.
    ASSERT_TRUE(waitForPosted());
    for (int i = 0; i < 10; ++i) sendTracked("/slow");
    // The /echo request was recorded too, so three arrivals mean that two slow ones have reached
    // the gate.
    ASSERT_TRUE(server_.waitForRequests(3));
    // One /echo and ten /slow requests; the finished one is still alive because its completion has
    // not been drained.
    EXPECT_EQ(alive.load(), 11);

    // The gate is still closed, so destruction must abandon the held transfers, the waiting
    // requests and the posted answer, and let go of the 11 requests before it returns.
    client.reset();
    EXPECT_EQ(alive.load(), 0);
    // Runs whatever the dead client left in the queue; the answer posted earlier must not reach
    // its callback.
    MainThreadQueue::instance().drain();
    EXPECT_EQ(calls, 0);
    server_.openGate();
}

}  // namespace
