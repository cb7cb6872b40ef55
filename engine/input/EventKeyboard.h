#pragma once
#include "engine/input/Event.h"

namespace engine {

class EventKeyboard : public Event {
public:
    // The device back key and the desktop's escape key are the same key.
    enum class KeyCode { KEY_NONE, KEY_BACK, KEY_ESCAPE = KEY_BACK, KEY_MENU, KEY_ENTER, KEY_SPACE };

    EventKeyboard(KeyCode keyCode, bool pressed)
        : Event(Type::KEYBOARD), keyCode_(keyCode), pressed_(pressed) {}

    KeyCode getKeyCode() const { return keyCode_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode keyCode_;
    bool pressed_;
};

}  // namespace engine
