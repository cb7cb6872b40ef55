/*
 * Adds up frame time and turns it into progress from 0 to 1 for the derived action's update().
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

bool ActionInterval::initWithDuration(float duration) {
    duration_ = std::max(0.0f, duration);
    elapsed_ = 0.0;
    return true;
}

bool ActionInterval::isDone() const { return elapsed_ + kActionTimeTolerance >= duration_; }

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0.0;
}

void ActionInterval::step(double dt) {
    // A negative dt counts as 0, so progress never runs backwards.
    elapsed_ += std::max(0.0, dt);
    // A duration of 0 is done at once, so the division is not reached.
    double progress = isDone() ? 1.0 : elapsed_ / duration_;
    update(static_cast<float>(std::clamp(progress, 0.0, 1.0)));
}

}  // namespace engine
