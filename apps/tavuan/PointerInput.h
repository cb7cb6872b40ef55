#pragma once
// The one way touches reach the client on the desktop: a pointer (the mouse, or a UI script's
// tap) pressed, moved and released at a point of the frame (pixels of the view's frame, origin
// top left), converted by the view to design coordinates and dispatched as touch 0 through the
// engine's touch dispatch. The back key goes the same way to the key listeners.
#include "engine/core/Geometry.h"

namespace runner {

class PointerInput {
public:
    void press(const engine::Vec2& framePoint);
    // Only while pressed: a plain mouse motion is no touch.
    void move(const engine::Vec2& framePoint);
    void release(const engine::Vec2& framePoint);
    bool isPressed() const { return pressed_; }
    // Where the touch that is down began (frame coordinates).
    const engine::Vec2& pressedAt() const { return pressedAt_; }

    void backKey();

    // Where a design point lands in the view's frame (the inverse of the view's conversion).
    static engine::Vec2 designToFrame(const engine::Vec2& designPoint);

private:
    bool pressed_ = false;
    engine::Vec2 pressedAt_;
};

}  // namespace runner
