#pragma once
// Pumps the voice kit once per frame so that its callbacks run on the main thread.
#include "engine/scene/Node.h"

class DispatchMsgNode : public engine::Node {
public:
    static DispatchMsgNode* create();
    void update(float dt) override;
};
