// The client socket against loopback listeners started here: connecting, the failure reports,
// the reading loop in both directions, and how it ends.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "net/BSDSocket.h"
#include "net/SocketData.h"
#include "tests/net/LoopbackPeer.h"

namespace {

using nettest::LoopbackListener;
using nettest::LoopbackPeer;
using nettest::waitUntil;

// Plays the socket's owner for the tests: chunks queued here are given out one per poll, and
// incoming bytes are kept for comparison. The test thread and the reading loop both use it, so the
// mutex guards the two containers and the counters are atomic.
class RecordingDelegate : public net::BSDSocketDelegate {
public:
    // Releases just the chunks still in the deque. One given out by getSocketSendData has already
    // been popped, so its reference is the taker's to release.
    ~RecordingDelegate() override {
        for (auto* chunk : outgoing_) chunk->release();
    }
    void socketClientDisconnectWithError() override { ++drops; }
    void SocketConnectError() override { ++connectErrors; }
    net::SocketData* getSocketSendData() override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Counted even when the queue is empty: loopIsWaiting and the stall check tell a resting
        // loop from a busy one by this number alone.
        ++sendPolls;
        if (outgoing_.empty()) return nullptr;
        auto* chunk = outgoing_.front();
        outgoing_.pop_front();
        return chunk;
    }
    void socketDidReadData(const uint8_t* data, size_t length) override {
        std::lock_guard<std::mutex> lock(mutex_);
        // Appended, not replaced, because TCP keeps no message boundaries and one write may arrive
        // in several reads.
        received_.insert(received_.end(), data, data + length);
    }

    // Only stores the chunk and does not wake the loop. A test that needs it sent promptly calls
    // wake() on the socket afterwards.
    void queue(const std::vector<uint8_t>& bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        outgoing_.push_back(net::SocketData::createWithNoAutoRelease(bytes.data(), bytes.size()));
    }
    size_t queued() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return outgoing_.size();
    }
    // Returns a copy made under the lock, so the caller can compare it while the loop goes on
    // appending.
    std::vector<uint8_t> received() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

    std::atomic<int> drops{0};
    std::atomic<int> connectErrors{0};
    std::atomic<int> sendPolls{0};

private:
    // Mutable so that the const readers queued() and received() can lock it.
    mutable std::mutex mutex_;
    std::deque<net::SocketData*> outgoing_;
    std::vector<uint8_t> received_;
};

// Builds a resolver answer for the loopback host. The family is set both inside the sockaddr and
// beside it, and the port is stored in network byte order; a connection goes to this port even
// when doconnect was given another.
net::ResolvedAddress loopbackAddress(int port, bool ipv6 = false) {
    net::ResolvedAddress address;
    if (ipv6) {
        auto* in6 = reinterpret_cast<sockaddr_in6*>(&address.address);
        in6->sin6_family = AF_INET6;
        in6->sin6_addr = in6addr_loopback;
        in6->sin6_port = htons(static_cast<uint16_t>(port));
        address.family = AF_INET6;
        address.addressLength = sizeof(sockaddr_in6);
    } else {
        auto* in4 = reinterpret_cast<sockaddr_in*>(&address.address);
        in4->sin_family = AF_INET;
        in4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        in4->sin_port = htons(static_cast<uint16_t>(port));
        address.family = AF_INET;
        address.addressLength = sizeof(sockaddr_in);
    }
    return address;
}

// A loop wait far longer than any test waits: whatever happens sooner was woken.
constexpr net::SocketTimings kLongLoopWait{2000, 60000};

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time cannot upset the limits checked
// with it.
long long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The loop has asked the delegate at least once and then stayed in its wait for a while (it does
// not spin either).
bool loopIsWaiting(const RecordingDelegate& delegate) {
    // Two readings 20 ms apart must agree, and a count of zero is refused because the loop may not
    // have started yet. A single call can come too early, so tests repeat it through waitUntil.
    const int polls = delegate.sendPolls;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return polls > 0 && delegate.sendPolls == polls;
}

// A connected socket with its reading loop running, and the server's end of it.
struct OpenConnection {
    // Members are destroyed in reverse order, so the delegate outlives this struct's hold on the
    // socket that points to it.
    LoopbackListener listener;
    RecordingDelegate delegate;
    std::shared_ptr<net::BSDSocket> socket;
    LoopbackPeer peer;

    explicit OpenConnection(net::SocketTimings timings = {})
        : socket(std::make_shared<net::BSDSocket>(net::systemResolve, timings)) {
        // The delegate is set before connecting so that a failure would already be counted.
        // Accepting can come last, as the kernel completes the handshake while the connection sits
        // in the listen queue.
        socket->setDelegate(&delegate);
        EXPECT_TRUE(socket->doconnect("127.0.0.1", listener.port()));
        net::BSDSocket::startReadingThread(socket);
        peer = listener.accept();
        EXPECT_TRUE(peer.valid());
    }
    ~OpenConnection() {
        // The loop is told to stop and the delegate is detached before the members go, since the
        // delegate dies with this struct.
        socket->stop();
        socket->setDelegate(nullptr);
    }
    bool loopEnded() const {
        return waitUntil([&] { return !socket->isLoopRunning(); });
    }
};

TEST(BSDSocket, CarriesBytesBothWays) {
    OpenConnection c;
    ASSERT_TRUE(c.peer.write({1, 2, 3, 4, 5}));
    // Waits for the total of five bytes because they may come in more than one read.
    EXPECT_TRUE(waitUntil([&] { return c.delegate.received().size() == 5; }));
    EXPECT_EQ(c.delegate.received(), (std::vector<uint8_t>{1, 2, 3, 4, 5}));

    c.delegate.queue({10, 11});
    c.delegate.queue({});  // an empty chunk is taken and dropped
    c.delegate.queue({12});
    // The three bytes span two chunks with an empty one between them. If the empty chunk ended the
    // sending, 12 would never arrive.
    EXPECT_EQ(c.peer.readExactly(3), (std::vector<uint8_t>{10, 11, 12}));
    EXPECT_EQ(c.delegate.drops, 0);
}

TEST(BSDSocket, ConnectFailuresAreReportedOnce) {
    struct Case {
        const char* what;
        const char* host;
        net::AddressResolver resolver;
        int port;
    };
    const int refused = nettest::refusedLoopbackPort();
    // Makes a resolver with a fixed answer, reporting failure when the list is empty. The inner
    // lambda copies the list because it outlives this call.
    auto answers = [](std::vector<net::ResolvedAddress> list) {
        return [list](const std::string&, const std::string&, std::vector<net::ResolvedAddress>& out) {
            out = list;
            return !list.empty();
        };
    };
    const std::vector<Case> cases = {
        {"name does not resolve", "no-such-host.invalid", net::systemResolve, 7601},
        {"no host", nullptr, net::systemResolve, 7601},
        {"resolver answers nothing", "server", answers({}), 7601},
        {"port refused", "127.0.0.1", net::systemResolve, refused},
        {"every address refused", "server", answers({loopbackAddress(refused, true), loopbackAddress(refused)}),
         refused},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh delegate and socket for each case keep the counts from adding up. In the last
        // case two addresses fail, yet one report is expected.
        RecordingDelegate delegate;
        net::BSDSocket socket(c.resolver);
        socket.setDelegate(&delegate);
        EXPECT_FALSE(socket.doconnect(c.host, c.port));
        EXPECT_EQ(delegate.connectErrors, 1);
        EXPECT_EQ(delegate.drops, 0);
        EXPECT_EQ(socket.descriptor(), -1);
        // A socket that never opened gives -1, unlike one that was open and is already closed,
        // which gives 0 in the tests below.
        EXPECT_EQ(socket.Close(), -1) << "nothing to close";
    }
}

TEST(BSDSocket, AnAddressWhoseSocketCannotBeMadeIsSkipped) {
    LoopbackListener listener;
    net::ResolvedAddress unsupported;
    unsupported.family = 0x7FFF;  // no such address family
    unsupported.addressLength = sizeof(sockaddr_in);
    auto resolver = [&](const std::string&, const std::string&, std::vector<net::ResolvedAddress>& out) {
        // The unusable address comes first, so a connection can only be made by moving on to the
        // second. The skipped one must not count as a connect error.
        out = {unsupported, loopbackAddress(listener.port())};
        return true;
    };
    RecordingDelegate delegate;
    net::BSDSocket socket(resolver);
    socket.setDelegate(&delegate);
    EXPECT_TRUE(socket.doconnect("server", listener.port()));
    EXPECT_TRUE(listener.accept().valid());
    EXPECT_EQ(delegate.connectErrors, 0);
}

TEST(BSDSocket, DottedHostOnAnIpv6NetworkIsReachedThroughNat64) {
    LoopbackListener listener(16, true);
    ASSERT_GT(listener.port(), 0);
    std::vector<std::string> asked;
    // An IPv6-only network: every name resolves to an IPv6 address. The synthesized name is
    // answered with the loopback listener so that nothing leaves this machine.
    auto resolver = [&](const std::string& host, const std::string& service, std::vector<net::ResolvedAddress>& out) {
        asked.push_back(host + " " + service);
        // The plain address is answered with port 1 and any other name with the listener's port,
        // so the accepted connection shows that the synthesized name was the one used.
        net::ResolvedAddress answer = loopbackAddress(host == "10.0.0.5" ? 1 : listener.port(), true);
        out = {answer};
        return true;
    };
    RecordingDelegate delegate;
    net::BSDSocket socket(resolver);
    socket.setDelegate(&delegate);
    EXPECT_TRUE(socket.doconnect("10.0.0.5", 7601));
    EXPECT_TRUE(listener.accept().valid());
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "10.0.0.5 7601");
    EXPECT_EQ(asked[1], "0064:ff9b:0000:0000:0000:0000:0a00:0005 7601");

    in6_addr parsed{}, expected{};
    // The service is cut off at the space and both texts are parsed to bytes, because the full and
    // the shortened spelling of one IPv6 address differ as strings.
    ASSERT_EQ(inet_pton(AF_INET6, asked[1].substr(0, asked[1].find(' ')).c_str(), &parsed), 1);
    ASSERT_EQ(inet_pton(AF_INET6, "64:ff9b::a00:5", &expected), 1);
    EXPECT_EQ(std::memcmp(&parsed, &expected, sizeof parsed), 0);
}

TEST(BSDSocket, Nat64TextOnlyForFourDottedParts) {
    struct Case {
        const char* host;
        const char* text;
    };
    // Each pair of parts becomes one hex group: 192.168 gives c0a8 and 255.1 gives ff01. Parts
    // that are not numbers count as zero, and 300, which is 0x12c, shows up as 2c after the 03.
    // Anything but four parts gives an empty text.
    const std::vector<Case> cases = {
        {"10.0.0.5", "0064:ff9b:0000:0000:0000:0000:0a00:0005"},
        {"192.168.255.1", "0064:ff9b:0000:0000:0000:0000:c0a8:ff01"},
        {"a.b.c.d", "0064:ff9b:0000:0000:0000:0000:0000:0000"},
        {"1.2.3.300", "0064:ff9b:0000:0000:0000:0000:0102:032c"},
        {"login.example.com", ""},
        {"1.2.3", ""},
        {"1.2.3.4.5", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(net::nat64AddressText(c.host), c.text) << c.host;
}

TEST(BSDSocket, PeerThatClosesGivesExactlyOneDrop) {
    OpenConnection c;
    c.peer.close();
    // Waiting for the loop to end first makes the drop count final, so a second report would be
    // seen.
    EXPECT_TRUE(c.loopEnded());
    EXPECT_EQ(c.delegate.drops, 1);
    EXPECT_EQ(c.socket->descriptor(), -1);
    EXPECT_EQ(c.socket->Close(), 0) << "already closed";
}

TEST(BSDSocket, ClosingEndsTheLoopReportedOnlyWithoutTheManualFlag) {
    for (bool manual : {true, false}) {
        SCOPED_TRACE(manual ? "manual close" : "close without the manual flag");
        OpenConnection c;
        // Set before Close, since the loop decides whether to report a drop once the closing has
        // ended it.
        c.socket->setManualCloseFlag(manual);
        EXPECT_EQ(c.socket->Close(), 0);
        EXPECT_EQ(c.socket->Close(), 0) << "a second close does nothing";
        EXPECT_TRUE(c.loopEnded());
        EXPECT_TRUE(c.peer.waitForClose());
        EXPECT_EQ(c.delegate.drops, manual ? 0 : 1);
    }
}

TEST(BSDSocket, StopEndsTheLoopAtOnce) {
    OpenConnection c(kLongLoopWait);
    // The loop must already be in its 60-second wait; otherwise stop() could be noticed on the way
    // in and the test would not show that it interrupts the wait.
    ASSERT_TRUE(waitUntil([&] { return loopIsWaiting(c.delegate); }));
    auto before = Clock::now();
    c.socket->stop();
    EXPECT_TRUE(c.loopEnded());
    EXPECT_LT(millisecondsSince(before), 1000);
    EXPECT_EQ(c.delegate.drops, 0);
    EXPECT_TRUE(c.peer.waitForClose());
}

// The owner wakes the loop when it queues: the chunk does not wait out the loop's wait.
TEST(BSDSocket, AQueuedChunkLeavesWithoutWaitingOutTheLoop) {
    OpenConnection c(kLongLoopWait);
    // Repeated to show that a wake works again after the loop has returned to its wait. The bytes
    // differ by round, so a late chunk from an earlier one would be noticed.
    for (uint8_t round = 1; round <= 3; ++round) {
        ASSERT_TRUE(waitUntil([&] { return loopIsWaiting(c.delegate); }));
        auto before = Clock::now();
        c.delegate.queue({round, round});
        c.socket->wake();
        // The 5-second read limit is far below the loop's wait, so a wake that did nothing fails
        // here.
        EXPECT_EQ(c.peer.readExactly(2, 5000), (std::vector<uint8_t>{round, round}));
        EXPECT_LT(millisecondsSince(before), 1000) << "round " << int(round);
    }
    EXPECT_EQ(c.delegate.drops, 0);
}

// The server reads nothing for a while, so the socket stops being writable and chunks wait;
// every chunk still arrives, once, in queue order.
TEST(BSDSocket, ChunksLeaveInOrderWhenTheSocketIsNotWritable) {
    OpenConnection c;
    const size_t chunks = 1500;  // about 12 MB, well over the loopback socket buffers
    std::vector<uint8_t> expected;
    for (size_t i = 0; i < chunks; ++i) {
        std::vector<uint8_t> chunk(net::kReadChunkSize);
        // The filling changes every 512 bytes and from chunk to chunk, so lost or shifted data
        // shows.
        for (size_t k = 0; k < chunk.size(); ++k) chunk[k] = static_cast<uint8_t>(i * 7 + k / 512);
        // The first two bytes hold the chunk's index, low byte first, because 1500 does not fit in
        // one: chunk 300 starts with 44 and 1.
        chunk[0] = static_cast<uint8_t>(i);
        chunk[1] = static_cast<uint8_t>(i >> 8);
        c.delegate.queue(chunk);
        expected.insert(expected.end(), chunk.begin(), chunk.end());
    }
    // Wait until the writer is held up by the unread socket.
    int polls = c.delegate.sendPolls;
    EXPECT_TRUE(waitUntil([&] { return c.delegate.queued() < chunks; }));
    EXPECT_TRUE(waitUntil([&] {
        int now = c.delegate.sendPolls;
        // Stalled means no new poll since the previous check while chunks remain. A writer that
        // could still send would go on polling, so reading starts only after this.
        bool stalled = now == polls && c.delegate.queued() > 0;
        polls = now;
        return stalled;
    }));
    auto got = c.peer.readExactly(expected.size(), 20000);
    ASSERT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
    EXPECT_EQ(c.delegate.drops, 0);
}

// A listener whose accept queue is full never answers the connect: doconnect gives up waiting
// after the connect wait (two seconds unless set) and returns true; when the listener goes away
// the failure arrives as one drop.
TEST(BSDSocket, UnansweredConnectReturnsAfterTheWaitAndDropsLater) {
    const net::SocketTimings shortWait{300, 50};
    LoopbackListener listener(0);
    RecordingDelegate filler;
    net::BSDSocket first(net::systemResolve, shortWait);
    first.setDelegate(&filler);
    ASSERT_TRUE(first.doconnect("127.0.0.1", listener.port()));  // takes the only place in the queue

    RecordingDelegate delegate;
    auto socket = std::make_shared<net::BSDSocket>(net::systemResolve, shortWait);
    socket->setDelegate(&delegate);
    auto before = Clock::now();
    // True here means only that the attempt has not failed yet; no connection exists.
    EXPECT_TRUE(socket->doconnect("127.0.0.1", listener.port()));
    const long long waited = millisecondsSince(before);
    EXPECT_GE(waited, shortWait.connectWaitMs - 10);
    // Staying under the default two seconds shows that the 300 ms setting was used.
    EXPECT_LT(waited, 2000);

    net::BSDSocket::startReadingThread(socket);
    listener.close();
    EXPECT_TRUE(waitUntil([&] { return !socket->isLoopRunning(); }, 10000));
    // The failure comes after doconnect has returned, so it is the loop that reports it, as a drop
    // and not as a connect error.
    EXPECT_EQ(delegate.drops, 1);
    EXPECT_EQ(delegate.connectErrors, 0);
    socket->setDelegate(nullptr);
}

}  // namespace
