/*
 * Turns a node by an angle or to an angle, from the rotation it has when the action starts. Both
 * forms share one update; the second only works out its own delta at the start.
 */
#include "engine/actions/ActionRotate.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaAngle) {
    auto* action = new RotateBy();
    action->initWithDuration(duration);
    action->delta_ = deltaAngle;
    action->autorelease();
    return action;
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateTo* RotateTo::create(float duration, float angle) {
    auto* action = new RotateTo();
    action->initWithDuration(duration);
    action->end_ = angle;
    action->autorelease();
    return action;
}

void RotateTo::startWithTarget(Node* target) {
    RotateBy::startWithTarget(target);
    // The short way: the difference folded into [-180, 180].
    float difference = std::fmod(end_ - start_, 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns on through 360
    // instead of back.
    if (difference > 180.0f) {
        difference -= 360.0f;
    } else if (difference < -180.0f) {
        difference += 360.0f;
    }
    delta_ = difference;
}

}  // namespace engine
