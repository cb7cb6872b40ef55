#pragma once
// The frame loop and its owners: the scheduler, the event dispatcher and the clock.
//
// One frame (mainLoop): time since the last frame from the clock; the scheduler update (which
// first runs the work other threads handed over); then the autorelease pool is drained. Tests
// install nothing: the director starts on a manual clock and step(seconds) runs frames of the
// frame interval over virtual time.
#include <memory>

#include "engine/core/Clock.h"

namespace engine {

class EventDispatcher;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // The runner installs a WallClock; the director starts with a ManualClock.
    void setClock(std::unique_ptr<Clock> clock);
    Clock& getClock() const { return *clock_; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // Duration of the last frame, in seconds.
    double getDeltaTime() const { return deltaTime_; }
    unsigned long long getTotalFrames() const { return totalFrames_; }

    // One frame, timed by the clock. Does nothing while the animation is stopped.
    void mainLoop();
    // How long the runner may wait before the next frame is due (0 when it is due now).
    double secondsUntilNextFrame() const;

    // Test helpers over the manual clock: run frames of the frame interval covering `seconds`
    // (a remainder shorter than a frame carries into the next call), or exactly `frames` frames.
    // Both return the number of frames run (0 when the clock is not a ManualClock).
    int step(double seconds);
    int stepFrames(int frames);

    // Frame loop stopped (application in the background): frames do nothing and time spent
    // stopped is not counted by anything. Starting again resumes from the current time.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    // Paused: frames still run but the scheduler gets no time.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // Back to the initial state: nothing scheduled, no listeners, a fresh manual clock at time 0,
    // animation running, frame interval 1/60. Tests call it between cases.
    void reset();

private:
    Director();
    void runFrame(double dt);
    ManualClock* manualClock() const;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Clock> clock_;
    double animationInterval_ = 1.0 / 60.0;
    double lastFrameTime_ = 0.0;
    double deltaTime_ = 0.0;
    unsigned long long totalFrames_ = 0;
    bool animating_ = true;
    bool paused_ = false;
};

}  // namespace engine
