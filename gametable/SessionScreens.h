#pragma once
// What the session controller asks of the front end besides what the room layer asks: handing a
// game server and a room to the loading overlay so that it connects, and the overlay's
// configuration request. The front end implements it and installs it with the controller; the
// overlay is created when none is shown.
#include <cstdint>
#include <string>

#include "net/protocol/room/RoomScreens.h"

class GameServerInfo;

class SessionScreens : public RoomScreens {
public:
    // Overlay type 3: connect to the server and ask it for the room (0: a room to create).
    virtual void overlayRequestRoom(GameServerInfo* server, uint32_t roomID) = 0;
    // Overlay type 4: connect to the server and log on again (back into a running room).
    virtual void overlayReconnectRoom(GameServerInfo* server, uint32_t roomID) = 0;
    // Overlay type 2: fetch the share configuration; the controller continues when it arrives.
    virtual void overlayRequestConfig() = 0;
    // The two-button question box; confirming posts `confirmEvent`. removeQuestion closes an open one.
    virtual void showQuestion(const std::string& text, const std::string& confirmEvent) = 0;
    virtual void removeQuestion() = 0;
};
