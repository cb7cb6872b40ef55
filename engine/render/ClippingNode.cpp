/*
 * Limits what a subtree can paint while it is visited, by a stencil node's alpha or by a
 * rectangle. A visit computes the node's world transform, pushes its clip on the render context,
 * draws the node with its children, and pops the clip again. The stencil is not in the child list,
 * so entering, leaving and swapping it are handled here by hand.
 */
#include "engine/render/ClippingNode.h"

#include "engine/render/RenderContext.h"

namespace engine {

void visitInDrawingOrder(Node& node, RenderContext& context, const AffineTransform& world) {
    const auto& children = node.getChildren();
    size_t i = 0;
    // The index carries on into the second loop, so z orders -2, -1, 0, 3 put two children before
    // the node and two after. This needs the list to be sorted by z already, because the loop
    // stops at the first child that is not negative.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) children[i]->visit(context, world);
    node.draw(context, world);
    for (; i < children.size(); ++i) children[i]->visit(context, world);
}

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    node->init();
    node->setStencil(stencil);
    node->autorelease();
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    // The old stencil must leave while stencil_ still refers to it, before the assignment lets go
    // of it.
    if (stencil_ && isRunning()) stencil_->onExit();
    stencil_ = stencil;
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(RenderContext& context, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    AffineTransform world = getNodeToParentTransform().then(parentTransform);
    if (!stencil_ || !stencil_->isVisible()) {
        // Nothing is stencilled in: the clipped content shows only when inverted.
        if (inverted_) visitInDrawingOrder(*this, context, world);
        return;
    }
    // Both early returns above come before the push, so push and pop stay paired.
    context.pushStencil(*stencil_, world, alphaThreshold_, inverted_);
    visitInDrawingOrder(*this, context, world);
    context.popStencil();
}

ClippingRectangleNode* ClippingRectangleNode::create() { return create(Rect::ZERO); }

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& region) {
    auto* node = new ClippingRectangleNode();
    node->init();
    node->setClippingRegion(region);
    node->autorelease();
    return node;
}

void ClippingRectangleNode::visit(RenderContext& context, const AffineTransform& parentTransform) {
    if (!isVisible()) return;
    AffineTransform world = getNodeToParentTransform().then(parentTransform);
    if (!enabled_) {
        visitInDrawingOrder(*this, context, world);
        return;
    }
    context.pushClipRect(context.canvasRectOf(region_, world));
    visitInDrawingOrder(*this, context, world);
    context.popClipRect();
}

}  // namespace engine
