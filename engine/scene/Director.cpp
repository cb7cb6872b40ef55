#include "engine/scene/Director.h"

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static teardown still reach their scheduler.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      clock_(std::make_unique<ManualClock>()) {}

void Director::setClock(std::unique_ptr<Clock> clock) {
    if (!clock) {
        return;
    }
    clock_ = std::move(clock);
    lastFrameTime_ = clock_->now();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) {
        animationInterval_ = seconds;
    }
}

ManualClock* Director::manualClock() const { return dynamic_cast<ManualClock*>(clock_.get()); }

void Director::mainLoop() {
    double now = clock_->now();
    if (!animating_) {
        lastFrameTime_ = now;
        return;
    }
    double dt = now - lastFrameTime_;
    lastFrameTime_ = now;
    runFrame(dt > 0.0 ? dt : 0.0);
}

void Director::runFrame(double dt) {
    ++totalFrames_;
    deltaTime_ = dt;
    if (!paused_) {
        scheduler_->update(dt);
    }
    AutoreleasePool::current().clear();
}

double Director::secondsUntilNextFrame() const {
    double wait = lastFrameTime_ + animationInterval_ - clock_->now();
    return wait > 0.0 ? wait : 0.0;
}

int Director::step(double seconds) {
    ManualClock* clock = manualClock();
    if (!clock) {
        ENGINE_LOG_ERROR("director: step needs the manual clock");
        return 0;
    }
    return clock->step(seconds, animationInterval_, [this] { mainLoop(); });
}

int Director::stepFrames(int frames) {
    ManualClock* clock = manualClock();
    if (!clock) {
        ENGINE_LOG_ERROR("director: stepFrames needs the manual clock");
        return 0;
    }
    for (int i = 0; i < frames; ++i) {
        clock->advance(animationInterval_);
        mainLoop();
    }
    return frames > 0 ? frames : 0;
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    if (!animating_) {
        animating_ = true;
        lastFrameTime_ = clock_->now();
    }
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::reset() {
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
    AutoreleasePool::current().clear();
    clock_ = std::make_unique<ManualClock>();
    animationInterval_ = 1.0 / 60.0;
    lastFrameTime_ = 0.0;
    deltaTime_ = 0.0;
    totalFrames_ = 0;
    animating_ = true;
    paused_ = false;
}

}  // namespace engine
