#pragma once
// The screen the game is shown on: the frame (window or device screen, in pixels) and the design
// resolution the scene graph is laid out in. With SHOW_ALL the whole design area is always
// visible, scaled uniformly and letter-boxed (bars on the long side of the frame).
#include <string>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

enum class ResolutionPolicy {
    SHOW_ALL,    // uniform scale, whole design visible, bars where the shapes differ
    NO_BORDER,   // uniform scale filling the frame, design cropped on the long side
    EXACT_FIT,   // separate x and y scales, no bars, shapes distorted
};

class GLView : public Ref {
public:
    // A view on a frame of the design size (the desktop default).
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& frame);

    const std::string& getViewName() const { return viewName_; }

    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    // The part of the design area that is on screen, in design coordinates.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Where the design area lands in the frame, in frame pixels (origin bottom left).
    Rect getViewPortRect() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // A frame point with the origin at the top left (window and touch-screen convention) to
    // design coordinates (origin at the bottom left).
    Vec2 convertFramePointToDesign(const Vec2& framePoint) const;

private:
    GLView() = default;
    void updateScale();

    std::string viewName_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
};

}  // namespace engine
