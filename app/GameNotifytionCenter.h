#pragma once
// Posts named events on the engine's custom-event bus. Every listener of the name runs before
// postNotify returns, on the calling thread, so events are posted from the main thread only.
// The payload's lifetime is the poster's business.
#include <string>

#include "app/Singleton.h"

class GameNotifytionCenter : public Singleton<GameNotifytionCenter> {
public:
    GameNotifytionCenter() = default;

    void postNotify(const std::string& eventName, void* payload = nullptr);
};
