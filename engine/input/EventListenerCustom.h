/*
 * Ties one callback to one event name by passing that name to the base class as the listener ID,
 * so listeners for the same name share an ID.
 */
#pragma once
// Listener of one custom-event name.
#include <functional>
#include <string>

#include "engine/input/EventCustom.h"
#include "engine/input/EventListener.h"

namespace engine {

class EventListenerCustom : public EventListener {
public:
    using Callback = std::function<void(EventCustom*)>;

    static EventListenerCustom* create(const std::string& eventName, Callback callback) {
        auto* listener = new EventListenerCustom(eventName, std::move(callback));
        listener->autorelease();
        return listener;
    }

    bool checkAvailable() const override { return static_cast<bool>(callback_); }
    // Calling an empty std::function throws std::bad_function_call, so checkAvailable() must be
    // true before this runs.
    void onEvent(EventCustom* event) const { callback_(event); }

private:
    EventListenerCustom(const std::string& eventName, Callback callback)
        : EventListener(Type::CUSTOM, eventName), callback_(std::move(callback)) {}

    Callback callback_;
};

}  // namespace engine
