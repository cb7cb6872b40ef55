/*
 * Maps node space onto the target bitmap and keeps the clipping for nested nodes. Rectangles and
 * stencil masks live on two separate stacks, and the canvas holds the one in force from each, so
 * every push needs its matching pop in reverse order. A stencil is first drawn through a second
 * context into a scratch bitmap, then turned into a mask combined with its parent.
 */
#include "engine/render/RenderContext.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

// A design size that is not positive falls back to the bitmap's own, giving scale 1. A 1280-wide
// design on a 2560-wide bitmap gives scale 2.
RenderContext::RenderContext(Bitmap& target, float designWidth, float designHeight)
    : target_(target),
      canvas_(target),
      designWidth_(designWidth > 0 ? designWidth : static_cast<float>(target.width())),
      designHeight_(designHeight > 0 ? designHeight : static_cast<float>(target.height())),
      scaleX_(static_cast<float>(target.width()) / designWidth_),
      scaleY_(static_cast<float>(target.height()) / designHeight_) {}

// The b and d terms are negated because canvas y runs down. At scale 1 and design height 720, a
// node at y 100 lands on canvas row 620.
Transform2D RenderContext::toCanvas(const AffineTransform& w) const {
    // Canvas x = sx * world x; canvas y = sy * (designHeight - world y).
    return {scaleX_ * w.a, -scaleY_ * w.b, scaleX_ * w.c, -scaleY_ * w.d, scaleX_ * w.tx,
            scaleY_ * (designHeight_ - w.ty)};
}

IntRect RenderContext::canvasRectOf(const Rect& local, const AffineTransform& world) const {
    Transform2D m = toCanvas(world) * Transform2D::translation(local.origin.x, local.origin.y);
    // All four corners are mapped, since a turned node can have any of them outermost; the result
    // is then their bounding box.
    Point2 corners[4] = {m.apply({0, 0}), m.apply({local.size.width, 0}), m.apply({0, local.size.height}),
                         m.apply({local.size.width, local.size.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const auto& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    auto clampf = [](float v) { return std::max(-1e6f, std::min(1e6f, v)); };
    // Pixels whose centres lie inside.
    int x0 = static_cast<int>(std::ceil(clampf(minX) - 0.5f));
    // The far edge is exclusive and rounds like the near one, so rectangles sharing an edge share
    // no pixel. Edges 10.5 and 20.5 give pixels 10 to 19.
    int x1 = static_cast<int>(std::ceil(clampf(maxX) - 0.5f));
    int y0 = static_cast<int>(std::ceil(clampf(minY) - 0.5f));
    int y1 = static_cast<int>(std::ceil(clampf(maxY) - 0.5f));
    return IntRect{x0, y0, x1 - x0, y1 - y0}.intersect({0, 0, target_.width(), target_.height()});
}

void RenderContext::pushClipRect(const IntRect& rect) {
    // The old rectangle is saved whole, because an intersection cannot be undone; nested clips can
    // only narrow.
    clipStack_.push_back(canvas_.clipRect());
    canvas_.setClipRect(canvas_.clipRect().intersect(rect));
}

void RenderContext::popClipRect() {
    if (clipStack_.empty()) return;
    canvas_.setClipRect(clipStack_.back());
    clipStack_.pop_back();
}

void RenderContext::pushStencil(Node& stencil, const AffineTransform& world, float alphaThreshold, bool inverted) {
    if (!scratch_ || scratch_->width() != target_.width() || scratch_->height() != target_.height()) {
        scratch_ = std::make_unique<Bitmap>(target_.width(), target_.height(), 0);
    } else {
        scratch_->fill(0);
    }
    {
        // The stencil draws with the same mapping into the scratch bitmap, unclipped by masks.
        RenderContext stencilContext(*scratch_, designWidth_, designHeight_);
        stencilContext.canvas_.setClipRect(canvas_.clipRect());
        stencil.visit(stencilContext, world);
        drawCalls_ += stencilContext.drawCalls_;
    }
    // The mask on top already includes those below it, so it is the only parent needed.
    const CoverageMask* parent = maskStack_.empty() ? nullptr : maskStack_.back().get();
    maskStack_.push_back(std::make_unique<CoverageMask>(
        CoverageMask::fromStencil(*scratch_, alphaThreshold, inverted, parent, canvas_.clipRect())));
    // Masks are held by unique_ptr, so this address stays good when the stack grows.
    canvas_.setMask(maskStack_.back().get());
}

void RenderContext::popStencil() {
    if (maskStack_.empty()) return;
    maskStack_.pop_back();
    // The canvas was last given the mask just destroyed, so it must get the next one, or null,
    // before anything draws.
    canvas_.setMask(maskStack_.empty() ? nullptr : maskStack_.back().get());
}

}  // namespace engine
