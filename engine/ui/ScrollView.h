#pragma once
// A clipping panel whose children sit on an inner container that can be dragged along the
// scroll direction. Drags that start on a widget inside (a button of a list row) scroll too:
// once the finger has moved past a few points the widget loses its press and its touch ends as
// cancelled. Scrolling stops where the finger stops (no inertia), and never goes past the ends.
#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };

    // How far (in points) a finger moves before a press on a child turns into a drag.
    static constexpr float kDragThreshold = 7.0f;

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    Layout* getInnerContainer() const { return inner_; }
    // Never smaller than the view itself.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(const Vec2& position);

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 shows the top, 100 the bottom.
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setScrollBarEnabled(bool enabled) { scrollBar_ = enabled; }
    bool isScrollBarEnabled() const { return scrollBar_; }
    void setInertiaScrollEnabled(bool) {}

    // Children go onto the inner container (every way of adding ends in this one).
    using Layout::addChild;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType event, Widget* sender, Touch* touch) override;

    bool isScrolling() const { return dragging_; }

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    // Keeps the inner container within its ends.
    void clampInnerContainer();

private:
    void pressAt(const Vec2& point);
    void dragTo(const Vec2& point, Widget* sender);
    void release() { dragging_ = false; }

    Layout* inner_ = nullptr;
    Direction direction_ = Direction::VERTICAL;
    bool bounce_ = false;
    bool scrollBar_ = true;
    bool dragging_ = false;
    Vec2 pressPoint_;
    Vec2 lastPoint_;
};

}  // namespace engine::ui
