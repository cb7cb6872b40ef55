/*
 * Moves a node in a straight line from the position it has when the action starts; each update
 * places it from that saved start, so rounding errors do not add up over frames.
 */
#include "engine/actions/ActionMove.h"

#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* action = new MoveBy();
    action->initWithDuration(duration);
    action->delta_ = delta;
    action->autorelease();
    return action;
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(t >= 1.0f ? start_ + delta_ : start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    auto* action = new MoveTo();
    action->initWithDuration(duration);
    action->end_ = position;
    action->autorelease();
    return action;
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Must follow the base call, which reads start_: from (10, 0) to (30, 0) the offset is (20,
    // 0).
    delta_ = end_ - start_;
}

}  // namespace engine
