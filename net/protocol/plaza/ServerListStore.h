#pragma once
// The game servers and game kinds the login server listed, and the room it reported the player
// still sits in. The login-server handler fills it; the session controller reads it.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "net/protocol/plaza/GameServerInfo.h"

class ServerListStore {
public:
    static ServerListStore& instance();

    const std::vector<engine::RefPtr<GameServerInfo>>& getServers() const { return servers_; }
    const std::vector<engine::RefPtr<GameKindInfo>>& getKinds() const { return kinds_; }

    // An entry with the same id is replaced in place; otherwise the entry is appended.
    void addServer(GameServerInfo* server);
    void addKind(GameKindInfo* kind);
    GameServerInfo* findServer(uint16_t serverID) const;
    void clear();

    GameLogonServerID* getLogonServerID() const { return logonServerID_.get(); }
    // Storing none releases the held record.
    void setLogonServerID(GameLogonServerID* record) { logonServerID_ = record; }

private:
    ServerListStore() = default;

    std::vector<engine::RefPtr<GameServerInfo>> servers_;
    std::vector<engine::RefPtr<GameKindInfo>> kinds_;
    engine::RefPtr<GameLogonServerID> logonServerID_;
};
