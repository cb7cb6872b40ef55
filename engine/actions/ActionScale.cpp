/*
 * Scales a node linearly on each axis, from the scale it has at the start to an end scale. The
 * relative form works out that end scale when it starts and then shares the same update.
 */
#include "engine/actions/ActionScale.h"

#include "engine/scene/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->initWithDuration(duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    action->autorelease();
    return action;
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    // Uses the end factors themselves, so rounding in the interpolation cannot leave the final
    // scale slightly off.
    if (t >= 1.0f) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleBy();
    action->initWithDuration(duration);
    action->byX_ = scaleX;
    action->byY_ = scaleY;
    action->autorelease();
    return action;
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Computed afresh at each start, so repeating a factor of 2 from scale 1 gives 2, then 4.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

}  // namespace engine
