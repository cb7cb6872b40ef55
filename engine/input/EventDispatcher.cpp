/*
 * Keeps the registered listeners and hands custom, keyboard and touch events to them in order.
 * Each delivery takes an ordered snapshot from listenersInOrder that holds references, then checks
 * a listener's flags again before calling it, so callbacks may add, pause or remove listeners on
 * the way. Touches carry more state: dispatchTouch keeps one Touch object per active id, and a
 * listener that accepts it at BEGAN stores it in claimedTouches_, which entitles it to the later
 * phases. forgetListener clears those claims when a listener is removed.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr size_t kNotDrawn = SIZE_MAX;

// Asked just before each custom or keyboard callback, as an earlier listener may have changed
// these flags. deliverTouch makes its own checks, because a paused listener must still give up its
// claim.
bool usable(const EventListener& listener) {
    return listener.isRegistered() && listener.isEnabled() && !listener.isPaused();
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

// Listeners can outlive the dispatcher through other references; clearing registered_ leaves them
// free to be added elsewhere.
EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

// Callers have made the checks and set node_, fixedPriority_ and paused_. The list retains the
// listener, and order_ grows with each registration to break ties in sorting.
void EventDispatcher::registerListener(EventListener* listener) {
    listener->registered_ = true;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node || !listener->checkAvailable()) {
        ENGINE_LOG_WARN("event dispatcher: listener without node or callbacks not added");
        return;
    }
    if (listener->registered_) {
        ENGINE_LOG_WARN("event dispatcher: listener '%s' added twice",
                        listener->getListenerID().c_str());
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // The listener of a node that is not running starts paused and gets no custom, keyboard or new
    // touch events until resumeEventListenersForTarget clears the flag.
    listener->paused_ = !node->isRunning();
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener,
                                                        int fixedPriority) {
    if (!listener || !listener->checkAvailable()) {
        ENGINE_LOG_WARN("event dispatcher: listener without callbacks not added");
        return;
    }
    if (listener->registered_) {
        ENGINE_LOG_WARN("event dispatcher: listener '%s' added twice",
                        listener->getListenerID().c_str());
        return;
    }
    listener->node_ = nullptr;
    // A fixed priority of 0 becomes 1, so it ranks with listeners registered at 1 and runs after
    // the node listeners.
    listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
    listener->paused_ = false;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, EventListenerCustom::Callback callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener->isRegistered() ? listener : nullptr;
}

// Expects the listener to be out of listeners_ already and kept alive by the caller. Claims go
// too, so a listener added again later does not receive the rest of a touch it claimed before.
void EventDispatcher::forgetListener(EventListener* listener) {
    // A dispatch in progress holds its own references; it skips unregistered listeners.
    listener->registered_ = false;
    listener->node_ = nullptr;
    if (listener->getType() == EventListener::Type::TOUCH_ONE_BY_ONE) {
        static_cast<EventListenerTouchOneByOne*>(listener)->claimedTouches_.clear();
    }
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    auto found = std::find_if(listeners_.begin(), listeners_.end(),
                              [listener](const auto& held) { return held.get() == listener; });
    if (found == listeners_.end()) {
        return;
    }
    // The list may hold the last reference, and the listener is still written to after the erase.
    RefPtr<EventListener> keep = *found;
    listeners_.erase(found);
    forgetListener(keep.get());
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    // Collected first, because removeEventListener erases from listeners_ and would invalidate the
    // loop's iterator.
    std::vector<RefPtr<EventListener>> doomed;
    for (const auto& listener : listeners_) {
        if (listener->getType() == EventListener::Type::CUSTOM &&
            listener->getListenerID() == eventName) {
            doomed.push_back(listener);
        }
    }
    for (const auto& listener : doomed) {
        removeEventListener(listener.get());
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type) {
    std::vector<RefPtr<EventListener>> doomed;
    for (const auto& listener : listeners_) {
        if (listener->getType() == type) {
            doomed.push_back(listener);
        }
    }
    for (const auto& listener : doomed) {
        removeEventListener(listener.get());
    }
}

// Works on a copy of the matching listeners, since the action may remove them from listeners_. The
// node's own listeners come before those of its descendants.
template <typename Action>
void EventDispatcher::forTargetListeners(Node* node, bool recursive, Action action) {
    std::vector<RefPtr<EventListener>> matching;
    for (const auto& listener : listeners_) {
        if (listener->node_ == node) {
            matching.push_back(listener);
        }
    }
    for (const auto& listener : matching) {
        action(listener.get());
    }
    if (recursive) {
        for (Node* child : node->getChildren()) {
            forTargetListeners(child, true, action);
        }
    }
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forTargetListeners(node, recursive,
                       [this](EventListener* listener) { removeEventListener(listener); });
}

void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forTargetListeners(node, recursive, [](EventListener* listener) { listener->paused_ = true; });
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    forTargetListeners(node, recursive, [](EventListener* listener) { listener->paused_ = false; });
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> doomed;
    doomed.swap(listeners_);
    for (const auto& listener : doomed) {
        forgetListener(listener.get());
    }
    // Later moves or ends of these touches are ignored until a new BEGAN for the id.
    activeTouches_.clear();
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerId) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&listenerId](const auto& listener) {
        return listener->getListenerID() == listenerId;
    });
}

// Returns a snapshot in calling order: negative fixed priorities, then node listeners from front
// to back, then the other fixed priorities. With drawnNodesOnly set, listeners whose node is not
// drawn are left out; otherwise they come after those of drawn nodes.
std::vector<RefPtr<EventListener>> EventDispatcher::listenersInOrder(
    EventListener::Type type, const EventListener::ListenerID& id, bool drawnNodesOnly) const {
    std::vector<RefPtr<EventListener>> result;
    bool anyNode = false;
    for (const auto& listener : listeners_) {
        if (listener->getType() == type && listener->getListenerID() == id) {
            result.push_back(listener);
            anyNode = anyNode || listener->node_ != nullptr;
        }
    }
    // Drawing position of the listeners' nodes among the visible nodes of the running scene,
    // counted from the front.
    std::unordered_map<const Node*, size_t> frontIndex;
    // The scene is walked only if some match belongs to a node. Without a root the map stays empty
    // and placeOf reports kNotDrawn for every node.
    if (anyNode && sceneGraphRoot_) {
        if (Node* root = sceneGraphRoot_()) {
            for (const auto& listener : result) {
                if (listener->node_) frontIndex.emplace(listener->node_, kNotDrawn);
            }
            size_t drawnCount = 0;
            root->forEachVisibleInDrawingOrder([&](Node& node) {
                auto found = frontIndex.find(&node);
                if (found != frontIndex.end()) found->second = drawnCount;
                ++drawnCount;
            });
            // Turns the drawing index round so that the front node gets 0: of 3 drawn nodes, the
            // first drawn gets 3 - 1 - 0 = 2 and the last 0. A node with an index was counted, so
            // drawnCount is at least 1 and the subtraction cannot wrap.
            for (auto& entry : frontIndex) {
                if (entry.second != kNotDrawn) entry.second = drawnCount - 1 - entry.second;
            }
        }
    }
    auto placeOf = [&frontIndex](const EventListener& listener) {
        auto found = frontIndex.find(listener.node_);
        return found == frontIndex.end() ? kNotDrawn : found->second;
    };
    if (drawnNodesOnly) {
        result.erase(std::remove_if(result.begin(), result.end(),
                                    [&](const auto& listener) {
                                        return listener->node_ && placeOf(*listener) == kNotDrawn;
                                    }),
                     result.end());
    }
    auto group = [](const EventListener& listener) {
        if (listener.node_) return 1;
        return listener.fixedPriority_ < 0 ? 0 : 2;
    };
    // Listeners on one node have the same place, so the earlier registration goes first.
    std::stable_sort(result.begin(), result.end(), [&](const auto& x, const auto& y) {
        int gx = group(*x), gy = group(*y);
        if (gx != gy) return gx < gy;
        if (gx == 1) {
            size_t px = placeOf(*x), py = placeOf(*y);
            if (px != py) return px < py;
        } else if (x->fixedPriority_ != y->fixedPriority_) {
            return x->fixedPriority_ < y->fixedPriority_;
        }
        return x->order_ < y->order_;
    });
    return result;
}

void EventDispatcher::deliverCustom(EventCustom* event) {
    const auto ordered =
        listenersInOrder(EventListener::Type::CUSTOM, event->getEventName(), false);
    for (const auto& listener : ordered) {
        if (event->isStopped()) {
            break;
        }
        if (!usable(*listener)) {
            continue;
        }
        // Holds the node through the callback, which may drop other references to it.
        RefPtr<Node> keepNode(listener->node_);
        event->setCurrentTarget(listener->node_);
        static_cast<EventListenerCustom*>(listener.get())->onEvent(event);
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::deliverKeyboard(EventKeyboard* event) {
    const auto ordered = listenersInOrder(EventListener::Type::KEYBOARD,
                                          EventListenerKeyboard::LISTENER_ID, false);
    for (const auto& listener : ordered) {
        if (event->isStopped()) {
            break;
        }
        if (!usable(*listener)) {
            continue;
        }
        auto* keyboard = static_cast<EventListenerKeyboard*>(listener.get());
        const auto& callback = event->isPressed() ? keyboard->onKeyPressed : keyboard->onKeyReleased;
        if (callback) {
            RefPtr<Node> keepNode(listener->node_);
            event->setCurrentTarget(listener->node_);
            callback(event->getKeyCode(), event);
        }
    }
    // The event can outlive this dispatch, so it must not keep pointing to a node that is no
    // longer held here.
    event->setCurrentTarget(nullptr);
}

// Each touch gets its own event, so stopPropagation ends delivery of this touch only. BEGAN is
// offered to fixed listeners and those on drawn nodes until a swallowing listener claims it; later
// phases go only to listeners that claimed the touch, even if their node is no longer drawn.
void EventDispatcher::deliverTouch(EventTouch::EventCode code, Touch* touch) {
    EventTouch event(code, {touch});
    const bool began = code == EventTouch::EventCode::BEGAN;
    const auto ordered = listenersInOrder(EventListener::Type::TOUCH_ONE_BY_ONE,
                                          EventListenerTouchOneByOne::LISTENER_ID, began);
    for (const auto& held : ordered) {
        if (event.isStopped()) {
            break;
        }
        auto* listener = static_cast<EventListenerTouchOneByOne*>(held.get());
        if (!listener->isRegistered() || !listener->isEnabled()) {
            continue;
        }
        RefPtr<Node> keepNode(listener->node_);
        event.setCurrentTarget(listener->node_);
        if (began) {
            if (listener->isPaused()) {
                continue;
            }
            bool claimed = listener->onTouchBegan(touch, &event);
            // The callback may remove its own listener, and a claim stored after that would
            // outlast the cleanup in forgetListener. Swallowing still applies.
            if (claimed && listener->isRegistered()) {
                listener->claimedTouches_.emplace_back(touch);
            }
            if (claimed && listener->swallowTouches_) {
                break;
            }
            continue;
        }
        auto& claimed = listener->claimedTouches_;
        // Touches are compared by address, so later phases must pass the same Touch object as
        // BEGAN did.
        auto isThisTouch = [touch](const RefPtr<Touch>& held) { return held.get() == touch; };
        if (std::none_of(claimed.begin(), claimed.end(), isThisTouch)) {
            continue;
        }
        const bool finished = code != EventTouch::EventCode::MOVED;
        // While the listener is paused the callback is withheld, but the claim is still released
        // below when the touch finishes.
        if (!listener->isPaused()) {
            const auto& callback = code == EventTouch::EventCode::MOVED   ? listener->onTouchMoved
                                   : code == EventTouch::EventCode::ENDED ? listener->onTouchEnded
                                                                          : listener->onTouchCancelled;
            if (callback) {
                callback(touch, &event);
            }
        }
        if (finished) {
            claimed.erase(std::remove_if(claimed.begin(), claimed.end(), isThisTouch),
                          claimed.end());
        }
        if (listener->swallowTouches_) {
            break;
        }
    }
    event.setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event || !enabled_) {
        return;
    }
    switch (event->getType()) {
        case Event::Type::CUSTOM:
            deliverCustom(static_cast<EventCustom*>(event));
            break;
        case Event::Type::KEYBOARD:
            deliverKeyboard(static_cast<EventKeyboard*>(event));
            break;
        case Event::Type::TOUCH: {
            auto* touchEvent = static_cast<EventTouch*>(event);
            // Bypasses activeTouches_, so the sender has to use the same Touch object from BEGAN
            // to the end.
            for (Touch* touch : touchEvent->getTouches()) {
                deliverTouch(touchEvent->getEventCode(), touch);
            }
            break;
        }
    }
}

// The event lives on the stack, so a listener must not keep a pointer to it after its callback.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

// Turns the phases of a touch id into deliveries of one lasting Touch. If BEGAN arrives for id 3
// while 3 is active, the old touch is cancelled and a new object starts. deliverTouch is called
// directly, so cancellations get through even when the dispatcher is disabled.
void EventDispatcher::dispatchTouch(EventTouch::EventCode phase, int id, const Vec2& location) {
    auto found = std::find_if(activeTouches_.begin(), activeTouches_.end(),
                              [id](const RefPtr<Touch>& touch) { return touch->getID() == id; });
    RefPtr<Touch> touch = found != activeTouches_.end() ? *found : RefPtr<Touch>();
    if (phase == EventTouch::EventCode::BEGAN) {
        if (touch) {
            // Erased before delivery, because callbacks may change activeTouches_ and leave found
            // invalid; the copy in touch keeps the object alive.
            activeTouches_.erase(found);
            deliverTouch(EventTouch::EventCode::CANCELLED, touch.get());
        }
        if (!enabled_) {
            return;
        }
        touch = makeRef<Touch>(id, location);
        activeTouches_.push_back(touch);
        deliverTouch(phase, touch.get());
        return;
    }
    // No active touch has this id, for instance because the dispatcher was disabled when it began.
    if (!touch) {
        return;
    }
    touch->moveTo(location);
    if (!enabled_) {
        // A touch claimed before the dispatcher was disabled ends as cancelled, once.
        activeTouches_.erase(found);
        deliverTouch(EventTouch::EventCode::CANCELLED, touch.get());
        return;
    }
    if (phase != EventTouch::EventCode::MOVED) {
        activeTouches_.erase(found);
    }
    deliverTouch(phase, touch.get());
}

// Goes through dispatchEvent, so nothing is sent while the dispatcher is disabled.
void EventDispatcher::dispatchKey(EventKeyboard::KeyCode keyCode, bool pressed) {
    EventKeyboard event(keyCode, pressed);
    dispatchEvent(&event);
}

}  // namespace engine
