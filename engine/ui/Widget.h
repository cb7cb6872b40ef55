#pragma once
// Base of the UI widgets. A widget is a node that can take touches: with touch enabled it claims
// a touch that begins inside it (and inside every clipping ancestor) while it is enabled and
// visible, and reports began / moved / ended / cancelled to its handlers. "Ended" is reported
// only when the finger is released inside; sliding off and releasing reports "cancelled".
//
// Widgets cascade their colour and opacity to their children, so fading a panel fades what is on
// it. Each widget made by the layout loader carries an action tag that binds it to its timeline.
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {
class Scale9Sprite;
class Touch;
class Event;
}  // namespace engine

namespace engine::ui {

// What a timeline can bind to: nodes made by the layout loader carry a non-zero tag.
class TimelineTarget {
public:
    virtual ~TimelineTarget() = default;
    void setActionTag(int tag) { actionTag_ = tag; }
    int getActionTag() const { return actionTag_; }

private:
    int actionTag_ = 0;
};

class Widget : public Node, public TimelineTarget {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    enum class BrightStyle { NONE, NORMAL, HIGHLIGHT };
    using ccWidgetTouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ccWidgetClickCallback = std::function<void(Ref*)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // Touch is off by default for plain widgets, images and texts; buttons, check boxes and
    // scroll views turn it on.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A swallowing widget hides the touch it claims from everything behind it (the default).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }

    // A disabled widget ignores touches and shows its disabled look (it also stops being bright).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Not bright: the disabled look, whether or not the widget takes touches.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    void setBrightStyle(BrightStyle style);
    BrightStyle getBrightStyle() const { return brightStyle_; }
    // Pressed look while a claimed touch is inside.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(ccWidgetTouchCallback callback) { touchCallback_ = std::move(callback); }
    // Called after an "ended" touch (a tap released inside).
    void addClickEventListener(ccWidgetClickCallback callback) { clickCallback_ = std::move(callback); }

    // Whether a point in world (design) space lies on the widget's content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // False when an ancestor that clips its children does not contain the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // With adaptation on (the default) a widget takes the size of its picture or text; off, it
    // keeps the size it is given and stretches its picture.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    // Removes what was added as children; the widget's own renderers stay, since it draws with them.
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // A copy of this widget and its widget children (handlers are not copied).
    Widget* clone() const;

    // Touch handling; public so that tests and the UI robot can drive a widget directly.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // Scroll views see the touches of the widgets inside them, so that a drag that starts on a
    // button still scrolls. The default passes them on to the nearest widget ancestor.
    virtual void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch);
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }

    // The nearest ancestor that is a widget, if any.
    Widget* getWidgetParent() const;

protected:
    Widget();

    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // Called whenever the content size changes, to fit the renderers.
    virtual void onSizeChanged() {}

    // Cloning: a fresh instance of the same kind, then its own properties.
    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget* model);
    void copyProperties(const Widget* model);
    // Renderer children made by the widget itself; they are neither cloned nor found by name.
    void addProtectedChild(Node* child, int localZOrder);
    // A plain (not nine-sliced) image renderer added as a protected child.
    Scale9Sprite* addImageRenderer(int localZOrder);
    bool isProtectedChild(const Node* child) const;

    void dispatchTouchEvent(TouchEventType type);

    Vec2 touchBeganPosition_, touchMovePosition_, touchEndPosition_;

private:
    void updateBrightLook();

    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool ignoreSize_ = true;
    bool propagateTouchEvents_ = true;
    BrightStyle brightStyle_ = BrightStyle::NONE;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
    std::vector<Node*> protectedChildren_;
};

}  // namespace engine::ui
