#pragma once
// One game server of kind 130: room requests and logons, private tables created and joined by
// number, and the game commands of seated users handed to their table.
#include <asio/io_context.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "server/game/GameClock.h"
#include "server/net/Peer.h"
#include "server/net/PlazaReplies.h"
#include "server/net/TableHost.h"
#include "server/net/TableSettings.h"
#include "server/store/Store.h"

namespace server::net {

class ServerDirectory;

struct GameServerIdentity {
    uint16_t serverId = 1;
    std::string host = "127.0.0.1";  // announced in the server list
    uint16_t port = 0;               // set once the listener is bound
    std::string name;
};

class GameServer : public CommandHandler {
public:
    GameServer(asio::io_context& io, const game::GameClock& clock, store::Store& store, const ServerDirectory& directory,
               TableSettings settings, GameServerIdentity identity);
    ~GameServer() override;

    void onOpen(Peer& peer) override;
    void onCommand(Peer& peer, const ::net::ServerCommand& command) override;
    void onClosed(Peer& peer) override;

    uint16_t serverId() const { return identity_.serverId; }
    void setPort(uint16_t port) { identity_.port = port; }
    GameServerEntry entry() const;
    bool hostsRoom(uint32_t roomNumber) const;
    std::optional<uint32_t> roomOfUser(uint32_t userId) const;
    size_t tableCount() const { return tables_.size(); }
    std::shared_ptr<TableHost> table(uint32_t roomNumber) const;

    // Closes every table with a message to its seats (the server is stopping).
    void shutDown();
    // Closes every client's connection and keeps the tables, as a network failure would (tests of
    // reconnecting).
    void dropConnections();

private:
    struct Session {
        Peer* peer = nullptr;
        std::optional<store::Account> account;  // after a successful logon
    };

    void requestRoom(Peer& peer, const ::net::ServerCommand& command);
    void logon(Peer& peer, Session& session, const ::net::ServerCommand& command);
    void createTable(Peer& peer, Session& session, const ::net::ServerCommand& command);
    void joinTable(Peer& peer, Session& session, const ::net::ServerCommand& command);
    // A user already seated here asks again: the seat is confirmed so that the client enters.
    bool resendSeat(Peer& peer, uint32_t userId);
    void refuseEntry(Peer& peer, const std::string& text);
    TableHost* tableOf(uint32_t userId) const;
    void onTableClosed(TableHost& host);
    uint16_t nextTableId();

    asio::io_context& io_;
    const game::GameClock& clock_;
    store::Store& store_;
    const ServerDirectory& directory_;
    TableSettings settings_;
    GameServerIdentity identity_;

    std::map<uint64_t, Session> sessions_;
    std::map<uint32_t, Peer*> userPeers_;
    std::map<uint32_t, std::shared_ptr<TableHost>> tables_;  // by room number
    std::map<uint32_t, uint32_t> userRooms_;                 // user id -> room number
    uint16_t lastTableId_ = 0;
    uint64_t tablesCreated_ = 0;
};

}  // namespace server::net
