#pragma once
// Keeps the frame loop in step with real time: frames of the director's frame interval on its
// manual clock, as many as `speed` times the real time since start asks for. At speed 1 that is
// 60 frames a second; at speed N every timer, action and countdown runs N times faster while
// the network (real sockets, real HTTP) keeps its own pace. A frame loop that falls far behind
// (a stall, a debugger) drops the time instead of racing to catch up.
#include <chrono>
#include <functional>

namespace runner {

class FramePacer {
public:
    using RealClock = std::chrono::steady_clock;

    explicit FramePacer(double speed);

    // Runs the frames due by now (at most kMaxFramesPerCall), calling `frame` for each; the
    // frame function runs exactly one frame. Returns how many ran.
    int runDueFrames(const std::function<void(bool lastDue)>& frame);
    // Real seconds until the next frame is due.
    double realSecondsUntilNextFrame() const;
    // Frame-clock seconds since start.
    double frameClockSeconds() const { return frameSeconds_; }
    double speed() const { return speed_; }

    static constexpr int kMaxFramesPerCall = 240;

private:
    double frameInterval() const;
    double realSecondsSinceStart() const;

    double speed_;
    RealClock::time_point start_;
    double frameSeconds_ = 0.0;  // frame-clock time of the frames run
    double dropped_ = 0.0;       // frame-clock time given up after falling behind
};

}  // namespace runner
