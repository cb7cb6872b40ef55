#pragma once
#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace engine {

// Fades the target's opacity to a value from whatever it is when the action starts.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    bool initWithDuration(float duration, uint8_t opacity);

private:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

// Fades to fully opaque.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

// Fades to fully transparent.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

}  // namespace engine
