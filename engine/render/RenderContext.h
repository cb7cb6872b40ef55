#pragma once
// What a node draws into: the canvas of the frame being rendered, the map from design space
// (y up, origin bottom-left) to canvas pixels, and the clipping in force. Clipping nodes push a
// rectangle or a stencil mask for their children and pop it afterwards.
#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/Canvas.h"

namespace engine {

class Node;

class RenderContext {
public:
    // `target` shows the design area of designWidth x designHeight, scaled to the bitmap's size.
    RenderContext(Bitmap& target, float designWidth, float designHeight);

    Canvas& canvas() { return canvas_; }
    Bitmap& target() { return target_; }
    float designWidth() const { return designWidth_; }
    float designHeight() const { return designHeight_; }

    // Design space of a node (its world transform) to canvas pixels.
    Transform2D toCanvas(const AffineTransform& world) const;
    // Canvas pixels whose centres a node-local rectangle covers (clipped to the canvas).
    IntRect canvasRectOf(const Rect& local, const AffineTransform& world) const;

    // Narrows drawing to a canvas rectangle until popped.
    void pushClipRect(const IntRect& rect);
    void popClipRect();
    // Renders `stencil` (placed by `world`, as a child of the clipping node) into a scratch
    // bitmap and narrows drawing to where it drew (alpha above threshold; the opposite when
    // inverted) until popped.
    void pushStencil(Node& stencil, const AffineTransform& world, float alphaThreshold, bool inverted);
    void popStencil();

    // Number of image and fill calls that reached the rasteriser (for the benchmark report).
    unsigned drawCalls() const { return drawCalls_; }
    void countDrawCall() { ++drawCalls_; }

private:
    Bitmap& target_;
    Canvas canvas_;
    float designWidth_, designHeight_;
    float scaleX_, scaleY_;
    std::vector<IntRect> clipStack_;
    std::vector<std::unique_ptr<CoverageMask>> maskStack_;
    std::unique_ptr<Bitmap> scratch_;
    unsigned drawCalls_ = 0;
};

}  // namespace engine
