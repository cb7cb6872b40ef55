// One server connection end to end against a loopback server started by the test: the bytes on
// the wire, reassembly over real chunks, keep-alive, the watchdog in stepped time, and the events
// of every way a connection ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "net/ConnectionEvents.h"
#include "net/SocketDataWrapper.h"
#include "tests/net/ConnectionHarness.h"
#include "tests/net/ReferenceCipher.h"
#include "tests/support/TestSupport.h"

namespace {

using nettest::ReceivedCommand;
using nettest::ServerEnd;

// With a fixed key the client's byte stream can be computed in advance. The key travels low byte
// first, as DF 9B 57 13.
constexpr uint32_t kFixedKey = 0x13579BDFu;

// The pattern starts at seed * 13 and counts up modulo 256, so different seeds give different
// bytes: size 3 with seed 2 gives 26, 27, 28.
std::vector<uint8_t> bytesOf(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed * 13 + i);
    return bytes;
}

// Takes `a` by value, so the caller's vector stays unchanged while the copy grows.
std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Holds both ends of one connection. Most tests call establish() first and then drive the client
// by hand with drainOnce, step or pumpUntil.
class SocketDataWrapperTest : public nettest::ConnectionTest {
protected:
    // A connection on which the client has spoken first (so that the server knows the key).
    void establish(net::SocketTimings timings = {}) {
        net::SocketConnectionOptions options;
        options.keySource = [] { return kFixedKey; };
        options.timings = timings;
        client_ = openClient(std::move(options));
        // This command stays in the server's list as index 0, so the counts given to receive() are
        // one higher than the number of commands a test sends itself.
        client_->SendData(1, 2);
        server_.emplace(acceptServer());
        ASSERT_TRUE(server_->receive(1));
    }
    // The connection is released before the base class takes down what it was using.
    void TearDown() override {
        if (client_) client_->disConnectAndRelease();
        ConnectionTest::TearDown();
    }
    // Waits until the reading thread has queued `chunks` received chunks.
    bool chunksArrived(size_t chunks) {
        // This is the current length of the queue, not a running total: after a drain, waiting for
        // one chunk means waiting for a new one.
        return nettest::waitUntil([&] { return client_->recvQueueLength() >= chunks; });
    }

    // A plain pointer that must be released by hand. A test that releases the connection itself
    // sets this to null, or TearDown would release it a second time.
    net::SocketDataWrapper* client_ = nullptr;
    // Empty until the client has connected, and reset when a test sets up several connections in
    // turn.
    std::optional<ServerEnd> server_;
};

// With the 4 command bytes in front, payloads of 1, 2, 3 and 4 bytes give bodies of 5 to 8 bytes,
// which covers each remainder modulo 4. A wrong padding or a chain that goes astray shows in the
// bytes that follow.
TEST_F(SocketDataWrapperTest, BytesOnTheWireMatchTheReferenceForEveryAlignment) {
    establish();
    // One chain serves all packets, because key and map index run on from packet to packet; the
    // reference must encipher in the order of sending.
    nettest::ReferenceChain reference;
    auto expected = nettest::referenceEncipher(reference, 1, 2, {}, kFixedKey);
    // 4 header bytes, 4 command bytes and the 4 key bytes that travel with the first packet.
    ASSERT_EQ(expected.size(), 12u);
    for (size_t size : {1, 2, 3, 4, 5, 100, 8172}) {
        auto payload = bytesOf(size, static_cast<uint8_t>(size));
        client_->SendData(100, static_cast<uint16_t>(size), payload.data(), static_cast<uint16_t>(size));
        expected = concat(expected, nettest::referenceEncipher(reference, 100, static_cast<uint16_t>(size), payload));
    }
    // The command from establish() and the seven of the loop.
    ASSERT_TRUE(server_->receive(8));
    // Compared inside EXPECT_TRUE, so a mismatch does not print two vectors of 8355 bytes.
    EXPECT_TRUE(server_->rawBytes() == expected);
    // Index 7 is the last of the eight commands. The seed is cut to a byte as in the loop: 8172
    // becomes 236.
    EXPECT_EQ(server_->commands()[7].payload, bytesOf(8172, static_cast<uint8_t>(8172)));
}

// One byte over the limit must be refused as a whole, with a log line and nothing queued.
TEST_F(SocketDataWrapperTest, OversizedPayloadIsNotSent) {
    establish();
    testsupport::LogCapture log;
    auto big = bytesOf(net::kMaxSendPayload + 1, 1);
    client_->SendData(100, 1, big.data(), static_cast<uint16_t>(big.size()));
    EXPECT_EQ(client_->sendQueueLength(), 0u);
    EXPECT_TRUE(log.contains("not sent"));
    // Arriving readable on the server shows that the refused packet did not move the cipher chain;
    // otherwise this one would be garbled.
    client_->SendData(100, 2);
    ASSERT_TRUE(server_->receive(2));
    EXPECT_EQ(server_->commands()[1].command.wSubCmdID, 2);
}

// The receiving counterpart of the alignment test. Payloads of 0 to 8 bytes meet each remainder
// modulo 4 at least twice, and the empty payload is among them.
TEST_F(SocketDataWrapperTest, EveryAlignmentDecodesOnTheClient) {
    establish();
    std::vector<ReceivedCommand> expected;
    for (size_t size = 0; size < 9; ++size) {
        auto payload = bytesOf(size, static_cast<uint8_t>(size + 1));
        ASSERT_TRUE(server_->send(100, static_cast<uint16_t>(size), payload));
        expected.push_back({100, static_cast<uint16_t>(size), payload});
    }
    EXPECT_TRUE(pumpUntil([&] { return handler_.commands.size() == expected.size(); }));
    EXPECT_EQ(handler_.commands, expected);
}

TEST_F(SocketDataWrapperTest, TwoPacketsInOneChunkAreHandledInOneTick) {
    establish();
    auto first = server_->packet(100, 1, {1});  // enciphered in this order: the chain runs on
    ASSERT_TRUE(server_->write(concat(first, server_->packet(100, 2, {2, 2}))));
    ASSERT_TRUE(chunksArrived(1));
    // A single drain has to deliver both commands, so the client must go on parsing after the
    // first packet in the buffer.
    drainOnce(client_);
    EXPECT_EQ(handler_.commands, (std::vector<ReceivedCommand>{{100, 1, {1}}, {100, 2, {2, 2}}}));
}

TEST_F(SocketDataWrapperTest, SplitPacketIsHandledWhenItsLastByteArrives) {
    establish();
    auto packet = server_->packet(100, 3, bytesOf(30, 3));
    // The cut lies behind the size field at offsets 2 and 3, so the client can know the full
    // length while part of the payload is still to come.
    ASSERT_TRUE(server_->write({packet.begin(), packet.begin() + 13}));
    ASSERT_TRUE(chunksArrived(1));
    drainOnce(client_);
    EXPECT_TRUE(handler_.commands.empty());
    ASSERT_TRUE(server_->write({packet.begin() + 13, packet.end()}));
    ASSERT_TRUE(chunksArrived(1));
    drainOnce(client_);
    EXPECT_EQ(handler_.commands, (std::vector<ReceivedCommand>{{100, 3, bytesOf(30, 3)}}));
}

TEST_F(SocketDataWrapperTest, OneChunkIsDrainedPerTick) {
    establish();
    for (uint16_t sub = 1; sub <= 3; ++sub) {
        ASSERT_TRUE(server_->send(100, sub, {}));
        ASSERT_TRUE(chunksArrived(sub));  // each write arrives as a chunk of its own
    }
    for (size_t tick = 1; tick <= 3; ++tick) {
        drainOnce(client_);
        // One command more per tick, although all three chunks were queued before the first drain.
        EXPECT_EQ(handler_.commands.size(), tick);
    }
}

// A loop wait far longer than any test waits: whatever happens sooner was woken.
constexpr net::SocketTimings kLongLoopWait{2000, 60000};

// A peer that sends faster than the drain takes chunks is held off by TCP flow control instead of
// filling memory; nothing is lost once the drain catches up, and the drain that makes room wakes
// the reader at once.
TEST_F(SocketDataWrapperTest, AFastPeerIsHeldOffAndNothingIsLost) {
    establish(kLongLoopWait);
    const int packets = 1600;  // about 13 MB
    std::vector<std::vector<uint8_t>> stream;
    // Enciphered up front on this thread and in order, so the writer thread only has to write
    // finished bytes.
    for (int i = 0; i < packets; ++i) stream.push_back(server_->packet(100, static_cast<uint16_t>(i), bytesOf(8000, 0)));
    // Writing blocks once the socket buffers are full, so it needs its own thread while this one
    // drains.
    std::thread writer([&] {
        for (const auto& packet : stream) server_->write(packet);
    });
    // EXPECT rather than ASSERT: returning from the test here would destroy a thread that is still
    // joinable, which terminates the program.
    EXPECT_TRUE(nettest::waitUntil([&] { return client_->recvQueueLength() >= net::SocketDataWrapper::kReceiveQueueLimit; },
                                   10000));
    size_t most = 0;
    // The tick limit ends the loop if packets were lost, so the count below fails instead of the
    // test hanging.
    for (int tick = 0; tick < 20000 && handler_.commands.size() < static_cast<size_t>(packets); ++tick) {
        most = std::max(most, client_->recvQueueLength());
        // Sleeps only when there is nothing to drain, to give the reading thread time to refill
        // the queue.
        if (client_->recvQueueLength() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        drainOnce(client_);
    }
    // Joined before the first ASSERT, which could leave the function early.
    writer.join();
    EXPECT_LE(most, net::SocketDataWrapper::kReceiveQueueLimit + 1);
    ASSERT_EQ(handler_.commands.size(), static_cast<size_t>(packets));
    // The sub command carries the packet's index, so this checks the order as well as the number.
    for (int i = 0; i < packets; ++i) ASSERT_EQ(handler_.commands[static_cast<size_t>(i)].subCmd, i);
}

// A command goes out when it is sent, not when the reading loop next looks at the queue.
TEST_F(SocketDataWrapperTest, ACommandLeavesAsSoonAsItIsSent) {
    establish(kLongLoopWait);
    for (uint16_t sub = 1; sub <= 3; ++sub) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the loop settles in its wait
        const auto before = std::chrono::steady_clock::now();
        client_->SendData(100, sub);
        // The 5000 ms allowed here exceed the one second checked below, so a late command fails on
        // its measured time and not as a missing one.
        ASSERT_TRUE(server_->receive(1u + sub, 5000));
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(1)) << "command " << sub;
    }
}

TEST_F(SocketDataWrapperTest, DeclaredSizeBelowEightEmptiesTheBufferAndTheConnectionGoesOn) {
    establish();
    testsupport::LogCapture log;
    // The size field holds 4, low byte first. These raw bytes bypass the server's cipher, so its
    // chain stays where the client expects it and the next real packet decodes.
    ASSERT_TRUE(server_->write({0x66, 0, 4, 0, 9, 9, 9, 9, 9, 9}));
    ASSERT_TRUE(chunksArrived(1));
    drainOnce(client_);
    // Exactly one report: the six bytes behind the bad header are thrown away with it and not
    // parsed as further packets.
    EXPECT_EQ(log.count("MS_INVALID"), 1u);
    EXPECT_TRUE(handler_.commands.empty());

    ASSERT_TRUE(server_->send(100, 4, {4}));
    EXPECT_TRUE(pumpUntil([&] { return !handler_.commands.empty(); }));
    EXPECT_EQ(handler_.commands, (std::vector<ReceivedCommand>{{100, 4, {4}}}));
    EXPECT_EQ(eventCount(net::EVENT_SERVER_DROPPED), 0u);
}

TEST_F(SocketDataWrapperTest, WrongCheckCodeReachesNoHandlerAndLaterPacketsDecode) {
    establish();
    auto bad = server_->packet(100, 5, {5, 5, 5});
    // Flips one bit of the check code at offset 1. The enciphered body stays intact, so the
    // client's chain can keep in step with the server's even though the packet is rejected.
    bad[1] ^= 0x01;
    ASSERT_TRUE(server_->write(bad));
    ASSERT_TRUE(server_->send(100, 6, {6}));
    ASSERT_TRUE(server_->send(100, 7, {}));
    EXPECT_TRUE(pumpUntil([&] { return handler_.commands.size() >= 2; }));
    EXPECT_EQ(handler_.commands, (std::vector<ReceivedCommand>{{100, 6, {6}}, {100, 7, {}}}));
}

TEST_F(SocketDataWrapperTest, KeepAliveProbeIsAnsweredAndNeverHandedOn) {
    establish();
    ASSERT_TRUE(server_->send(0, 1));
    ASSERT_TRUE(server_->send(0, 2));
    // A probe that carries a payload is still a probe, and its answer is empty like the other.
    ASSERT_TRUE(server_->send(0, 1, {7}));
    // An ordinary command sent last serves as a marker: once it has arrived, the three before it
    // have been processed.
    ASSERT_TRUE(server_->send(100, 8, {}));
    EXPECT_TRUE(pumpUntil([&] { return !handler_.commands.empty(); }));
    EXPECT_EQ(handler_.commands, (std::vector<ReceivedCommand>{{100, 8, {}}}));

    // The command from establish() plus two answers.
    ASSERT_TRUE(server_->receive(3)) << "one answer per probe";
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(server_->commands()[i].command.wMainCmdID, 0);
        EXPECT_EQ(server_->commands()[i].command.wSubCmdID, 1);
        EXPECT_TRUE(server_->commands()[i].payload.empty());
    }
    EXPECT_FALSE(server_->receive(4, 200)) << "(0, 2) gets no answer";
}

TEST_F(SocketDataWrapperTest, WatchdogTimesOutOnTheSixthSilentTick) {
    establish();
    client_->socketClientDidConnectionSuccess();
    // Both calls post their event, but a second timer would make the idle counter run twice as
    // fast.
    client_->socketClientDidConnectionSuccess();  // armed once only
    EXPECT_EQ(eventCount(net::EVENT_SERVER_DIDCONNECTION), 2u);

    // The watchdog ticks every 5 s and adds 5 to the counter. At 29.9 s five ticks have passed,
    // which gives 25; the sixth comes at 30 s.
    step(29.9);
    EXPECT_EQ(eventCount(net::EVENT_SERVER_TIMEOUT), 0u);
    EXPECT_EQ(client_->idleCounter(), 25);
    step(0.2);
    EXPECT_EQ(eventCount(net::EVENT_SERVER_TIMEOUT), 1u);
    EXPECT_FALSE(client_->isConnected());
    EXPECT_TRUE(server_->peer().waitForClose()) << "the connection is closed";
    // Time for ten more ticks, in which a watchdog left running would report again.
    step(60);
    EXPECT_EQ(eventCount(net::EVENT_SERVER_TIMEOUT), 1u);
    EXPECT_EQ(eventCount(net::EVENT_SERVER_DROPPED), 0u) << "closing on time-out reports no drop";
}

TEST_F(SocketDataWrapperTest, ReceivedDataRestartsTheWatchdog) {
    establish();
    client_->socketClientDidConnectionSuccess();
    step(20.1);  // four silent ticks
    // Data that reaches no handler counts as a sign of life too.
    ASSERT_TRUE(server_->send(0, 2));
    ASSERT_TRUE(chunksArrived(1));
    step(0.1);  // drained: the counter starts again
    EXPECT_EQ(client_->idleCounter(), 0);
    // The clock now goes to 49.2 s. Without the restart the time-out would have come at 30 s;
    // counted from the restart, the sixth tick is due at 50 s, inside the next step.
    step(29.0);
    EXPECT_EQ(eventCount(net::EVENT_SERVER_TIMEOUT), 0u);
    step(1.5);
    EXPECT_EQ(eventCount(net::EVENT_SERVER_TIMEOUT), 1u);
}

TEST_F(SocketDataWrapperTest, NoWatchdogBeforeTheLogonHasFinished) {
    establish();
    // establish() does not report the logon as finished, so the watchdog is not armed and silence
    // four times as long as its limit has no effect.
    step(120);
    EXPECT_TRUE(events_.empty());
    EXPECT_TRUE(client_->isConnected());
}

TEST_F(SocketDataWrapperTest, PeerThatClosesGivesExactlyOneDrop) {
    establish();
    ASSERT_TRUE(server_->send(100, 9, {9}));  // sent before the close: handled before the drop
    server_->peer().close();
    EXPECT_TRUE(pumpUntil([&] { return !events_.empty(); }));
    EXPECT_EQ(handler_.commands, (std::vector<ReceivedCommand>{{100, 9, {9}}}));
    // Gives a second drop the time to appear before the events are counted.
    step(1);
    ASSERT_EQ(events_.size(), 1u);
    EXPECT_EQ(events_[0].name, net::EVENT_SERVER_DROPPED);
    EXPECT_EQ(events_[0].thread, mainThread_) << "found by the reading thread, posted by the drain";
    EXPECT_FALSE(client_->isConnected());
}

TEST_F(SocketDataWrapperTest, TestCloseIsReportedAsADrop) {
    establish();
    // Arms the watchdog, so that the 40 s below would bring a time-out if the drop had not stopped
    // it.
    client_->socketClientDidConnectionSuccess();
    client_->testClose();
    EXPECT_TRUE(pumpUntil([&] { return eventCount(net::EVENT_SERVER_DROPPED) == 1; }));
    step(40);
    EXPECT_EQ(eventCount(net::EVENT_SERVER_DROPPED), 1u);
    EXPECT_EQ(eventCount(net::EVENT_SERVER_TIMEOUT), 0u) << "the watchdog was stopped";
}

// Closing on purpose must stay silent, whichever of the two calls is used, and must leave nothing
// behind in either queue.
TEST_F(SocketDataWrapperTest, ClosingByTheOwnerPostsNothingAndForgetsQueuedPackets) {
    struct Case {
        const char* what;
        void (*close)(net::SocketDataWrapper*);
    };
    const std::vector<Case> cases = {
        {"disConnection", [](net::SocketDataWrapper* c) { c->disConnection(); }},
        {"SpecialTreatRelease", [](net::SocketDataWrapper* c) { c->SpecialTreatRelease(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        establish();
        client_->socketClientDidConnectionSuccess();
        // Removes the event that the finished logon has just posted.
        events_.clear();
        ASSERT_TRUE(server_->send(100, 10, {}));
        // The chunk is left undrained on purpose, so the close finds a received packet waiting.
        ASSERT_TRUE(chunksArrived(1));
        for (int i = 0; i < 5; ++i) client_->SendData(100, 11);
        c.close(client_);
        EXPECT_EQ(client_->sendQueueLength(), 0u);
        EXPECT_EQ(client_->recvQueueLength(), 0u);
        EXPECT_TRUE(server_->peer().waitForClose());
        // Longer than the 30 s of the watchdog, which must therefore have stopped as well.
        step(40);
        EXPECT_TRUE(events_.empty());
        EXPECT_TRUE(handler_.commands.empty()) << "the received chunk was dropped with the queue";
        // Neither way of closing ends the object's life; it still has to be released before the
        // next case sets up a new connection.
        client_->disConnectAndRelease();
        client_ = nullptr;
        server_.reset();
    }
}

TEST_F(SocketDataWrapperTest, HandlerMayReleaseTheConnectionMidChunk) {
    establish();
    // The release happens inside the drain, while the second packet of the same chunk is still
    // unread. The drain must notice it and stop.
    handler_.onCommand = [&](const ReceivedCommand&) {
        client_->disConnectAndRelease();
        client_ = nullptr;
    };
    auto first = server_->packet(100, 12, {});
    ASSERT_TRUE(server_->write(concat(first, server_->packet(100, 13, {}))));
    EXPECT_TRUE(pumpUntil([&] { return !handler_.commands.empty(); }));
    step(1);
    EXPECT_EQ(handler_.commands.size(), 1u) << "nothing reaches the handler after the release";
    EXPECT_TRUE(server_->peer().waitForClose());
    EXPECT_TRUE(events_.empty());
}

TEST_F(SocketDataWrapperTest, DropListenerMayReleaseTheConnection) {
    establish();
    // The listener runs while the client is posting the event, so the client must survive its own
    // release until that call has returned.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        net::EVENT_SERVER_DROPPED, [&](engine::EventCustom*) {
            client_->disConnectAndRelease();
            client_ = nullptr;
        });
    server_->peer().close();
    EXPECT_TRUE(pumpUntil([&] { return client_ == nullptr; }));
    step(1);
    EXPECT_EQ(eventCount(net::EVENT_SERVER_DROPPED), 1u);
}

TEST_F(SocketDataWrapperTest, ConnectErrorListenerMayReleaseTheConnection) {
    // A local pointer instead of client_, because this connection never opens and the test
    // releases it from the listener.
    net::SocketDataWrapper* client =
        net::SocketDataWrapper::createWithNoAutoRelease("127.0.0.1", nettest::refusedLoopbackPort());
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        net::EVENT_SERVER_CONNECT_ERROR, [&](engine::EventCustom*) {
            client->disConnectAndRelease();
            client = nullptr;
        });
    EXPECT_FALSE(client->connect());
    // Null already at this point: the listener ran inside connect(), which still had to return its
    // result after the release.
    EXPECT_EQ(client, nullptr);
    step(1);
    EXPECT_EQ(events_.size(), 1u);
}

// Calling connect() on an open connection must fail without an event and without disturbing the
// running cipher chain.
TEST_F(SocketDataWrapperTest, ASecondConnectIsRefusedAndTheFirstGoesOn) {
    establish();
    testsupport::LogCapture log;
    EXPECT_FALSE(client_->connect());
    EXPECT_TRUE(log.contains("already opened"));
    EXPECT_FALSE(listener_.accept(100).valid()) << "no second connection was made";
    ASSERT_TRUE(server_->send(100, 14, {}));
    EXPECT_TRUE(pumpUntil([&] { return handler_.commands.size() == 1; }));
    EXPECT_TRUE(events_.empty());
}

TEST_F(SocketDataWrapperTest, OpeningFailuresPostAtOnce) {
    struct Case {
        const char* what;
        const char* host;
        int port;
        const char* event;
    };
    // Names under .invalid are reserved and never resolve. A missing host is reported as a drop,
    // unlike the other two, which are connect errors.
    const std::vector<Case> cases = {
        {"refused port", "127.0.0.1", nettest::refusedLoopbackPort(), net::EVENT_SERVER_CONNECT_ERROR},
        {"unresolvable host", "no-such-host.invalid", 7601, net::EVENT_SERVER_CONNECT_ERROR},
        {"no host", nullptr, 7601, net::EVENT_SERVER_DROPPED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events_.clear();
        auto* client = net::SocketDataWrapper::createWithNoAutoRelease(c.host, c.port);
        EXPECT_FALSE(client->connect());
        // No frame is stepped between connect() and this check, so the event must have been posted
        // during the call.
        ASSERT_EQ(events_.size(), 1u);
        EXPECT_EQ(events_[0].name, c.event);
        EXPECT_FALSE(client->isConnected());
        client->SendData(1, 2);  // queued, never sent, no report
        step(1);
        EXPECT_EQ(events_.size(), 1u);
        client->disConnectAndRelease();
    }
}

}  // namespace
