/*
 * Forwards an event name and an untyped payload pointer to the director's event dispatcher,
 * keeping no state of its own.
 */
#include "app/GameNotifytionCenter.h"

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

void GameNotifytionCenter::postNotify(const std::string& eventName, void* payload) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(eventName, payload);
}
