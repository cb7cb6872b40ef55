/*
 * Runs several actions on one target at the same time, each at its own progress. update turns t
 * into elapsed time, divides it by each action's own length and ends the shorter ones early;
 * running_ tells which actions still need a stop.
 */
#include "engine/actions/ActionSpawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* spawn = new Spawn();
    float longest = 0.0f;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            spawn->actions_.emplace_back(action);
            longest = std::max(longest, action->getDuration());
        }
    }
    spawn->initWithDuration(longest);
    spawn->autorelease();
    return spawn;
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    running_.assign(actions_.size(), true);
    for (auto& action : actions_) {
        action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size() && i < running_.size(); ++i) {
        if (running_[i]) {
            // Cleared before the call, so that a nested stop does not stop the same action twice.
            running_[i] = false;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

void Spawn::update(float t) {
    double now = t >= 1.0f ? duration_ : t * duration_;
    for (size_t i = 0; i < actions_.size() && target_; ++i) {
        if (!running_[i]) {
            continue;
        }
        FiniteTimeAction* action = actions_[i].get();
        double length = action->getDuration();
        if (now + kActionTimeTolerance >= length) {
            action->update(1.0f);
            // If the last update stopped this spawn, stop() has already ended the action.
            if (target_ && running_[i]) {
                running_[i] = false;
                action->stop();
            }
        } else {
            action->update(static_cast<float>(now / length));
        }
    }
}

}  // namespace engine
