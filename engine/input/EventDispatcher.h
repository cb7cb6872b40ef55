#pragma once
// Delivers events to listeners, synchronously on the calling thread (the main thread).
//
// Listeners added during a dispatch are first called by the next dispatch; listeners removed
// during a dispatch are not called again, even by the dispatch in progress, and stay alive until
// it ends. Dispatching a name nobody listens to does nothing.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventListener.h"
#include "engine/input/EventListenerCustom.h"

namespace engine {

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // The dispatcher retains the listener until it is removed. Priority 0 belongs to the scene
    // graph; a fixed priority of 0 is taken as 1.
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1; returns it so that it can be removed later.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback);

    void removeEventListener(EventListener* listener);
    void removeCustomEventListeners(const std::string& eventName);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();

    bool hasEventListener(const EventListener::ListenerID& listenerId) const;

    // A disabled dispatcher delivers nothing.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

private:
    void registerListener(EventListener* listener);
    // The registered listeners of one id in calling order.
    std::vector<RefPtr<EventListener>> listenersInOrder(EventListener::Type type,
                                                        const EventListener::ListenerID& id) const;
    void deliverCustom(EventCustom* event);

    std::vector<RefPtr<EventListener>> listeners_;
    uint64_t nextOrder_ = 0;
    bool enabled_ = true;
};

}  // namespace engine
