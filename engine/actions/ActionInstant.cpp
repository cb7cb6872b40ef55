/*
 * Actions that do their whole work in one step: step() marks the action done and calls update(1)
 * once, and each class puts its effect there.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

template <typename T>
T* autoreleased(T* action) {
    action->autorelease();
    return action;
}

}  // namespace

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Cleared on each start so that the same object can run again after it has finished.
    done_ = false;
}

void ActionInstant::step(double) {
    done_ = true;  // first, so that an action stopped from inside its update stays done
    update(1.0f);
}

Show* Show::create() { return autoreleased(new Show()); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* action = new RemoveSelf();
    action->cleanup_ = cleanup;
    return autoreleased(action);
}
void RemoveSelf::update(float) {
    // Removal with cleanup can stop this very action while its update is running; step() has set
    // done_ before that.
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc();
    action->function_ = std::move(function);
    return autoreleased(action);
}
void CallFunc::update(float) {
    // Calling an empty std::function throws, so an action made without a function does nothing.
    if (function_) function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN();
    action->function_ = std::move(function);
    return autoreleased(action);
}
void CallFuncN::update(float) {
    if (function_ && target_) function_(target_);
}

}  // namespace engine
