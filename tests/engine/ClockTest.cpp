/*
 * Tests the manual clock, which turns stepped seconds into whole frames, and the wall clock, which
 * must not run backwards. The manual cases feed steps into a fresh clock and compare the callback
 * count, the returned count and the resulting time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Clock.h"

namespace {

struct StepCase {
    const char* name;
    std::vector<double> steps;
    double interval;
    int expectedFrames;
};

// Six steps of 0.01 s make 0.06 s, or 3.6 frames at 60 Hz, so 3 are due. Rows that end exactly on
// a frame boundary must not lose a frame to rounding.
TEST(ClockManual, StepSplitsIntoWholeFramesAndCarriesTheRest) {
    const StepCase cases[] = {
        {"one second at 60 Hz", {1.0}, 1.0 / 60, 60},
        {"two seconds at 30 Hz", {2.0}, 1.0 / 30, 60},
        {"less than a frame", {0.01}, 1.0 / 60, 0},
        {"remainders add up", {0.01, 0.01, 0.01, 0.01, 0.01, 0.01}, 1.0 / 60, 3},
        {"many single frames", std::vector<double>(600, 1.0 / 60), 1.0 / 60, 600},
        {"zero and negative steps", {0.0, -1.0}, 1.0 / 60, 0},
    };
    for (const auto& c : cases) {
        engine::ManualClock clock;
        int callbacks = 0;
        int returned = 0;
        for (double seconds : c.steps) {
            returned += clock.step(seconds, c.interval, [&callbacks] { ++callbacks; });
        }
        EXPECT_EQ(callbacks, c.expectedFrames) << c.name;
        EXPECT_EQ(returned, c.expectedFrames) << c.name;
        // The clock shows finished frames only: after the 0.06 s row it reads 0.05, with the
        // remainder kept aside.
        EXPECT_NEAR(clock.now(), c.expectedFrames * c.interval, 1e-9) << c.name;
    }
}

TEST(ClockManual, EachFrameSeesTimeAdvancedByOneInterval) {
    engine::ManualClock clock;
    std::vector<double> seen;
    // Time moves before the callback runs, so the first frame already sees 1/60, not 0.
    clock.step(0.05, 1.0 / 60, [&] { seen.push_back(clock.now()); });
    ASSERT_EQ(seen.size(), 3u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_NEAR(seen[i], static_cast<double>(i + 1) / 60, 1e-12);
    }
}

TEST(ClockManual, AdvanceMovesTimeWithoutFrames) {
    engine::ManualClock clock;
    clock.advance(2.5);
    clock.advance(-1.0);
    EXPECT_DOUBLE_EQ(clock.now(), 2.5);
    // Time added by advance() is not owed as frames, and the negative advance was ignored.
    EXPECT_EQ(clock.step(0.0, 1.0 / 60, [] { FAIL() << "no frame expected"; }), 0);
}

TEST(ClockWall, NeverGoesBackwards) {
    engine::WallClock clock;
    double previous = clock.now();
    for (int i = 0; i < 1000; ++i) {
        double current = clock.now();
        // Equal readings are allowed, as two calls may fall within one tick.
        EXPECT_GE(current, previous);
        previous = current;
    }
}

}  // namespace
