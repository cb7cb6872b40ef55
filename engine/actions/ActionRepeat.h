#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times, restarting it from its target's current state each time.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 0;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

// Runs an interval action again and again until it is stopped; never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    void update(float) override {}

private:
    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
