#pragma once
#include "engine/actions/ActionInterval.h"

namespace engine {

// Does nothing for a while; the usual first half of "later, do this".
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
};

}  // namespace engine
