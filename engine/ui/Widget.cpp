/*
 * Turns touches from the event dispatcher into press, move, release and cancel reports for one UI
 * node, and keeps its look in step. Enabling touch registers a listener whose callbacks lead into
 * the onTouch methods; these offer the touch to widget ancestors through interceptTouchEvent and
 * then call the widget's own handlers. The look is worked out from bright_, highlighted_ and
 * brightStyle_ and reaches subclasses through the onPressStateChangedTo hooks. Children recorded
 * in protectedChildren_ are kept apart from ordinary ones when removing or cloning.
 */
#include "engine/ui/Widget.h"

#include <algorithm>

#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/LayoutNodes.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's lambdas hold a raw pointer to this widget, so the dispatcher must let go of
    // them before the widget is gone.
    if (touchListener_) eventDispatcher_->removeEventListener(touchListener_.get());
}

Widget* Widget::create() {
    auto* widget = new Widget();
    widget->init();
    widget->autorelease();
    return widget;
}

// Runs after construction because setBright calls a virtual hook, which would not reach a subclass
// override from the base constructor.
bool Widget::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setBright(true);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    // Repeating the current state does nothing, so a second enable cannot register a second
    // listener.
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        touchListener_ = EventListenerTouchOneByOne::create();
        // Each enable builds a new listener, so the remembered flag is applied again; that lets
        // setSwallowTouches be called while touch is off.
        touchListener_->setSwallowTouches(swallowTouches_);
        touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        eventDispatcher_->addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
    } else if (touchListener_) {
        eventDispatcher_->removeEventListener(touchListener_.get());
        touchListener_.reset();
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (touchListener_) touchListener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    if (bright_) {
        // The disabled look leaves brightStyle_ as it was, perhaps NORMAL. Resetting it to NONE
        // makes setBrightStyle see a change and run the normal hook instead of returning early.
        brightStyle_ = BrightStyle::NONE;
        setBrightStyle(BrightStyle::NORMAL);
    } else {
        onPressStateChangedToDisabled();
    }
}

void Widget::setBrightStyle(BrightStyle style) {
    if (brightStyle_ == style) return;
    brightStyle_ = style;
    updateBrightLook();
}

void Widget::updateBrightLook() {
    if (brightStyle_ == BrightStyle::HIGHLIGHT) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

void Widget::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    // Recorded even when the widget is not bright, because onTouchEnded reads it to tell a release
    // inside from one outside.
    highlighted_ = highlighted;
    if (!bright_) {
        onPressStateChangedToDisabled();
    } else {
        setBrightStyle(highlighted ? BrightStyle::HIGHLIGHT : BrightStyle::NORMAL);
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Walks every ancestor node, not just the nearest clipping one: with nested clipping layouts
    // the point has to lie in all of them.
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        auto* layout = dynamic_cast<Layout*>(parent);
        if (layout && layout->isClippingEnabled()) {
            Vec2 local = layout->convertToNodeSpace(worldPoint);
            const Size& size = layout->getContentSize();
            if (!Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
        }
    }
    return true;
}

void Widget::ignoreContentAdaptWithSize(bool ignore) { ignoreSize_ = ignore; }

void Widget::setContentSize(const Size& size) {
    // The base stores the size first, so onSizeChanged already reads the new value.
    Node::setContentSize(size);
    onSizeChanged();
}

Widget* Widget::getWidgetParent() const {
    for (Node* parent = getParent(); parent; parent = parent->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(parent)) return widget;
    }
    return nullptr;
}

// Returning true claims the touch, and the later moves and the end then come to this widget. One
// disabled widget ancestor is enough to refuse it, even if this widget is itself enabled.
bool Widget::onTouchBegan(Touch* touch, Event*) {
    touchBeganPosition_ = touch->getLocation();
    bool usable = isVisibleInTree() && enabled_ && touchEnabled_ && isRunning();
    for (Widget* parent = getWidgetParent(); usable && parent; parent = parent->getWidgetParent()) {
        usable = parent->isEnabled();
    }
    if (!usable || !hitTest(touchBeganPosition_) || !isClippingParentContainsPoint(touchBeganPosition_)) return false;
    setHighlighted(true);
    RefPtr<Widget> keep(this);  // a handler may remove the widget
    if (propagateTouchEvents_) {
        if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(TouchEventType::BEGAN, this, touch);
    }
    dispatchTouchEvent(TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    touchMovePosition_ = touch->getLocation();
    // Sliding off clears the highlight and sliding back restores it, so the flag follows the
    // finger for as long as the touch lasts.
    setHighlighted(hitTest(touchMovePosition_));
    RefPtr<Widget> keep(this);
    if (propagateTouchEvents_) {
        if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(TouchEventType::MOVED, this, touch);
    }
    dispatchTouchEvent(TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    touchEndPosition_ = touch->getLocation();
    RefPtr<Widget> keep(this);
    if (propagateTouchEvents_) {
        if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(TouchEventType::ENDED, this, touch);
    }
    // Read after the ancestors have seen the touch: one that calls setHighlighted(false) on the
    // sender while intercepting turns this release into CANCELED and suppresses the click.
    bool inside = highlighted_;
    // The pressed look goes before the handlers run, so they find the widget already released.
    setHighlighted(false);
    if (inside) {
        dispatchTouchEvent(TouchEventType::ENDED);
        if (clickCallback_) clickCallback_(this);
    } else {
        dispatchTouchEvent(TouchEventType::CANCELED);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    touchEndPosition_ = touch->getLocation();
    RefPtr<Widget> keep(this);
    setHighlighted(false);
    if (propagateTouchEvents_) {
        if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(TouchEventType::CANCELED, this, touch);
    }
    dispatchTouchEvent(TouchEventType::CANCELED);
}

void Widget::interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) {
    if (Widget* parent = getWidgetParent()) parent->interceptTouchEvent(event, sender, touch);
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    // A copy: the handler may replace itself.
    if (auto callback = touchCallback_) callback(this, type);
}

Widget* Widget::createCloneInstance() const { return Widget::create(); }

void Widget::copySpecialProperties(const Widget*) {}

// Expects a freshly made instance of the same kind. Fields go first, then the subclass's own
// properties, then size and children.
void Widget::copyProperties(const Widget* model) {
    copyNodeProperties(*model, *this);
    setActionTag(model->getActionTag());
    setTouchEnabled(model->isTouchEnabled());
    setSwallowTouches(model->isSwallowTouches());
    // Written directly because setEnabled would also set the brightness, and a model may be
    // enabled yet not bright; bright_ is copied by itself below.
    enabled_ = model->enabled_;
    ignoreSize_ = model->ignoreSize_;
    propagateTouchEvents_ = model->propagateTouchEvents_;
    setBright(model->bright_);
    copySpecialProperties(model);
    // Set after copySpecialProperties so that the model's size wins over any size left by that
    // step. The base call skips overrides, hence the explicit onSizeChanged.
    Node::setContentSize(model->getContentSize());
    onSizeChanged();
    for (Node* child : model->getChildren()) {
        // Copying a renderer here would add it as an ordinary child, which
        // removeAllChildrenWithCleanup would then remove.
        if (model->isProtectedChild(child)) continue;
        if (Node* copy = cloneLayoutNode(*child)) addChild(copy, child->getLocalZOrder());
    }
}

Widget* Widget::clone() const {
    // A subclass that does not override createCloneInstance gets a plain Widget here. The base
    // version returns an autoreleased object, so the caller must add or retain the copy to keep
    // it.
    Widget* copy = createCloneInstance();
    copy->copyProperties(this);
    return copy;
}

void Widget::removeAllChildrenWithCleanup(bool cleanup) {
    // Gathered first because removeChild changes the list being walked; the strong references keep
    // the children alive until the loop is done.
    std::vector<RefPtr<Node>> children;
    for (Node* child : getChildren()) {
        if (!isProtectedChild(child)) children.emplace_back(child);
    }
    for (const RefPtr<Node>& child : children) removeChild(child.get(), cleanup);
}

void Widget::addProtectedChild(Node* child, int localZOrder) {
    protectedChildren_.push_back(child);
    Node::addChild(child, localZOrder, child->getName());  // past any redirecting override
}

Scale9Sprite* Widget::addImageRenderer(int localZOrder) {
    Scale9Sprite* renderer = Scale9Sprite::create();
    renderer->setScale9Enabled(false);
    addProtectedChild(renderer, localZOrder);
    return renderer;
}

bool Widget::isProtectedChild(const Node* child) const {
    return std::find(protectedChildren_.begin(), protectedChildren_.end(), child) != protectedChildren_.end();
}

}  // namespace engine::ui
