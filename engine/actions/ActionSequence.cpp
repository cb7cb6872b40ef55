/*
 * Plays actions back to back as one interval. Creation records where each action begins; update
 * turns t into elapsed time, finishes the actions that have ended by then and starts the next
 * within the same call. current_ and currentStarted_ mark the position, and stop clears the flag,
 * which is how update notices that it was stopped from inside.
 */
#include "engine/actions/ActionSequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    double total = 0.0;
    for (FiniteTimeAction* action : actions) {
        if (action) {
            sequence->actions_.emplace_back(action);
            // Durations of 1, 2 and 3 give starts of 0, 1 and 3 and a total of 6.
            sequence->starts_.push_back(total);
            total += action->getDuration();
        }
    }
    sequence->initWithDuration(static_cast<float>(total));
    sequence->autorelease();
    return sequence;
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) {
        actions_[current_]->stop();
    }
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float t) {
    double now = t >= 1.0f ? duration_ : t * duration_;
    while (target_ && current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            action->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = starts_[current_];
        double length = action->getDuration();
        if (now + kActionTimeTolerance >= start + length) {
            // An action of zero length also gets its start, final update and stop, in that order.
            action->update(1.0f);
            // The last update may have stopped this sequence (a call that stops its node's
            // actions, a remove-self): then there is nothing more to do.
            if (!currentStarted_) {
                return;
            }
            action->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        action->update(static_cast<float>(std::clamp((now - start) / length, 0.0, 1.0)));
        return;
    }
}

}  // namespace engine
