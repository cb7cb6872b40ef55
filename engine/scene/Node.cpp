/*
 * Implements the scene tree: ownership of children, their drawing order, transforms, running
 * state, and the forwarding of timers, actions and listeners to the Director's services. A parent
 * holds one reference to each child and keeps the list sorted by local z, which both drawing walks
 * rely on. Entering and leaving the running state spreads from parent to children, and work added
 * to a node that is not running starts paused until onEnter() resumes it. Removal runs the exit
 * hooks first, then optional cleanup, and only then unlinks the child.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;

// One drawer serves all nodes. It starts empty, and draw() then does nothing.
Node::NodeDrawer& installedDrawer() {
    static Node::NodeDrawer drawer;
    return drawer;
}

// Callbacks of a node may add or remove its children; they walk a retained copy.
std::vector<RefPtr<Node>> retainedCopy(const std::vector<Node*>& children) {
    return std::vector<RefPtr<Node>>(children.begin(), children.end());
}

}  // namespace

Node* Node::create() {
    return autoreleasedIfInitialised(new Node());
}

// The services are fetched once per node and used again in its destructor, so they have to outlive
// the nodes.
Node::Node()
    : scheduler_(Director::getInstance()->getScheduler()),
      actionManager_(Director::getInstance()->getActionManager()),
      eventDispatcher_(Director::getInstance()->getEventDispatcher()) {}

bool Node::init() { return true; }

Node::~Node() {
    // A node normally goes through cleanup first; this makes sure nothing keeps a dangling
    // pointer when it did not.
    scheduler_->unscheduleAllForTarget(this);
    eventDispatcher_->removeEventListenersForTarget(this);
    for (Node* child : children_) {
        // A child that someone else still retains lives on. Without this its parent_ would point
        // at freed memory, and walks such as getScene() would follow it.
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (userObject_) {
        userObject_->release();
    }
}

// --- tree -----------------------------------------------------------------------------------

bool Node::canAdopt(const Node* child) const {
    if (!child) {
        return false;
    }
    // Moving a node is not implicit: it must be removed from its old parent before it is added to
    // another.
    if (child->parent_) {
        ENGINE_LOG_ERROR("node: child '%s' already has a parent", child->name_.c_str());
        return false;
    }
    // Starting at this node also catches a node added to itself. A cycle would make every walk up
    // the parents endless.
    for (const Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
        if (ancestor == child) {
            ENGINE_LOG_ERROR("node: '%s' cannot become its own descendant", child->name_.c_str());
            return false;
        }
    }
    return true;
}

void Node::insertChild(Node* child, int localZOrder) {
    child->localZOrder_ = localZOrder;
    // upper_bound places the child after those of equal z, so equals keep the order they were
    // added in. Inserting z 0 into -1, 0, 0, 2 puts it at index 3.
    auto position = std::upper_bound(
        children_.begin(), children_.end(), localZOrder,
        [](int z, const Node* existing) { return z < existing->localZOrder_; });
    children_.insert(position, child);
}

// A null child is passed on with stand-by values and refused by canAdopt().
void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    addChild(child, localZOrder, child ? child->name_ : std::string());
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Checked before the tag is written, so a refused child keeps its old tag.
    if (!canAdopt(child)) {
        return;
    }
    child->tag_ = tag;
    addChild(child, localZOrder, child->name_);
}

// The other overloads end here. The child is linked and sorted in before its hooks run, so
// onEnter() can already reach its parent and scene.
void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(child)) {
        return;
    }
    child->retain();
    child->name_ = name;
    child->parent_ = this;
    insertChild(child, localZOrder);
    if (running_) {
        child->onEnter();
        // onEnter() clears the child's own flag, so a child that joins after the parent's
        // transition needs this call now. If the transition is still going on, the parent's later
        // walk reaches the child.
        if (transitionFinished_) {
            child->onEnterTransitionDidFinish();
        }
    }
}

// Looks at direct children only; among duplicates the first in z order wins.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) {
            return child;
        }
    }
    return nullptr;
}

namespace {

// Searches level by level, so a match nearer to the root beats a deeper one. The root itself is
// not tested.
template <typename Match>
Node* breadthFirst(const Node* root, Match match) {
    std::deque<const Node*> pending{root};
    while (!pending.empty()) {
        const Node* node = pending.front();
        pending.pop_front();
        for (Node* child : node->getChildren()) {
            if (match(*child)) {
                return child;
            }
            pending.push_back(child);
        }
    }
    return nullptr;
}

}  // namespace

Node* Node::findDescendantByName(const std::string& name) const {
    return breadthFirst(this, [&name](const Node& node) { return node.getName() == name; });
}

Node* Node::findDescendantByTag(int tag) const {
    return breadthFirst(this, [tag](const Node& node) { return node.getTag() == tag; });
}

Scene* Node::getScene() const {
    const Node* top = this;
    while (top->parent_) {
        top = top->parent_;
    }
    // Null when the topmost node is not a Scene, as in a subtree that has not been added to one
    // yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

void Node::detachChild(size_t index, bool cleanup) {
    // Holds the child through its hooks, which may drop other references to it. The index is valid
    // only up to here.
    RefPtr<Node> child(children_[index]);
    // The child is still linked while its exit hooks and cleanup run, so they can use its parent
    // and scene.
    if (running_ || child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // The exit hooks may have reordered the children: find the child again.
    auto found = std::find(children_.begin(), children_.end(), child.get());
    // If a hook has already removed the child, nothing is found, and the tree's reference is not
    // released twice.
    if (found != children_.end()) {
        children_.erase(found);
        child->parent_ = nullptr;
        child->release();
    }
}

// Does nothing for a node that is not a child here. The other removal methods go through this
// virtual call, so an override such as the one in Menu sees them too.
void Node::removeChild(Node* child, bool cleanup) {
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found != children_.end()) {
        detachChild(static_cast<size_t>(found - children_.begin()), cleanup);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Bounded: each round removes one child, and hooks that add children back are not chased.
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        // A child that an earlier hook already took out is simply not found.
        removeChild(child.get(), cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) {
        // May release the last reference to this node, so its members must not be used after the
        // call.
        parent_->removeChild(this, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder) {
    auto found = std::find(children_.begin(), children_.end(), child);
    if (found == children_.end()) {
        return;
    }
    // The tree's reference stays with the child and no hooks run, so a running child keeps
    // running. It is reinserted behind the others of equal z, even when its z is unchanged.
    children_.erase(found);
    insertChild(child, localZOrder);
}

void Node::setLocalZOrder(int localZOrder) {
    // The parent has to move the node within its sorted list; writing the field alone would break
    // the order that upper_bound and the drawing walks depend on.
    if (parent_) {
        parent_->reorderChild(this, localZOrder);
    } else {
        localZOrder_ = localZOrder;
    }
}

void Node::setUserObject(Ref* object) {
    // The new object is retained before the old one is released, so setting the same object again
    // cannot destroy it.
    if (object) {
        object->retain();
    }
    if (userObject_) {
        userObject_->release();
    }
    userObject_ = object;
}

// --- geometry -------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) { position_ = position; }
void Node::setAnchorPoint(const Vec2& anchor) { anchorPoint_ = anchor; }
Vec2 Node::getAnchorPointInPoints() const {
    // The anchor is a fraction of the size: (0.5, 0.5) on 200 x 100 gives (100, 50).
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}
void Node::setContentSize(const Size& size) { contentSize_ = size; }
void Node::setScale(float scaleX, float scaleY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
}
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setVisible(bool visible) { visible_ = visible; }

bool Node::isVisibleInTree() const {
    for (const Node* node = this; node; node = node->parent_) {
        if (!node->visible_) {
            return false;
        }
    }
    return true;
}

void Node::setOpacity(uint8_t opacity) { opacity_ = opacity; }

uint8_t Node::getDisplayedOpacity() const {
    // The parent's flag decides, not the node's own. Recursion goes on upwards until a parent does
    // not cascade.
    if (!parent_ || !parent_->cascadeOpacity_) {
        return opacity_;
    }
    // Full opacity leaves the other factor unchanged and fractions are cut off: 128 under a parent
    // at 128 gives 16384 / 255, so 64.
    return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
}

void Node::setColor(const Color3B& color) { color_ = color; }

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) {
        return color_;
    }
    // The same product as for opacity, channel by channel: 200 under 100 gives 78.
    Color3B parent = parent_->getDisplayedColor();
    return {static_cast<uint8_t>(color_.r * parent.r / 255),
            static_cast<uint8_t>(color_.g * parent.g / 255),
            static_cast<uint8_t>(color_.b * parent.b / 255)};
}

// --- transforms -----------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    Vec2 anchor = getAnchorPointInPoints();
    float x = position_.x;
    float y = position_.y;
    // Shifting by the anchor makes the unscaled bottom left corner land on the position. For a 100
    // x 100 node at (0, 0) with a middle anchor, x becomes 50 and tx is 50 - 50 = 0; at scale 2,
    // tx is 50 - 100 = -50, so it grows evenly about its centre.
    if (ignoreAnchorPointForPosition_) {
        x += anchor.x;
        y += anchor.y;
    }
    // Clockwise degrees are a negative angle in the y-up plane.
    float radians = -rotation_ * kPi / 180.0f;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    AffineTransform t;
    // Scale applies before rotation. At 90 degrees and scale 1, a = 0, b = -1, c = 1 and d = 0, so
    // the point (1, 0) turns to (0, -1), which is clockwise with y up.
    t.a = cosine * scaleX_;
    t.b = sine * scaleX_;
    t.c = -sine * scaleY_;
    t.d = cosine * scaleY_;
    // The anchor point lands on (x, y).
    t.tx = x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = y - (t.b * anchor.x + t.d * anchor.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform transform = getNodeToParentTransform();
    for (const Node* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        // Applied from the nearest parent outwards; transforms do not commute, so the order
        // matters.
        transform = transform.then(ancestor->getNodeToParentTransform());
    }
    return transform;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Relative to the anchor: in a 100 x 100 node with a middle anchor, the local point (60, 50)
    // becomes (10, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    // Covers the node's own content area only; children that reach outside it do not count.
    return getNodeToParentTransform().apply(Rect(Vec2::ZERO, contentSize_));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().apply(Rect(Vec2::ZERO, contentSize_));
}

// --- running state --------------------------------------------------------------------------

void Node::onEnter() {
    if (running_) {
        return;
    }
    // Set before the walk: a child that a hook adds meanwhile is not in the copy, and gets its
    // onEnter() from addChild() instead.
    running_ = true;
    transitionFinished_ = false;
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        // Skips a child that an earlier hook removed or moved to another parent.
        if (child->parent_ == this) {
            child->onEnter();
        }
    }
    // Starts the timers, actions and listeners that were added paused while the node was not
    // running. It comes after the children have entered.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    // Set first for the same reason as running_ in onEnter(): addChild() reads it for children
    // added during the walk.
    transitionFinished_ = true;
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        if (child->parent_ == this) {
            child->onEnterTransitionDidFinish();
        }
    }
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        if (child->parent_ == this) {
            child->onExitTransitionDidStart();
        }
    }
}

void Node::onExit() {
    if (!running_) {
        return;
    }
    pause();
    // Cleared before the walk, so a child added by an exit hook does not enter a node that is
    // leaving.
    running_ = false;
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        if (child->parent_ == this) {
            child->onExit();
        }
    }
}

// Removes work for good, unlike pause(). A node taken out with cleanup and added again later has
// to register its timers, actions and listeners anew.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    eventDispatcher_->removeEventListenersForTarget(this);
    for (const RefPtr<Node>& child : retainedCopy(children_)) {
        child->cleanup();
    }
}

// Affects this node alone; its children keep running unless they are paused too.
void Node::pause() {
    scheduler_->pauseTarget(this);
    actionManager_->pauseTarget(this);
    eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler_->resumeTarget(this);
    actionManager_->resumeTarget(this);
    eventDispatcher_->resumeEventListenersForTarget(this);
}

// --- scheduling -----------------------------------------------------------------------------

void Node::update(float) {}

void Node::scheduleUpdateWithPriority(int priority) {
    // Passing !running_ adds the timer paused, and onEnter() resumes it. The lambda holds a raw
    // this, which the destructor makes safe to drop by unscheduling the target.
    scheduler_->scheduleUpdate(this, priority, !running_, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() { scheduler_->unscheduleUpdate(this); }

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, Scheduler::REPEAT_FOREVER, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    scheduler_->schedule(selector, this, interval, repeat, delay, !running_);
}

// A repeat count of 0 means no further calls after the first.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { scheduler_->unschedule(selector, this); }

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler_->isScheduled(selector, this);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key) {
    schedule(callback, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    // The key names the callback within this node; unschedule() and isScheduled() need the same
    // key, since function objects cannot be compared.
    scheduler_->schedule(callback, this, interval, repeat, delay, !running_, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler_->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler_->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler_->unscheduleAllForTarget(this); }

// --- actions --------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // An action started before the node runs waits paused, so it does not advance off screen.
    actionManager_->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { actionManager_->removeAllActionsFromTarget(this); }
// Names the action itself, without a target, unlike the calls by tag.
void Node::stopAction(Action* action) { actionManager_->removeAction(action); }
void Node::stopActionByTag(int tag) { actionManager_->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { actionManager_->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actionManager_->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return actionManager_->getNumberOfRunningActionsInTarget(this);
}

// --- drawing hooks --------------------------------------------------------------------------

size_t Node::negativeZCount() const {
    // As the list is sorted by z, this count is also the index of the first child drawn in front:
    // -2, -1, 0, 3 gives 2.
    return static_cast<size_t>(
        std::count_if(children_.begin(), children_.end(),
                      [](const Node* child) { return child->localZOrder_ < 0; }));
}

void Node::visit(RenderContext& context, const AffineTransform& parentTransform) {
    // A hidden node hides its whole subtree, whatever the children's own flags say.
    if (!visible_) {
        return;
    }
    // Passing the finished transform down spares each child the walk up its ancestors.
    AffineTransform world = getNodeToParentTransform().then(parentTransform);
    size_t split = negativeZCount();
    // Negative z draws behind the node and the rest in front. These loops use the live list and a
    // split taken once, so drawing code must not add, remove or reorder children.
    for (size_t i = 0; i < split; ++i) {
        children_[i]->visit(context, world);
    }
    draw(context, world);
    for (size_t i = split; i < children_.size(); ++i) {
        children_[i]->visit(context, world);
    }
}

void Node::draw(RenderContext& context, const AffineTransform& worldTransform) {
    if (installedDrawer()) {
        installedDrawer()(context, *this, worldTransform);
    }
}

void Node::forEachVisibleInDrawingOrder(const std::function<void(Node&)>& visitor) {
    if (!visible_) {
        return;
    }
    // Uses the same split as visit(), so the visitor meets nodes from back to front; it must leave
    // the child lists alone as well.
    size_t split = negativeZCount();
    for (size_t i = 0; i < split; ++i) {
        children_[i]->forEachVisibleInDrawingOrder(visitor);
    }
    visitor(*this);
    for (size_t i = split; i < children_.size(); ++i) {
        children_[i]->forEachVisibleInDrawingOrder(visitor);
    }
}

// Replaces the drawer for all nodes at once; an empty function turns the default drawing off.
void Node::setNodeDrawer(NodeDrawer drawer) { installedDrawer() = std::move(drawer); }

}  // namespace engine
