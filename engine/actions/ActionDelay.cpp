/*
 * Creates ready-to-run delay actions.
 */
#include "engine/actions/ActionDelay.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->initWithDuration(duration);
    // A caller that keeps the action must retain it.
    action->autorelease();
    return action;
}

}  // namespace engine
