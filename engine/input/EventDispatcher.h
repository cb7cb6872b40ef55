#pragma once
// Delivers events to listeners, synchronously on the calling thread (the main thread).
//
// Order: listeners with a negative fixed priority (lowest first), then listeners attached to
// nodes in the scene graph's drawing order, front first, then positive fixed priorities; equal
// places keep the order the listeners were added. Listeners of nodes that are not running are
// paused. Touches only reach nodes that are visible in the running scene.
//
// Listeners added during a dispatch are first called by the next dispatch; listeners removed
// during a dispatch are not called again, even by the dispatch in progress, and stay alive until
// it ends. Dispatching a name nobody listens to does nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/EventTouch.h"

namespace engine {

class Node;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains a listener until it is removed; a listener is added once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 belongs to the scene graph; a fixed priority of 0 is taken as 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1; returns it so that it can be removed later.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback);

    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForType(EventListener::Type type);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();

    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);

    bool hasEventListener(const EventListener::ListenerID& listenerId) const;

    // A disabled dispatcher delivers nothing (touches already claimed end as cancelled).
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Where the drawing order of node listeners comes from (the director's running scene).
    void setSceneGraphRoot(std::function<Node*()> root) { sceneGraphRoot_ = std::move(root); }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Input from the runner or a test, in design coordinates. A touch is followed by its id from
    // BEGAN to ENDED or CANCELLED; phases for an unknown id are ignored, and a second BEGAN for a
    // live id cancels the first touch.
    void dispatchTouch(EventTouch::EventCode phase, int id, const Vec2& location);
    void dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed);
    // Touches between BEGAN and ENDED/CANCELLED.
    size_t activeTouchCount() const { return activeTouches_.size(); }

private:
    void registerListener(EventListener* listener);
    void forgetListener(EventListener* listener);
    // The registered listeners of one kind in calling order. Node listeners whose node is not
    // drawn in the running scene are left out when `drawnNodesOnly`, else placed last.
    std::vector<RefPtr<EventListener>> listenersInOrder(EventListener::Type type,
                                                        const EventListener::ListenerID& id,
                                                        bool drawnNodesOnly) const;
    template <typename Action>
    void forTargetListeners(Node* node, bool recursive, Action action);
    void deliverCustom(EventCustom* event);
    void deliverKeyboard(EventKeyboard* event);
    void deliverTouch(EventTouch::EventCode code, Touch* touch);

    std::vector<RefPtr<EventListener>> listeners_;
    std::vector<RefPtr<Touch>> activeTouches_;
    std::function<Node*()> sceneGraphRoot_;
    uint64_t nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
