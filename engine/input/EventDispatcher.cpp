#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::registerListener(EventListener* listener) {
    listener->registered_ = true;
    listener->paused_ = false;
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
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
    listener->fixedPriority_ = fixedPriority == 0 ? 1 : fixedPriority;
    registerListener(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, EventListenerCustom::Callback callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) {
        return;
    }
    auto found = std::find_if(listeners_.begin(), listeners_.end(),
                              [listener](const auto& held) { return held.get() == listener; });
    if (found == listeners_.end()) {
        return;
    }
    // A dispatch in progress holds its own references; it skips unregistered listeners.
    listener->registered_ = false;
    listener->node_ = nullptr;
    listeners_.erase(found);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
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

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> doomed;
    doomed.swap(listeners_);
    for (const auto& listener : doomed) {
        listener->registered_ = false;
        listener->node_ = nullptr;
    }
}

bool EventDispatcher::hasEventListener(const EventListener::ListenerID& listenerId) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&listenerId](const auto& listener) {
        return listener->getListenerID() == listenerId;
    });
}

std::vector<RefPtr<EventListener>> EventDispatcher::listenersInOrder(
    EventListener::Type type, const EventListener::ListenerID& id) const {
    std::vector<RefPtr<EventListener>> result;
    for (const auto& listener : listeners_) {
        if (listener->getType() == type && listener->getListenerID() == id) {
            result.push_back(listener);
        }
    }
    std::stable_sort(result.begin(), result.end(), [](const auto& x, const auto& y) {
        if (x->fixedPriority_ != y->fixedPriority_) {
            return x->fixedPriority_ < y->fixedPriority_;
        }
        return x->order_ < y->order_;
    });
    return result;
}

void EventDispatcher::deliverCustom(EventCustom* event) {
    const auto ordered = listenersInOrder(EventListener::Type::CUSTOM, event->getEventName());
    for (const auto& listener : ordered) {
        if (event->isStopped()) {
            break;
        }
        if (!listener->registered_ || listener->paused_ || !listener->enabled_) {
            continue;
        }
        event->setCurrentTarget(listener->node_);
        static_cast<EventListenerCustom*>(listener.get())->onEvent(event);
    }
    event->setCurrentTarget(nullptr);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!enabled_ || !event) {
        return;
    }
    switch (event->getType()) {
        case Event::Type::CUSTOM:
            deliverCustom(static_cast<EventCustom*>(event));
            break;
        case Event::Type::TOUCH:
        case Event::Type::KEYBOARD:
            break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    EventCustom event(eventName);
    event.setUserData(userData);
    dispatchEvent(&event);
}

}  // namespace engine
