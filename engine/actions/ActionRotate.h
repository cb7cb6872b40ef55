#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Rotates the target by an angle in degrees (clockwise positive).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float start_ = 0.0f;
    float delta_ = 0.0f;
};

// Rotates the target to an angle the short way round.
class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float angle);
    void startWithTarget(Node* target) override;

private:
    float end_ = 0.0f;
};

}  // namespace engine
