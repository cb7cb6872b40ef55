/*
 * Runs an interval action over its own duration but with its progress bent by a power curve; the
 * wrapper keeps the time, and the inner action is started, updated and stopped through it without
 * being stepped.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

namespace engine {
namespace {

template <typename T>
T* createEase(ActionInterval* action, float rate) {
    auto* ease = new T();
    ease->initWithAction(action, rate);
    ease->autorelease();
    return ease;
}

}  // namespace

bool EaseRateAction::initWithAction(ActionInterval* action, float rate) {
    inner_ = action;
    // A rate of zero or less becomes 1, a straight line, which also keeps EaseOut from dividing by
    // zero.
    rate_ = rate > 0.0f ? rate : 1.0f;
    return initWithDuration(action ? action->getDuration() : 0.0f);
}

void EaseRateAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseRateAction::stop() {
    if (inner_ && target_) inner_->stop();
    ActionInterval::stop();
}

void EaseRateAction::update(float t) {
    // The end bypasses the curve, so the inner action receives exactly 1 and lands on its end
    // value.
    if (inner_ && target_) inner_->update(t >= 1.0f ? 1.0f : ease(t));
}

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return createEase<EaseIn>(action, rate);
}
float EaseIn::ease(float t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return createEase<EaseOut>(action, rate);
}
float EaseOut::ease(float t) const { return std::pow(t, 1.0f / rate_); }

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) {
    return createEase<EaseInOut>(action, rate);
}
float EaseInOut::ease(float t) const {
    // Each half is a scaled curve, and they meet at 0.5. With rate 2, t = 0.25 gives 0.125 and t =
    // 0.75 gives 0.875.
    float doubled = t * 2.0f;
    if (doubled < 1.0f) {
        return 0.5f * std::pow(doubled, rate_);
    }
    return 1.0f - 0.5f * std::pow(2.0f - doubled, rate_);
}

}  // namespace engine
