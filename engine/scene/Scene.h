#pragma once
// The root of a tree the director runs. It covers the design area and places its children from
// the bottom-left corner.
#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
