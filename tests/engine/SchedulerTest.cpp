/*
 * Drives the engine's scheduler through a Director whose frames the test steps by hand, then
 * compares the frames on which callbacks ran with exact expected numbers. Sixty frames make one
 * second, so a duration turns into a frame number by multiplying by 60. Callbacks record into
 * local variables by reference, and the checks read them once stepping has returned. Later tests
 * cover pausing, changes made from inside callbacks, work posted from another thread, and a
 * director that is stopped, paused or reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "DirectorFixture.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"

namespace {

using engine::Scheduler;

// Timers are identified by target address together with a key, so a test needing several
// independent owners declares more local ints beside the shared one.
class SchedulerTest : public enginetest::DirectorTest {
protected:
    Scheduler* scheduler() { return director()->getScheduler(); }
    // The frame number (1-based) during which something happened.
    unsigned long long frame() { return director()->getTotalFrames(); }
    int target = 0;  // any address serves as a target
};

// An interval of 0.05 s is 3 frames of 1/60 s, so 60 frames give 60 / 3 = 20 firings. Adding up
// float frame times must not push a firing into the next frame, or the count would fall short.
TEST_F(SchedulerTest, RepeatingTimerFiresTwentyTimesASecondAtFiftyMilliseconds) {
    int fired = 0;
    scheduler()->schedule([&](float) { ++fired; }, &target, 0.05f, false, "tick");
    director()->step(1.0);
    EXPECT_EQ(fired, 20);
}

// 2 s x 60 = frame 120, so frame 119 must still be silent. A repeat of 0 means a single firing,
// after which the timer removes itself and its key no longer counts as scheduled.
TEST_F(SchedulerTest, DelayOfTwoSecondsFiresOnFrameOneHundredTwenty) {
    std::vector<unsigned long long> firedOn;
    scheduler()->schedule([&](float) { firedOn.push_back(frame()); }, &target, 0.0f, 0, 2.0f,
                          false, "once");
    director()->stepFrames(119);
    EXPECT_TRUE(firedOn.empty());
    director()->stepFrames(1);
    EXPECT_EQ(firedOn, std::vector<unsigned long long>{120});
    director()->step(5.0);
    EXPECT_EQ(firedOn.size(), 1u);
    EXPECT_FALSE(scheduler()->isScheduled("once", &target));
}

// One row of the timing table. The interval, delay and seconds are in seconds, and repeat counts
// the firings after the first, so repeat 2 gives three. Expected frames are counted from 1.
struct TimingCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    double seconds;
    std::vector<unsigned long long> expectedFrames;
};

// Without a delay the first firing waits one full interval: 0.1 s is 6 frames, giving 6, 12, 18.
// With a delay, the delay takes the place of that first wait: 0.5 s is frame 30, then 36 and 42.
// An interval of zero or shorter than a frame fires once per frame and does not catch up within
// one.
TEST_F(SchedulerTest, RepeatCountsAndDelaysFireOnTheExpectedFrames) {
    const unsigned forever = Scheduler::REPEAT_FOREVER;
    const TimingCase cases[] = {
        {"repeat 2 fires three times", 0.1f, 2, 0.0f, 1.0, {6, 12, 18}},
        {"delay then interval", 0.1f, 2, 0.5f, 1.0, {30, 36, 42}},
        {"repeat 0 fires once", 0.25f, 0, 0.0f, 2.0, {15}},
        {"every frame", 0.0f, forever, 0.0f, 4.0 / 60, {1, 2, 3, 4}},
        {"once on the next frame", 0.0f, 0, 0.0f, 1.0, {1}},
        {"forever after a delay", 0.5f, forever, 1.0f, 2.0, {60, 90, 120}},
        {"interval shorter than a frame fires once per frame", 0.001f, 3, 0.0f, 1.0, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        // Restarts the frame count, since every row's expected frames are counted from 1.
        director()->reset();
        std::vector<unsigned long long> firedOn;
        scheduler()->schedule([&](float) { firedOn.push_back(frame()); }, &target, c.interval,
                              c.repeat, c.delay, false, "timer");
        director()->step(c.seconds);
        EXPECT_EQ(firedOn, c.expectedFrames) << c.name;
    }
}

// The first firing reports the whole 0.5 s delay, not one frame or one interval, and the second
// reports the 0.1 s since then. The tolerance allows for rounding as frame times are summed.
TEST_F(SchedulerTest, CallbackReceivesTimeSinceItsLastFiring) {
    std::vector<float> deltas;
    scheduler()->schedule([&](float dt) { deltas.push_back(dt); }, &target, 0.1f, 1, 0.5f, false,
                          "timer");
    director()->step(1.0);
    ASSERT_EQ(deltas.size(), 2u);
    EXPECT_NEAR(deltas[0], 0.5f, 1e-4);
    EXPECT_NEAR(deltas[1], 0.1f, 1e-4);
}

// Lower priority numbers run earlier, and equal ones keep the order in which they were added. The
// timer is scheduled before any update yet comes last, because all updates run ahead of the timers
// in a frame.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenInsertionAndBeforeTimers) {
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0, d = 0;
    scheduler()->schedule([&](float) { order.push_back("timer"); }, &a, 0.0f, false, "t");
    scheduler()->scheduleUpdate(&a, 5, false, [&](float) { order.push_back("p5"); });
    scheduler()->scheduleUpdate(&b, 0, false, [&](float) { order.push_back("p0 first"); });
    scheduler()->scheduleUpdate(&c, -1, false, [&](float) { order.push_back("p-1"); });
    scheduler()->scheduleUpdate(&d, 0, false, [&](float) { order.push_back("p0 second"); });
    director()->stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"p-1", "p0 first", "p0 second", "p5", "timer"}));

    // Rescheduling moves a target to its new priority.
    order.clear();
    // A target holds one update callback, so this replaces the old one: "p5" is absent from the
    // second list.
    scheduler()->scheduleUpdate(&a, -10, false, [&](float) { order.push_back("p-10"); });
    director()->stepFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"p-10", "p-1", "p0 first", "p0 second", "timer"}));
}

// Has no engine base class, which shows that the template overload needs nothing from its target
// but an update(float) member.
struct Ticker {
    int updates = 0;
    void update(float) { ++updates; }
};

// Three more frames after unscheduling must leave the count at 3.
TEST_F(SchedulerTest, TemplateUpdateCallsTheTargetsUpdate) {
    Ticker ticker;
    scheduler()->scheduleUpdate(&ticker, 0, false);
    director()->stepFrames(3);
    scheduler()->unscheduleUpdate(&ticker);
    director()->stepFrames(3);
    EXPECT_EQ(ticker.updates, 3);
    EXPECT_FALSE(scheduler()->isUpdateScheduled(&ticker));
}

// Frame numbers go on counting while the target is paused, so the half second completes on frame
// 20 + 100 + 10 = 130, not 30. The update callback belongs to the same target and pauses with it.
TEST_F(SchedulerTest, PausedTargetKeepsItsProgressUntilResumed) {
    std::vector<unsigned long long> firedOn;
    int updates = 0;
    scheduler()->schedule([&](float) { firedOn.push_back(frame()); }, &target, 0.5f, false, "t");
    scheduler()->scheduleUpdate(&target, 0, false, [&](float) { ++updates; });
    director()->stepFrames(20);
    scheduler()->pauseTarget(&target);
    EXPECT_TRUE(scheduler()->isTargetPaused(&target));
    director()->stepFrames(100);
    scheduler()->resumeTarget(&target);
    director()->stepFrames(10);
    // 20 frames before the pause and 10 after make the first half second.
    EXPECT_EQ(firedOn, std::vector<unsigned long long>{130});
    EXPECT_EQ(updates, 30);
}

TEST_F(SchedulerTest, TargetFirstSeenPausedStaysPausedAndUnknownTargetsIgnorePause) {
    int fired = 0;
    scheduler()->pauseTarget(&target);  // nothing scheduled yet: no effect
    // The true argument registers the target as paused, so the timer waits for resumeTarget and
    // then fires on each of the five following frames.
    scheduler()->schedule([&](float) { ++fired; }, &target, 0.0f, true, "t");
    director()->stepFrames(5);
    EXPECT_EQ(fired, 0);
    scheduler()->resumeTarget(&target);
    director()->stepFrames(5);
    EXPECT_EQ(fired, 5);
}

// The callback edits the timer list while the scheduler is walking it. The victim is due in the
// same frame but after "self", so removing it there must stop even its first firing.
TEST_F(SchedulerTest, ChangesDuringAnUpdateAreSafe) {
    int other = 0;
    int selfCount = 0, victimCount = 0, lateCount = 0;
    // Runs first and removes itself after two firings, the victim at once, and adds a new timer.
    scheduler()->schedule(
        [&](float) {
            ++selfCount;
            scheduler()->unschedule("victim", &other);
            scheduler()->schedule([&](float) { ++lateCount; }, &other, 0.0f, false, "late");
            if (selfCount == 2) {
                scheduler()->unschedule("self", &target);
            }
        },
        &target, 0.0f, false, "self");
    scheduler()->schedule([&](float) { ++victimCount; }, &other, 0.0f, false, "victim");
    director()->stepFrames(1);
    EXPECT_EQ(selfCount, 1);
    EXPECT_EQ(victimCount, 0);
    EXPECT_EQ(lateCount, 0);  // added during the update: first runs next frame
    director()->stepFrames(4);
    // "self" ran on frames 1 and 2 only. "late" fired once on each of frames 2 to 5, so scheduling
    // its key a second time during frame 2 neither added a second timer nor lost a firing.
    EXPECT_EQ(selfCount, 2);
    EXPECT_EQ(lateCount, 4);
}

TEST_F(SchedulerTest, RescheduleRestartsAndLastFiringMayScheduleTheSameKeyAgain) {
    std::vector<unsigned long long> firedOn;
    scheduler()->schedule([&](float) { firedOn.push_back(frame()); }, &target, 1.0f, false, "t");
    director()->stepFrames(30);
    // Scheduling the same key again throws away the 30 frames already waited: the full second
    // starts over and ends on frame 30 + 60 = 90.
    scheduler()->schedule([&](float) { firedOn.push_back(frame()); }, &target, 1.0f, false, "t");
    director()->stepFrames(60);
    EXPECT_EQ(firedOn, std::vector<unsigned long long>{90});

    firedOn.clear();
    int chain = 0;
    // A lambda cannot name itself, so it is held in a std::function captured by reference, which
    // has to stay alive while the chain runs. Each firing is the timer's last, and it schedules
    // its own key again before returning; clearing away the finished timer must not take the new
    // one with it. From frame 90, steps of 0.1 s give 96, 102 and 108.
    std::function<void(float)> again = [&](float) {
        firedOn.push_back(frame());
        if (++chain < 3) {
            scheduler()->schedule(again, &target, 0.0f, 0, 0.1f, false, "chain");
        }
    };
    scheduler()->unscheduleAllForTarget(&target);
    scheduler()->schedule(again, &target, 0.0f, 0, 0.1f, false, "chain");
    director()->step(1.0);
    EXPECT_EQ(firedOn, (std::vector<unsigned long long>{96, 102, 108}));
}

// Both targets use the key "a", so the target address has to be part of a timer's identity. The
// call drops the update callback as well as the timers, which is why mine stays at 0.
TEST_F(SchedulerTest, UnscheduleAllForTargetLeavesOtherTargets) {
    int other = 0;
    int mine = 0, theirs = 0;
    scheduler()->schedule([&](float) { ++mine; }, &target, 0.0f, false, "a");
    scheduler()->scheduleUpdate(&target, 0, false, [&](float) { ++mine; });
    scheduler()->schedule([&](float) { ++theirs; }, &other, 0.0f, false, "a");
    scheduler()->unscheduleAllForTarget(&target);
    director()->stepFrames(2);
    EXPECT_EQ(mine, 0);
    EXPECT_EQ(theirs, 2);
    EXPECT_FALSE(scheduler()->isScheduled("a", &target));
    EXPECT_TRUE(scheduler()->isScheduled("a", &other));
}

// Derives from Ref so that RefPtr can own it and its members can be used as selectors. The two
// methods add 1 and 100, so one total shows how often each ran.
struct Counter : engine::Ref {
    int ticks = 0;
    void tick(float) { ++ticks; }
    void other(float) { ticks += 100; }
};

// In one second the 0.5 s timer ticks twice and the one-shot adds 100 once, making 102. After
// unscheduling, another second must add nothing.
TEST_F(SchedulerTest, SelectorTimersAreKeyedByMemberFunction) {
    engine::RefPtr<Counter> counter = engine::makeRef<Counter>();
    scheduler()->schedule(CC_SCHEDULE_SELECTOR(Counter::tick), counter.get(), 0.5f, false);
    scheduler()->schedule(CC_SCHEDULE_SELECTOR(Counter::other), counter.get(), 0.0f, 0, 0.0f,
                          false);
    director()->step(1.0);
    EXPECT_EQ(counter->ticks, 102);
    EXPECT_TRUE(scheduler()->isScheduled(CC_SCHEDULE_SELECTOR(Counter::tick), counter.get()));
    scheduler()->unschedule(CC_SCHEDULE_SELECTOR(Counter::tick), counter.get());
    director()->step(1.0);
    EXPECT_EQ(counter->ticks, 102);
}

TEST_F(SchedulerTest, WorkPostedByAnotherThreadRunsOnTheNextFrameOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // Names the test's thread as the main one, the thread that steps the frames and so drains the
    // queue.
    engine::MainThreadQueue::instance().setMainThread(mainThread);
    std::thread::id ranOn;
    unsigned long long ranInFrame = 0;
    std::thread worker([&] {
        engine::performFunctionInMainThread([&] {
            ranOn = std::this_thread::get_id();
            ranInFrame = frame() ;
        });
    });
    // Joining first guarantees that the work is queued before the frame is stepped. The queued
    // function writes to locals of this test, so it must run before they go out of scope.
    worker.join();
    EXPECT_EQ(ranInFrame, 0u);  // nothing runs until a frame drains the queue
    director()->stepFrames(1);
    EXPECT_EQ(ranOn, mainThread);
    EXPECT_EQ(ranInFrame, 1u);
    EXPECT_EQ(engine::MainThreadQueue::instance().pending(), 0u);
}

// Frames stepped while the loop is stopped do not count: 30 + 29 frames leave the timer one short
// of its second, and the next frame fires it. A paused director is tested just after a firing, so
// two seconds of pause add nothing and one second after resuming gives exactly one more.
TEST_F(SchedulerTest, StoppedFrameLoopCountsNoTimeAndPausedDirectorRunsNoTimers) {
    std::vector<unsigned long long> firedOn;
    scheduler()->schedule([&](float) { firedOn.push_back(frame()); }, &target, 1.0f, false, "t");
    director()->stepFrames(30);
    director()->stopAnimation();
    director()->step(10.0);  // in the background: no frames, no time
    director()->startAnimation();
    director()->stepFrames(29);
    EXPECT_TRUE(firedOn.empty());
    director()->stepFrames(1);
    ASSERT_EQ(firedOn.size(), 1u);

    director()->pause();
    director()->step(2.0);
    EXPECT_EQ(firedOn.size(), 1u);
    director()->resume();
    director()->step(1.0);
    EXPECT_EQ(firedOn.size(), 2u);
}

// Even when posted from the test's own thread the function waits in the queue, so reset can still
// drop it before a frame runs it.
TEST_F(SchedulerTest, ResetDropsWorkOtherThreadsLeftWaiting) {
    bool ran = false;
    engine::performFunctionInMainThread([&ran] { ran = true; });
    director()->reset();
    director()->stepFrames(1);
    EXPECT_FALSE(ran);
    EXPECT_EQ(engine::MainThreadQueue::instance().pending(), 0u);
}

}  // namespace
