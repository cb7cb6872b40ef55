/*
 * Answers lookups by asking the registered game servers in the order they were added; the first
 * match wins, and nothing is cached.
 */
#include "server/net/ServerDirectory.h"

#include "server/net/GameServer.h"

namespace server::net {

// Keeps a bare pointer and does not check for duplicates: the server must outlive its entry here,
// or clear() must come first.
void ServerDirectory::add(GameServer& server) { servers_.push_back(&server); }

std::vector<GameServerEntry> ServerDirectory::entries() const {
    std::vector<GameServerEntry> entries;
    for (const GameServer* server : servers_) {
        entries.push_back(server->entry());
    }
    return entries;
}

std::optional<uint16_t> ServerDirectory::serverOfRoom(uint32_t roomNumber) const {
    for (const GameServer* server : servers_) {
        if (server->hostsRoom(roomNumber)) {
            return server->serverId();
        }
    }
    return std::nullopt;
}

std::optional<SeatLocation> ServerDirectory::seatOf(uint32_t userId) const {
    for (const GameServer* server : servers_) {
        if (std::optional<uint32_t> room = server->roomOfUser(userId)) {
            return SeatLocation{server->serverId(), *room};
        }
    }
    return std::nullopt;
}

}  // namespace server::net
