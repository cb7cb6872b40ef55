#pragma once
// The game servers of one stack as the login server and the game servers see each other: the
// server list, where a room lives and where a user is still seated.
#include <cstdint>
#include <optional>
#include <vector>

#include "server/net/PlazaReplies.h"

namespace server::net {

class GameServer;

struct SeatLocation {
    uint16_t serverId = 0;
    uint32_t roomNumber = 0;
};

class ServerDirectory {
public:
    void add(GameServer& server);
    void clear() { servers_.clear(); }

    std::vector<GameServerEntry> entries() const;
    // The server that hosts the open room, none when no server does.
    std::optional<uint16_t> serverOfRoom(uint32_t roomNumber) const;
    std::optional<SeatLocation> seatOf(uint32_t userId) const;

private:
    std::vector<GameServer*> servers_;
};

}  // namespace server::net
