#pragma once
// Children show only where a stencil node draws (alpha above the threshold), or only where it
// does not when inverted. The stencil is placed as if it were a child but is never drawn itself.
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_.get(); }
    // 0..1; at 1 (the default) any pixel the stencil draws counts.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }

    void visit(RenderContext& context, const AffineTransform& parentTransform) override;
    void onEnter() override;
    void onExit() override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1.0f;
    bool inverted_ = false;
};

// Children show only inside a rectangle of this node's space (drawn as its screen bounding box).
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& region);

    void setClippingRegion(const Rect& region) { region_ = region; }
    const Rect& getClippingRegion() const { return region_; }
    void setClippingEnabled(bool enabled) { enabled_ = enabled; }
    bool isClippingEnabled() const { return enabled_; }

    void visit(RenderContext& context, const AffineTransform& parentTransform) override;

private:
    Rect region_;
    bool enabled_ = true;
};

// Shared by the clipping nodes and the widgets that clip: children with negative z, the node,
// the rest, as the scene graph draws them.
void visitInDrawingOrder(Node& node, RenderContext& context, const AffineTransform& world);

}  // namespace engine
