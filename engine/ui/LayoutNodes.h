#pragma once
// The non-widget nodes a layout document can hold ("Node" and "Sprite"), with the action tag
// that binds them to the timeline, and the copying used when widgets are cloned.
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class LayoutNode : public Node, public TimelineTarget {
public:
    static LayoutNode* create();
};

class LayoutSprite : public Sprite, public TimelineTarget {
public:
    static LayoutSprite* create();
};

// Geometry, identity, colour and visibility of `from` onto `to` (not children, not handlers).
void copyNodeProperties(const Node& from, Node& to);

// A copy of a node the layout loader can make (widgets, layout nodes and sprites, plain nodes,
// sprites and labels) with its children; nullptr for other kinds, which cloning leaves out.
Node* cloneLayoutNode(const Node& node);

}  // namespace engine::ui
