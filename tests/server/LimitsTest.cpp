// The stack's limits on a manual clock: rate windows per key, refusals logged once per interval,
// connection caps per peer and in total.
#include <gtest/gtest.h>

#include "server/limits/ConnectionCaps.h"
#include "server/limits/RateLimiter.h"
#include "server/limits/RefusalLog.h"
#include "tests/support/TestSupport.h"

using server::limits::ConnectionCaps;
using server::limits::RateLimiter;
using server::limits::RefusalLog;

TEST(Limits, ARateCountsEachKeyInASlidingWindow) {
    int64_t now = 1000;
    // Three events per 60000 ms. The clock reads now by reference, so changing the variable moves
    // the time.
    RateLimiter rate(3, 60000, [&] { return now; });
    EXPECT_TRUE(rate.allow("a"));
    now += 20000;
    EXPECT_TRUE(rate.allow("a"));
    EXPECT_TRUE(rate.allow("a"));
    EXPECT_FALSE(rate.allow("a"));
    EXPECT_TRUE(rate.allow("b")) << "keys are counted apart";
    // The first event, at 1000, leaves the window at 61000; it is 21000 now, so 40000 remain.
    EXPECT_EQ(rate.waitMs("a"), 40000);
    now += 39999;
    EXPECT_FALSE(rate.allow("a")) << "refusals are not counted, but the window has not moved yet";
    now += 1;
    EXPECT_TRUE(rate.allow("a")) << "the first event has left the window";
    // Only the first event has left. The two from 21000 and the one just allowed fill the window
    // again.
    EXPECT_FALSE(rate.allow("a"));
    EXPECT_EQ(rate.waitMs("nobody"), 0);

    // A limit of zero refuses even the first event.
    RateLimiter none(0, 60000, [&] { return now; });
    EXPECT_FALSE(none.allow("a"));
}

TEST(Limits, ARefusalIsLoggedOncePerKeyAndIntervalWithTheCountOfTheOthers) {
    int64_t now = 0;
    RefusalLog refusals(60000, [&] { return now; });
    testsupport::LogCapture log(engine::LogLevel::Warning);
    // True means that a line was written; false means that the refusal was only counted.
    EXPECT_TRUE(refusals.refused("web: refused for", "10.0.0.1", "too often"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(refusals.refused("web: refused for", "10.0.0.1", "too often"));
    }
    EXPECT_TRUE(refusals.refused("web: refused for", "10.0.0.2", "too often"));
    now = 60000;
    EXPECT_TRUE(refusals.refused("web: refused for", "10.0.0.1", "too often"));
    EXPECT_EQ(log.count("web: refused for 10.0.0.1: too often"), 2u);
    // The count covers the five silent refusals, not the one that was logged.
    EXPECT_TRUE(log.contains("web: refused for 10.0.0.1: too often (5 more refused since the last line)"));
    EXPECT_EQ(log.count("10.0.0.2"), 1u);
}

TEST(Limits, ConnectionsAreCappedPerPeerAndInTotal) {
    // Two connections per peer, three in all. A null result admits; anything else is a refusal.
    ConnectionCaps caps({2, 3});
    EXPECT_EQ(caps.admit("a"), nullptr);
    EXPECT_EQ(caps.admit("a"), nullptr);
    EXPECT_NE(caps.admit("a"), nullptr) << "the third of one peer";
    EXPECT_EQ(caps.admit("b"), nullptr);
    EXPECT_NE(caps.admit("c"), nullptr) << "the fourth in all";
    EXPECT_EQ(caps.total(), 3u);
    caps.release("a");
    EXPECT_EQ(caps.ofPeer("a"), 1u);
    EXPECT_EQ(caps.admit("c"), nullptr);
    caps.release("unknown");
    caps.release("c");
    caps.release("c");
    // After the readmission a, b and c hold one each. The first release of c leaves two, and
    // neither the second nor the unknown peer lowers that.
    EXPECT_EQ(caps.total(), 2u) << "a release without an admission changes nothing";
}
