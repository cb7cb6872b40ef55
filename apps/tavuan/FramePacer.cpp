/*
 * Runs whole frame intervals only: whatever part of an interval is left over stays in the gap
 * between real time and the frame clock, and the next call picks it up.
 */
#include "apps/tavuan/FramePacer.h"

#include <algorithm>

#include "engine/scene/Director.h"

namespace runner {

FramePacer::FramePacer(double speed) : speed_(speed), start_(RealClock::now()) {}

double FramePacer::frameInterval() const { return engine::Director::getInstance()->getAnimationInterval(); }

double FramePacer::realSecondsSinceStart() const {
    return std::chrono::duration<double>(RealClock::now() - start_).count();
}

int FramePacer::runDueFrames(const std::function<void(bool lastDue)>& frame) {
    const double interval = frameInterval();
    const double target = realSecondsSinceStart() * speed_ - dropped_;
    int due = static_cast<int>((target - frameSeconds_) / interval);
    if (due > kMaxFramesPerCall) {
        // Example at speed 1 with an interval of 1/60 s: a 10 s stall makes about 600 frames due,
        // so 6 s are dropped and 240 frames run.
        dropped_ += (due - kMaxFramesPerCall) * interval;
        due = kMaxFramesPerCall;
    }
    for (int i = 0; i < due; ++i) {
        frameSeconds_ += interval;
        frame(i + 1 == due);
    }
    return std::max(due, 0);
}

double FramePacer::realSecondsUntilNextFrame() const {
    const double next = frameSeconds_ + frameInterval() + dropped_;
    return std::max(0.0, next / speed_ - realSecondsSinceStart());
}

}  // namespace runner
