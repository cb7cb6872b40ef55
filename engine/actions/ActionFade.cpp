/*
 * Moves a node's opacity in a straight line from the value it has at the start to a fixed end, 255
 * for FadeIn and 0 for FadeOut.
 */
#include "engine/actions/ActionFade.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    end_ = opacity;
    return true;
}

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* action = new FadeTo();
    action->initWithDuration(duration, opacity);
    action->autorelease();
    return action;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start and not in create(), so changes made to the node in between are taken into
    // account.
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float value = static_cast<float>(start_) + (static_cast<float>(end_) - start_) * t;
    // Rounded, not cut off: halfway from 255 to 0 is 127.5 and sets 128.
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration) {
    auto* action = new FadeIn();
    action->initWithDuration(duration, 255);
    action->autorelease();
    return action;
}

FadeOut* FadeOut::create(float duration) {
    auto* action = new FadeOut();
    action->initWithDuration(duration, 0);
    action->autorelease();
    return action;
}

}  // namespace engine
