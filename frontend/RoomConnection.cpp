/*
 * Starts a connection to one game server and records that server in the room object.
 */
#include "frontend/RoomConnection.h"

#include "net/protocol/plaza/GameServerInfo.h"
#include "net/protocol/room/RoomClientRequest.h"
#include "net/protocol/room/RoomControl.h"

namespace frontend {

// The server must not be null: it is dereferenced without a check, so callers test it first.
void connectToRoomServer(GameServerInfo* server) {
    RoomClientRequest* request = RoomClientRequest::GetInstance();
    request->setRoomIP(server->getHost(), server->wServerPort);
    request->connectRoomServer();
    RoomControl* room = RoomControl::GetInstance();
    if (room == nullptr) {
        room = RoomControl::createWithNoAutoRelease();
    }
    room->setGameServer(server);
}

}  // namespace frontend
