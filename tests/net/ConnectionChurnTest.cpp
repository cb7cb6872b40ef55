// Opening and dropping many connections in a row leaves no descriptor, no reading thread and no
// timer behind (memory is checked by the sanitizer build's leak checker).
#include <gtest/gtest.h>

#include "net/BSDSocket.h"
#include "net/ConnectionEvents.h"
#include "tests/net/ConnectionHarness.h"

namespace {

class ConnectionChurnTest : public nettest::ConnectionTest {
protected:
    // One connection through logon; the server or the client ends it.
    void roundTrip(bool serverCloses) {
        net::SocketDataWrapper* client = openClient();
        client->SendData(1, 2);
        nettest::ServerEnd server = acceptServer();
        ASSERT_TRUE(server.receive(1));
        client->socketClientDidConnectionSuccess();  // the watchdog is armed as well
        if (serverCloses) {
            const size_t drops = eventCount(net::EVENT_SERVER_DROPPED);
            server.peer().close();
            ASSERT_TRUE(pumpUntil([&] { return eventCount(net::EVENT_SERVER_DROPPED) == drops + 1; }));
            client->disConnectAndRelease();
        } else {
            client->disConnectAndRelease();
            ASSERT_TRUE(server.peer().waitForClose());
        }
    }
};

TEST_F(ConnectionChurnTest, AThousandConnectionsLeaveNothingBehind) {
    roundTrip(false);  // whatever is created once per process exists from here on
    auto loopsEnded = [] { return net::BSDSocket::runningLoops() == 0; };
    ASSERT_TRUE(nettest::waitUntil(loopsEnded, 5000));
    const size_t threads = nettest::threadCount();
    const size_t descriptors = nettest::descriptorCount();

    for (int i = 0; i < 1000; ++i) {
        roundTrip(i % 2 == 1);
        if (HasFatalFailure()) FAIL() << "at connection " << i;
    }
    EXPECT_EQ(eventCount(net::EVENT_SERVER_DROPPED), 500u);
    EXPECT_TRUE(nettest::waitUntil(loopsEnded, 10000)) << net::BSDSocket::runningLoops() << " loops";
    EXPECT_TRUE(nettest::waitUntil([&] { return nettest::threadCount() <= threads; }))
        << nettest::threadCount() << " threads, " << threads << " before";
    EXPECT_EQ(nettest::descriptorCount(), descriptors);
    step(60);  // no timer of a released connection is left to fire
    EXPECT_EQ(eventCount(net::EVENT_SERVER_DIDCONNECTION), 1001u);
    EXPECT_EQ(events_.size(), 1501u) << "no time-out, no connect error";
}

}  // namespace
