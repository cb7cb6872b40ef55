// Robots with a think time make each game move only that long after it fell to them, on the
// table's clock; readiness comes at once, and robots that wait at the same time move together.
#include <gtest/gtest.h>

#include "server/robots/RobotSeats.h"
#include "tests/server/GameTestSupport.h"

using namespace gametest;
using server::robots::RobotSeats;

namespace {

constexpr int64_t kThinkMs = 1000;

struct RobotTable {
    explicit RobotTable(uint16_t city) : t(testRule(city, 0), ""), robots(5, t.clock, kThinkMs) {
        for (uint16_t chair = 0; chair < 4; ++chair) {
            EXPECT_TRUE(t.table->sit(chair, SeatInfo{101u + chair, "机器人"}).ok());
            robots.assign(chair);
        }
    }
    ScriptedTable t;
    RobotSeats robots;
};

// Moves that change the round for everyone (pao choices, discards, claims and kongs).
size_t moves(const Events& events) {
    return countOf<ChipResult>(events) + countOf<OutCard>(events) + countOf<OperateResult>(events) +
           countOf<ListenCard>(events) + countOf<GameEnd>(events);
}

}  // namespace

TEST(RobotThinkTime, EachMoveWaitsItsThinkTimeOnTheTableClock) {
    RobotTable r(1);  // Vesho rules: no pao stage
    EXPECT_EQ(r.robots.run(*r.t.table), 4) << "readiness is at once";
    Events dealt = r.t.take();
    ASSERT_EQ(countOf<GameStart>(dealt), 4u);
    EXPECT_EQ(moves(dealt), 0u);
    ASSERT_EQ(r.robots.nextMoveMs(), kThinkMs);

    int64_t last = 0;  // when the last move fell to a robot
    size_t played = 0;
    for (int step = 0; step < 8; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        std::optional<int64_t> at = r.robots.nextMoveMs();
        ASSERT_TRUE(at);
        EXPECT_EQ(*at, last + kThinkMs) << "thinking starts when the move falls to the robot";
        r.t.clock.setMs(*at - 1);
        EXPECT_EQ(r.robots.run(*r.t.table), 0);
        EXPECT_TRUE(r.t.take().empty());
        r.t.clock.setMs(*at);
        EXPECT_GT(r.robots.run(*r.t.table), 0);
        played += moves(r.t.take());
        last = *at;
    }
    EXPECT_GE(played, 4u);
}

TEST(RobotThinkTime, RobotsThatWaitTogetherMoveTogether) {
    RobotTable r(0);  // Qelaro rules: four pao choices at once
    r.robots.run(*r.t.table);
    ASSERT_EQ(countOf<ChipBegin>(r.t.take()), 1u);
    r.t.clock.setMs(kThinkMs);
    r.robots.run(*r.t.table);
    Events events = r.t.take();
    EXPECT_EQ(countOf<ChipResult>(events), 4u);
    EXPECT_EQ(countOf<GameStart>(events), 4u);
    EXPECT_EQ(countOf<OutCard>(events), 0u) << "the dealer's turn has only begun";
}

TEST(RobotThinkTime, WithoutAThinkTimeRobotsPlayAtOnce) {
    ScriptedTable t(testRule(1, 0), "");
    RobotSeats robots(5, t.clock, 0);
    for (uint16_t chair = 0; chair < 4; ++chair) {
        ASSERT_TRUE(t.table->sit(chair, SeatInfo{101u + chair, "机器人"}).ok());
        robots.assign(chair);
    }
    robots.run(*t.table);
    EXPECT_EQ(countOf<GameEnd>(t.take()), 4u) << "the whole match without the clock moving";
    EXPECT_EQ(t.table->phase(), TablePhase::MatchOver);
    EXPECT_FALSE(robots.nextMoveMs());
}
