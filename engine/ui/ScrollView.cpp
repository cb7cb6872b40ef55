/*
 * Scrolls by moving one inner container under a clipping view. Children are redirected to that
 * container, and jumps, drags and resizes move it and then pass through clampInnerContainer, which
 * keeps it over the view. Touches arrive either on the view itself or through interceptTouchEvent
 * from a widget inside; both feed pressAt, dragTo and release, which share dragging_, pressPoint_
 * and lastPoint_. init must run before the container is used, since most methods take inner_ as
 * present.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Touch.h"
#include "engine/ui/LayoutNodes.h"

namespace engine::ui {

ScrollView* ScrollView::create() {
    auto* view = new ScrollView();
    view->init();
    view->autorelease();
    return view;
}

bool ScrollView::init() {
    Layout::init();
    inner_ = Layout::create();
    addProtectedChild(inner_, 1);
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!inner_) {
        Layout::addChild(child, localZOrder, name);  // the widget's own renderers, during init
        return;
    }
    inner_->addChild(child, localZOrder, name);
}
// Children of the container are removed there; anything else, null included, goes to Layout.
void ScrollView::removeChild(Node* child, bool cleanup) {
    if (child && child->getParent() == inner_) {
        inner_->removeChild(child, cleanup);
    } else {
        Layout::removeChild(child, cleanup);
    }
}
// Empties the container but keeps the container itself, which later children still need.
void ScrollView::removeAllChildrenWithCleanup(bool cleanup) { inner_->removeAllChildrenWithCleanup(cleanup); }

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // Keep the same distance from the top when the container grows or shrinks.
    float fromTop = inner_->getContentSize().height + inner_->getPositionY();
    // A container 300 high at y -200 has its top edge at 100. Growing it to 400 moves y to -300,
    // so the top edge stays put and the growth shows at the bottom.
    inner_->setContentSize(Size(std::max(size.width, view.width), std::max(size.height, view.height)));
    inner_->setPositionY(fromTop - inner_->getContentSize().height);
    clampInnerContainer();
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }
Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    inner_->setPosition(position);
    clampInnerContainer();
}

// With a view 100 high and a container 300 high, y runs from -200 (top shown) to 0 (bottom shown).
// Taking the minimum with 0 keeps the lower bound from passing the upper one, which std::clamp
// requires.
void ScrollView::clampInnerContainer() {
    const Size& view = getContentSize();
    const Size& inner = inner_->getContentSize();
    float minX = std::min(0.0f, view.width - inner.width), minY = std::min(0.0f, view.height - inner.height);
    inner_->setPosition(std::clamp(inner_->getPositionX(), minX, 0.0f), std::clamp(inner_->getPositionY(), minY, 0.0f));
}

void ScrollView::jumpToTop() { setInnerContainerPosition(Vec2(inner_->getPositionX(), getContentSize().height - inner_->getContentSize().height)); }
void ScrollView::jumpToBottom() { setInnerContainerPosition(Vec2(inner_->getPositionX(), 0)); }
void ScrollView::jumpToLeft() { setInnerContainerPosition(Vec2(0, inner_->getPositionY())); }
void ScrollView::jumpToRight() {
    setInnerContainerPosition(Vec2(getContentSize().width - inner_->getContentSize().width, inner_->getPositionY()));
}

// Percent is clamped to 0-100. With the same 300 and 100, the range is 200 and 25 percent gives y
// = -200 + 50 = -150.
void ScrollView::jumpToPercentVertical(float percent) {
    float range = inner_->getContentSize().height - getContentSize().height;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    setInnerContainerPosition(Vec2(inner_->getPositionX(), -range + p * range));
}

// The sign differs from the vertical case because the left end lies at x 0: 25 percent of a range
// of 200 gives x -50.
void ScrollView::jumpToPercentHorizontal(float percent) {
    float range = inner_->getContentSize().width - getContentSize().width;
    float p = std::clamp(percent, 0.0f, 100.0f) / 100.0f;
    setInnerContainerPosition(Vec2(-p * range, inner_->getPositionY()));
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    if (!inner_) return;
    // Passing the current size again looks idle, but it stretches the container to at least the
    // new view size and clamps its position.
    setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::pressAt(const Vec2& point) {
    dragging_ = false;
    pressPoint_ = point;
    lastPoint_ = point;
}

// Until the finger has gone kDragThreshold along the scroll direction, nothing moves. For BOTH the
// straight-line distance counts.
void ScrollView::dragTo(const Vec2& point, Widget* sender) {
    if (direction_ == Direction::NONE) return;
    if (!dragging_) {
        Vec2 moved = point - pressPoint_;
        float along = direction_ == Direction::VERTICAL ? std::fabs(moved.y)
                      : direction_ == Direction::HORIZONTAL ? std::fabs(moved.x)
                                                            : moved.length();
        if (along < kDragThreshold) return;
        dragging_ = true;
        // The first step covers the whole way from the press: pressed at y 100, a move to 105 is
        // ignored, and one to 108 scrolls by 8.
        lastPoint_ = pressPoint_;
    }
    // While dragging, the widget under the finger never counts as pressed (its own move handler
    // may have just pressed it again), so its touch ends as cancelled.
    if (sender && sender != this) sender->setHighlighted(false);
    Vec2 delta = point - lastPoint_;
    lastPoint_ = point;
    if (direction_ == Direction::VERTICAL) delta.x = 0;
    if (direction_ == Direction::HORIZONTAL) delta.y = 0;
    // The container moves in the parent's units; undo this view's own scale.
    Vec2 local = convertToNodeSpace(point) - convertToNodeSpace(point - delta);
    setInnerContainerPosition(inner_->getPosition() + local);
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    if (!Layout::onTouchBegan(touch, event)) return false;
    pressAt(touch->getLocation());
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    // Layout sees the move first, then the view drags with itself as sender, so dragTo leaves its
    // highlight alone.
    Layout::onTouchMoved(touch, event);
    dragTo(touch->getLocation(), this);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    release();
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    release();
}

// Lets a press on a widget inside scroll this view, with the same steps as the view's own touches.
// The event then goes on to Layout, after the drag state has been updated.
void ScrollView::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    switch (event) {
        case TouchEventType::BEGAN: pressAt(touch->getLocation()); break;
        case TouchEventType::MOVED: dragTo(touch->getLocation(), sender); break;
        case TouchEventType::ENDED:
        case TouchEventType::CANCELED: release(); break;
    }
    Layout::interceptTouchEvent(event, sender, touch);
}

Widget* ScrollView::createCloneInstance() const { return ScrollView::create(); }

void ScrollView::copySpecialProperties(const Widget* model) {
    Layout::copySpecialProperties(model);
    const auto* view = dynamic_cast<const ScrollView*>(model);
    if (!view) return;
    direction_ = view->direction_;
    bounce_ = view->bounce_;
    scrollBar_ = view->scrollBar_;
    setInnerContainerSize(view->getInnerContainerSize());
    // The size is set first, and the scroll offset then replaces whatever position the resizing
    // left. Children that cloneLayoutNode cannot copy are left out.
    inner_->setPosition(view->inner_->getPosition());
    for (Node* child : view->inner_->getChildren()) {
        if (Node* copy = cloneLayoutNode(*child)) inner_->addChild(copy, child->getLocalZOrder());
    }
}

}  // namespace engine::ui
