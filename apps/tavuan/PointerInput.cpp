/*
 * Turns pointer presses, moves and releases into one touch sequence with a fixed touch id. The
 * pressed flag decides what goes out, so listeners get a begin first, then moves, then one end,
 * whatever order the callers use. Both coordinate conversions read the director's view on each
 * call, and without a view they only flip the y axis.
 */
#include "apps/tavuan/PointerInput.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventTouch.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

namespace runner {
namespace {

constexpr int kPointerTouchId = 0;

engine::Vec2 frameToDesign(const engine::Vec2& framePoint) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view == nullptr) {
        const engine::Size design = engine::Director::getInstance()->getWinSize();
        return engine::Vec2(framePoint.x, design.height - framePoint.y);
    }
    return view->convertFramePointToDesign(framePoint);
}

void dispatch(engine::EventTouch::EventCode phase, const engine::Vec2& framePoint) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(phase, kPointerTouchId,
                                                                         frameToDesign(framePoint));
}

}  // namespace

engine::Vec2 PointerInput::designToFrame(const engine::Vec2& designPoint) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    if (view == nullptr) {
        const engine::Size design = engine::Director::getInstance()->getWinSize();
        return engine::Vec2(designPoint.x, design.height - designPoint.y);
    }
    // The viewport's origin and scale place the point counted from the bottom, and the frame
    // height turns it over. With a frame 640 high, origin y 20 and scale 0.5, design y 100 is 70
    // from the bottom and 570 from the top.
    const engine::Rect port = view->getViewPortRect();
    const engine::Size frame = view->getFrameSize();
    const float x = port.origin.x + designPoint.x * view->getScaleX();
    const float yFromBottom = port.origin.y + designPoint.y * view->getScaleY();
    return engine::Vec2(x, frame.height - yFromBottom);
}

void PointerInput::press(const engine::Vec2& framePoint) {
    // A second press without a release first ends the open touch, at the new point, so no begin is
    // left without its end.
    if (pressed_) release(framePoint);
    pressed_ = true;
    pressedAt_ = framePoint;
    dispatch(engine::EventTouch::EventCode::BEGAN, framePoint);
}

void PointerInput::move(const engine::Vec2& framePoint) {
    if (pressed_) dispatch(engine::EventTouch::EventCode::MOVED, framePoint);
}

void PointerInput::release(const engine::Vec2& framePoint) {
    if (!pressed_) return;
    pressed_ = false;
    dispatch(engine::EventTouch::EventCode::ENDED, framePoint);
}

void PointerInput::backKey() {
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    events->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
}

}  // namespace runner
