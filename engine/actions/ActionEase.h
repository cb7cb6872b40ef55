#pragma once
// Easing: the wrapped action's progress passes through a curve with a rate.
#include "engine/actions/ActionInterval.h"

namespace engine {

class EaseRateAction : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }
    bool initWithAction(ActionInterval* action, float rate);

protected:
    virtual float ease(float t) const = 0;
    float rate_ = 1.0f;

private:
    RefPtr<ActionInterval> inner_;
};

// Starts slowly: t^rate.
class EaseIn : public EaseRateAction {
public:
    static EaseIn* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;
};

// Ends slowly: t^(1/rate).
class EaseOut : public EaseRateAction {
public:
    static EaseOut* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;
};

// Slow at both ends.
class EaseInOut : public EaseRateAction {
public:
    static EaseInOut* create(ActionInterval* action, float rate);

protected:
    float ease(float t) const override;
};

}  // namespace engine
