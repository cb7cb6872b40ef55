#pragma once
// Opening the game-server connection the way both loading screens do: the session's socket to
// the server's address, and the room layer (made with the first connection and kept) told which
// server it is on. The caller then sends the logon or the room request.
class GameServerInfo;

namespace frontend {

void connectToRoomServer(GameServerInfo* server);

}  // namespace frontend
