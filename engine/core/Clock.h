#pragma once
// Where the frame loop gets its time from. The desktop runner uses the wall clock; tests use the
// manual clock and advance virtual time frame by frame, so every timer, action and time-out is
// deterministic. Neither clock ever sleeps.
#include <chrono>
#include <functional>

namespace engine {

class Clock {
public:
    virtual ~Clock();
    // Seconds since an arbitrary origin; never decreases.
    virtual double now() const = 0;
};

class WallClock : public Clock {
public:
    WallClock();
    double now() const override;

private:
    std::chrono::steady_clock::time_point origin_;
};

class ManualClock : public Clock {
public:
    double now() const override { return now_; }

    // Moves time without running any frame (negative amounts are ignored).
    void advance(double seconds);

    // Advances `seconds` in frames of `frameInterval`, calling `frame` after each move. A remainder
    // shorter than one frame is carried into the next step, so step(0.01) six times at 1/60 runs
    // three frames. Returns the number of frames run.
    int step(double seconds, double frameInterval, const std::function<void()>& frame);

private:
    double now_ = 0.0;
    double carried_ = 0.0;
};

}  // namespace engine
