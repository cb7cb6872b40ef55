/*
 * Holds a press and a release callback under one fixed listener ID; create() takes no callbacks,
 * so they are assigned afterwards.
 */
#pragma once
// Key presses and releases (the back key above all).
#include <functional>

#include "engine/input/EventKeyboard.h"
#include "engine/input/EventListener.h"

namespace engine {

class EventListenerKeyboard : public EventListener {
public:
    using Callback = std::function<void(EventKeyboard::KeyCode, Event*)>;

    static constexpr const char* LISTENER_ID = "__keyboard";

    static EventListenerKeyboard* create() {
        auto* listener = new EventListenerKeyboard();
        listener->autorelease();
        return listener;
    }

    bool checkAvailable() const override {
        // One callback is enough, so the other may be empty and has to be tested before it is
        // called.
        return static_cast<bool>(onKeyPressed) || static_cast<bool>(onKeyReleased);
    }

    Callback onKeyPressed;
    Callback onKeyReleased;

private:
    EventListenerKeyboard() : EventListener(Type::KEYBOARD, LISTENER_ID) {}
};

}  // namespace engine
