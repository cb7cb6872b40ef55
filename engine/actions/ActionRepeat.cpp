/*
 * Restarts one inner action again and again on the same target, either a set number of times or
 * until stopped. The counted form is driven by progress: update turns t into elapsed time and
 * closes as many loops as fit into it. The endless form hands raw time to the inner action through
 * step and restarts it when it is done.
 */
#include "engine/actions/ActionRepeat.h"

#include <algorithm>
#include <cmath>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    // Without an action the count becomes 0, which keeps the other methods from touching a null
    // inner_.
    repeat->times_ = action ? times : 0;
    repeat->initWithDuration(action ? action->getDuration() * static_cast<float>(times) : 0.0f);
    repeat->autorelease();
    return repeat;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
    if (times_ > 0) {
        inner_->startWithTarget(target);
        innerRunning_ = true;
    }
}

void Repeat::stop() {
    if (innerRunning_) {
        innerRunning_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    double length = times_ > 0 ? inner_->getDuration() : 0.0;
    double now = t >= 1.0f ? duration_ : t * duration_;
    // Every loop that has ended by now finishes exactly and the next one starts afresh.
    while (target_ && completed_ < times_) {
        // With three loops of 2 s and now at 5, the ends at 2 and 4 are passed and 6 breaks out;
        // the code below then sets the third loop to 0.5.
        double loopEnd = (completed_ + 1) * length;
        if (now + kActionTimeTolerance < loopEnd) {
            break;
        }
        inner_->update(1.0f);
        if (!innerRunning_) {
            return;  // stopped from inside the last update
        }
        inner_->stop();
        innerRunning_ = false;
        if (++completed_ < times_ && target_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
    }
    if (target_ && innerRunning_ && length > 0.0) {
        double local = (now - completed_ * length) / length;
        inner_->update(static_cast<float>(std::clamp(local, 0.0, 1.0)));
    }
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    repeat->initWithDuration(0.0f);
    repeat->autorelease();
    return repeat;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    if (inner_ && target_) inner_->stop();
    ActionInterval::stop();
}

void RepeatForever::step(double dt) {
    if (!inner_ || !target_) {
        return;
    }
    inner_->step(dt);
    // target_ is checked again because the inner step may have stopped this action.
    if (target_ && inner_->isDone()) {
        // Carry the part of the frame past the end into the next round.
        double overflow = inner_->getElapsed() - inner_->getDuration();
        inner_->startWithTarget(target_);
        if (overflow > kActionTimeTolerance) {
            inner_->step(overflow);
        }
    }
}

}  // namespace engine
