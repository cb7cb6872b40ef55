#pragma once
// Actions change a node over time. The action manager starts an action on its target when it is
// run, steps it once per frame with the frame time, and stops and drops it when it is done.
//
// Timing: an interval action of duration d started at time T is done on the first frame at which
// T + d is reached (within a microsecond); its last update is always update(1), so end values are
// exact. An action run during a frame first moves on the next frame.
#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual bool isDone() const = 0;
    // Binds the action to its target and records the start values.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed; it no longer touches the target.
    virtual void stop();
    // Advances by dt seconds of frame time.
    virtual void step(double dt) = 0;
    // Applies progress t in [0, 1].
    virtual void update(float t) = 0;

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;

private:
    int tag_ = INVALID_TAG;
};

// An action with a known duration (0 for instant actions).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return static_cast<float>(duration_); }

protected:
    double duration_ = 0.0;
};

// Tolerance of frame-time arithmetic shared by the actions.
constexpr double kActionTimeTolerance = 1e-6;

}  // namespace engine
