#pragma once
// Touches one at a time. onTouchBegan returns whether the listener claims the touch; moved, ended
// and cancelled go only to the listeners that claimed it. A swallowing listener that claims a
// touch hides it from the listeners after it.
#include <functional>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/input/EventTouch.h"

namespace engine {

class EventListenerTouchOneByOne : public EventListener {
public:
    using BeganCallback = std::function<bool(Touch*, Event*)>;
    using Callback = std::function<void(Touch*, Event*)>;

    static constexpr const char* LISTENER_ID = "__touch_one_by_one";

    static EventListenerTouchOneByOne* create() {
        auto* listener = new EventListenerTouchOneByOne();
        listener->autorelease();
        return listener;
    }

    void setSwallowTouches(bool swallow) { swallowTouches_ = swallow; }
    bool isSwallowTouches() const { return swallowTouches_; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

    BeganCallback onTouchBegan;
    Callback onTouchMoved;
    Callback onTouchEnded;
    Callback onTouchCancelled;

private:
    friend class EventDispatcher;

    EventListenerTouchOneByOne() : EventListener(Type::TOUCH_ONE_BY_ONE, LISTENER_ID) {}

    bool swallowTouches_ = false;
    std::vector<RefPtr<Touch>> claimedTouches_;
};

}  // namespace engine
