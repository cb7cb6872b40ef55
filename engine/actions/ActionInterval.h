#pragma once
// Base of the actions that take time: progress is elapsed time over duration.
#include "engine/actions/Action.h"

namespace engine {

class ActionInterval : public FiniteTimeAction {
public:
    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(double dt) override;
    double getElapsed() const { return elapsed_; }

protected:
    bool initWithDuration(float duration);

private:
    double elapsed_ = 0.0;
};

}  // namespace engine
