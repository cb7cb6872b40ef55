#pragma once
// The scene-graph node. Children are retained by their parent and kept in drawing order: by
// local z-order, then by the order they were added (or last reordered). A node "runs" between
// onEnter and onExit, which happen when it joins or leaves a running tree (or when called by hand
// for a node without a parent); only running nodes have their schedules, actions and event
// listeners active. Removing a node with cleanup stops its actions, schedules and listeners.
//
// Geometry follows the usual 2-D engine convention: position is where the anchor point sits in
// the parent, rotation is in degrees clockwise, the anchor is a fraction of the content size.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class RenderContext;  // defined by the renderer
class Scene;
class Scheduler;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- tree -------------------------------------------------------------------------------
    // A child that already has a parent, the node itself, or one of its ancestors is refused.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    // Direct children only; the first match in drawing order.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // Anywhere below this node, nearest level first.
    Node* findDescendantByName(const std::string& name) const;
    Node* findDescendantByTag(int tag) const;

    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node belongs to, if any.
    Scene* getScene() const;

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }

    // Moves the child to the end of its new z-order group.
    virtual void reorderChild(Node* child, int localZOrder);
    void setLocalZOrder(int localZOrder);
    int getLocalZOrder() const { return localZOrder_; }

    // --- identity ---------------------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // Retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }

    // --- geometry ---------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the node's bottom-left corner instead of its anchor (scenes
    // and layers); rotation and scale still pivot on the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchorPointForPosition_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchorPointForPosition_; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX) { setScale(scaleX, scaleY_); }
    void setScaleY(float scaleY) { setScale(scaleX_, scaleY); }
    // The x scale (the two are equal unless set apart).
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Visible itself and every ancestor visible.
    bool isVisibleInTree() const;

    // --- colour -----------------------------------------------------------------------------
    // The displayed values include the parent's when the parent cascades them.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- transforms -------------------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space, and in world space.
    Rect getBoundingBox() const;
    Rect getWorldBoundingBox() const;

    // --- running state ----------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions, schedules and event listeners of this node and everything below it.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Suspends this node's schedules, actions and listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // --- scheduling -------------------------------------------------------------------------
    virtual void update(float dt);
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();

    void schedule(SEL_SCHEDULE selector);
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    bool isScheduled(SEL_SCHEDULE selector) const;

    void schedule(const std::function<void(float)>& callback, const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay,
                      const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // --- actions ----------------------------------------------------------------------------
    // Actions of a node that is not running wait, paused, until it runs.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- drawing hooks ----------------------------------------------------------------------
    // Walks this subtree in drawing order: children with negative z, this node, the rest.
    // Invisible nodes and everything below them are skipped.
    virtual void visit(RenderContext& context, const AffineTransform& parentTransform);
    // Draws this node alone; the default hands it to the installed node drawer (if any).
    virtual void draw(RenderContext& context, const AffineTransform& worldTransform);
    // Calls `visitor` for every visible node of this subtree in drawing order.
    void forEachVisibleInDrawingOrder(const std::function<void(Node&)>& visitor);

    using NodeDrawer =
        std::function<void(RenderContext&, Node&, const AffineTransform& worldTransform)>;
    // The renderer installs one function that draws the engine's node kinds.
    static void setNodeDrawer(NodeDrawer drawer);

protected:
    Node();

    Scheduler* scheduler_;
    ActionManager* actionManager_;
    EventDispatcher* eventDispatcher_;

private:
    bool canAdopt(const Node* child) const;
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    size_t negativeZCount() const;

    std::vector<Node*> children_;
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    int tag_ = INVALID_TAG;
    std::string name_;
    void* userData_ = nullptr;
    Ref* userObject_ = nullptr;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    bool ignoreAnchorPointForPosition_ = false;
    bool visible_ = true;

    uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;
};

// The body of a create() of a node built by init() alone: a node whose init() fails is deleted
// and gives nullptr, one that succeeds goes to the autorelease pool.
template <typename T>
T* autoreleasedIfInitialised(T* node) {
    Node* base = node;  // init() is public here even where a subclass hides its override
    if (!base->init()) {
        delete base;
        return nullptr;
    }
    base->autorelease();
    return node;
}

}  // namespace engine
