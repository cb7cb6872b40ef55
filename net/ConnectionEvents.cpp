/*
 * Hands a connection event, by name alone, to the shared notification centre.
 */
#include "net/ConnectionEvents.h"

#include "app/GameNotifytionCenter.h"

namespace net {

void postConnectionEvent(const char* eventName) { GameNotifytionCenter::GetInstance()->postNotify(eventName); }

}  // namespace net
