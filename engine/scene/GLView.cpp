/*
 * Relates a fixed design area to the actual frame through one scale per axis. Changing either size
 * or the policy runs updateScale(), and the visible area, viewport and point conversion are
 * computed from the stored scales on request. The examples below use a 1280x720 design in a
 * 1280x960 frame.
 */
#include "engine/scene/GLView.h"

#include <algorithm>

namespace engine {
namespace {

constexpr Size kDefaultFrame{1280.0f, 720.0f};

}  // namespace

GLView* GLView::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(Vec2::ZERO, kDefaultFrame));
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& frame) {
    auto* view = new GLView();
    view->viewName_ = viewName;
    view->frameSize_ = frame.size;
    // The design starts equal to the frame, so the scale is 1 until a design size is set.
    view->designSize_ = frame.size;
    view->updateScale();
    view->autorelease();
    return view;
}

void GLView::setFrameSize(float width, float height) {
    frameSize_ = Size(width, height);
    updateScale();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) {
        return;
    }
    designSize_ = Size(width, height);
    policy_ = policy;
    updateScale();
}

void GLView::updateScale() {
    if (designSize_.width <= 0.0f || designSize_.height <= 0.0f) {
        scaleX_ = scaleY_ = 1.0f;
        return;
    }
    // The example gives 1 across and 1.333 down. SHOW_ALL takes 1 and leaves bars, NO_BORDER takes
    // 1.333 and crops the sides, and EXACT_FIT keeps both and stretches.
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    switch (policy_) {
        case ResolutionPolicy::SHOW_ALL:
            scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::NO_BORDER:
            scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
            break;
        case ResolutionPolicy::EXACT_FIT:
            break;
    }
}

Size GLView::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NO_BORDER || scaleX_ <= 0.0f) {
        return designSize_;
    }
    // In the example NO_BORDER shows 960x720. The minimum keeps rounding from exceeding the design
    // size.
    return {std::min(designSize_.width, frameSize_.width / scaleX_),
            std::min(designSize_.height, frameSize_.height / scaleY_)};
}

Vec2 GLView::getVisibleOrigin() const {
    // The cropped part is split evenly: 1280 - 960 leaves 320, so the origin is at x = 160.
    Size visible = getVisibleSize();
    return {(designSize_.width - visible.width) / 2.0f,
            (designSize_.height - visible.height) / 2.0f};
}

Rect GLView::getViewPortRect() const {
    float width = designSize_.width * scaleX_;
    float height = designSize_.height * scaleY_;
    // The offset is positive for bars and negative for cropping: y = 120 under SHOW_ALL, x about
    // -213 under NO_BORDER.
    return {(frameSize_.width - width) / 2.0f, (frameSize_.height - height) / 2.0f, width, height};
}

Vec2 GLView::convertFramePointToDesign(const Vec2& framePoint) const {
    Rect viewport = getViewPortRect();
    // A frame without width or height makes a scale 0, which must not be divided by.
    if (scaleX_ <= 0.0f || scaleY_ <= 0.0f) {
        return Vec2::ZERO;
    }
    // Frame points count down from the top, design points up from the bottom. Under SHOW_ALL a
    // point at y = 120 is 840 from the bottom, and minus the 120 bar gives 720, the top of the
    // design.
    float fromBottom = frameSize_.height - framePoint.y;
    return {(framePoint.x - viewport.getMinX()) / scaleX_,
            (fromBottom - viewport.getMinY()) / scaleY_};
}

}  // namespace engine
