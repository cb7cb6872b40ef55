#include "net/ConnectionEvents.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace net {

void postConnectionEvent(const char* eventName) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, nullptr);
}

}  // namespace net
