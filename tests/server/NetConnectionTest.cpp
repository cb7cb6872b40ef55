// Live connections: the keep-alive probe and its answers, silent clients, and garbage.
#include <gtest/gtest.h>

#include <thread>

#include "tests/server/NetTestStack.h"
#include "tests/server/RawPeer.h"

namespace {

using namespace nettest;

// Short, for the test whose client never answers: four silent probes take about 160 ms.
constexpr int kProbeMs = 40;
// Long enough that a busy machine answers every probe before the next one.
constexpr int kLiveProbeMs = 200;

TEST(NetConnection, ALiveClientIsProbedAndEveryAnswerIsCounted) {
    TestStack server([](server::net::StackOptions& o) { o.keepAlive.probeInterval = std::chrono::milliseconds(kLiveProbeMs); });
    TestClient client(server.gamePort());
    // The length is passed explicitly because the body is all zero bytes, which a string function
    // would take for an empty text.
    client.send(MDM_GR_LOGON, SUB_GR_REQUEST_ROOM, "\0\0\0\0\0\0\0\0", 8);  // the first packet carries the key
    ASSERT_TRUE(client.waitFor(MDM_GR_LOGON, SUB_GR_LOGON_SERVER));
    // The condition is never true, so this simply keeps the client running for the full ten
    // intervals, two seconds. About ten probes fit in that time; the check below asks for five,
    // which leaves room for a slow machine.
    client.waitUntil([](const Packet&) { return false; }, 10 * kLiveProbeMs);
    EXPECT_GE(client.probesAnswered(), 5u);
    EXPECT_TRUE(client.connected());
    const auto& stats = server.stack().keepAliveStats();
    // The last probe may still be on its way back.
    EXPECT_GE(stats.probesAnswered.load() + 1, stats.probesSent.load());
    EXPECT_EQ(stats.probesMissed.load(), 0u);
}

TEST(NetConnection, AClientThatStopsAnsweringIsCountedAndClosed) {
    TestStack server([](server::net::StackOptions& o) {
        o.keepAlive.probeInterval = std::chrono::milliseconds(kProbeMs);
        o.keepAlive.silentProbesBeforeClose = 4;
    });
    TestClient client(server.gamePort());
    client.setAnswerProbes(false);
    // One proper packet goes out first, so the connection is in normal use when it falls silent.
    client.send(MDM_GR_LOGON, SUB_GR_REQUEST_ROOM, "\0\0\0\0\0\0\0\0", 8);
    // Waits up to 1600 ms, ten times the roughly 160 ms that four unanswered probes need.
    EXPECT_TRUE(client.waitClosed(40 * kProbeMs));
    const auto& stats = server.stack().keepAliveStats();
    EXPECT_GE(stats.probesMissed.load(), 2u);
    EXPECT_EQ(stats.silentCloses.load(), 1u);
}

TEST(NetConnection, GarbageClosesTheConnectionWithALogLine) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each case fails at a different point: the first byte is not 0x66, the size field reads 4
    // although a header takes eight bytes, or the size of 12 matches the bytes sent and only the
    // check code is wrong.
    const Case cases[] = {
        {"not our framing", {'G', 'E', 'T', ' ', '/', ' ', 'H', 'T', 'T', 'P'}},
        {"size below a header", {0x66, 0x00, 0x04, 0x00, 1, 2, 3, 4}},
        {"bad check code", {0x66, 0x55, 0x0C, 0x00, 1, 2, 3, 4, 0x78, 0x56, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the server, so it is destroyed after it and captures for the server's
        // whole life. Each case starts with an empty log.
        testsupport::LogCapture log(engine::LogLevel::Warning);
        TestStack server;
        TestClient client(server.loginPort());
        client.sendRaw(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(client.waitClosed(3000));
        // The log line is written on the loop's thread before the socket closes.
        EXPECT_TRUE(log.contains("the client sent garbage"));
        // The server goes on serving others.
        TestClient other(server.loginPort());
        uint8_t kind = protocol::plaza::REGISTER_GUEST_BYTE;
        other.send(protocol::plaza::MDM_GP_LOGON, protocol::plaza::SUB_GP_REGISTER_GUEST, &kind, 1);
        EXPECT_TRUE(other.waitFor(protocol::plaza::MDM_GP_LOGON, protocol::plaza::SUB_GP_LOGON_FINISH));
    }
}

// The bytes keep coming every 40 ms, so a timer restarted by each byte would never run out. The
// connection closes only if the 300 ms are counted for the packet as a whole.
TEST(NetConnection, APacketTrickledPastTheFrameDeadlineClosesItsConnection) {
    TestStack server([](server::net::StackOptions& o) { o.tcp.frameDeadline = std::chrono::milliseconds(300); });
    testsupport::LogCapture log(engine::LogLevel::Warning);
    rawpeer::RawConnection slow(server.gamePort());
    ASSERT_TRUE(slow.connected());
    // The head of a 64-byte packet, then a byte every 40 ms: it would take 2.4 s to arrive.
    ASSERT_TRUE(slow.send(std::string("\x66\x00\x40\x00", 4)));
    const auto started = rawpeer::Clock::now();
    bool closed = false;
    for (int i = 0; i < 60 && !closed; ++i) {
        // The result is ignored, since a send may fail once the server has closed; the read that
        // follows decides, and its 40 ms wait also paces the bytes.
        slow.send("x");
        closed = slow.readUntilClosed(40);
    }
    EXPECT_TRUE(closed);
    // The lower bound sits a little under 300 ms because the clock starts after the head was sent.
    // The upper bound stays under the 2.4 s that the whole packet would need, so the close cannot
    // come from its completion.
    EXPECT_GE(rawpeer::Clock::now() - started, std::chrono::milliseconds(250));
    EXPECT_LT(rawpeer::Clock::now() - started, std::chrono::milliseconds(2000));
    EXPECT_TRUE(log.contains("a packet took longer than 300 ms to arrive"));

    // Packets that each arrive in time keep the connection, however long it lives.
    TestClient client(server.gamePort());
    // Four exchanges with 120 ms pauses last at least 480 ms, longer than the deadline, so a
    // deadline counted over the connection's life would close it here.
    for (int i = 0; i < 4; ++i) {
        client.send(MDM_GR_LOGON, SUB_GR_REQUEST_ROOM, "\0\0\0\0\0\0\0\0", 8);
        ASSERT_TRUE(client.waitFor(MDM_GR_LOGON, SUB_GR_LOGON_SERVER));
        std::this_thread::sleep_for(std::chrono::milliseconds(120));
    }
    EXPECT_TRUE(client.connected());
}

TEST(NetConnection, ConnectionsOverThePerPeerCapAreClosedAtOnceAndOtherPeersServed) {
    // The first number is the cap for one peer, here two.
    TestStack server([](server::net::StackOptions& o) { o.tcp.connections = {2, 100}; });
    testsupport::LogCapture log(engine::LogLevel::Warning);
    std::vector<rawpeer::RawConnection> held;
    // Any 127.x address is loopback on Linux, so a second source address stands for a separate
    // peer on the same machine.
    held.emplace_back(server.loginPort(), "127.0.0.7");
    held.emplace_back(server.loginPort(), "127.0.0.7");
    // Both must be counted as open before the next ones arrive, or the cap would not yet be
    // reached.
    ASSERT_TRUE(server.eventually([](server::net::ServerStack& s) { return s.openConnections() == 2; }));
    for (int i = 0; i < 3; ++i) {
        rawpeer::RawConnection refused(server.loginPort(), "127.0.0.7");
        // A refused peer still sees its connect succeed, because the system completes the
        // handshake before the server closes the socket. The refusal shows only as the close that
        // follows.
        ASSERT_TRUE(refused.connected());
        EXPECT_TRUE(refused.readUntilClosed(2000));
    }
    EXPECT_FALSE(held[0].readUntilClosed(50)) << "the admitted ones stay";
    EXPECT_EQ(log.count("refused from 127.0.0.7"), 1u) << "logged once for the three";

    TestClient other(server.loginPort());
    uint8_t kind = protocol::plaza::REGISTER_GUEST_BYTE;
    other.send(protocol::plaza::MDM_GP_LOGON, protocol::plaza::SUB_GP_REGISTER_GUEST, &kind, 1);
    EXPECT_TRUE(other.waitFor(protocol::plaza::MDM_GP_LOGON, protocol::plaza::SUB_GP_LOGON_FINISH));

    // When one goes, the peer may come back.
    held[0].close();
    // Three were open: the two held ones and the other client. Waiting for two therefore means the
    // server has noticed the close and freed the peer's place.
    ASSERT_TRUE(server.eventually([](server::net::ServerStack& s) { return s.openConnections() == 2; }));
    rawpeer::RawConnection back(server.loginPort(), "127.0.0.7");
    EXPECT_FALSE(back.readUntilClosed(200));
}

}  // namespace
