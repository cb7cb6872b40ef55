/*
 * Keeps the connections, users and tables of one game server and routes each client command. A
 * connection is registered on opening, gains an account at logon, creates or joins a table, and
 * from then on its game commands go to that table's host. Four maps tie this together: sessions_
 * by peer id, userPeers_ for a user's current connection, tables_ by room number and userRooms_
 * from user to room. An entry in userRooms_ is only a hint, since lookups also ask the table
 * whether the user has a chair. A closing table reports back and is removed from the maps.
 */
#include "server/net/GameServer.h"

#include <cstddef>

#include "engine/core/Log.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/RoomClientRecords.h"
#include "net/protocol/records/WireRecord.h"
#include "net/protocol/records/WireText.h"
#include "server/game/TableRule.h"
#include "server/net/RoomRecords.h"
#include "server/net/ServerDirectory.h"

namespace server::net {

namespace {

using namespace protocol::room;

constexpr int32_t kLogonRefused = 1;
// The create-table record may carry one more word: how many robots to seat at once (test
// clients use it; the real client sends 16 bytes and gets robots after the configured wait).
constexpr size_t kRobotWordOffset = sizeof(CMD_GF_CreateTable_QE);

const char* const kTextBadLogon = "帐号或密码错误，请重新登录";
const char* const kTextElsewhere = "您的帐号已在其他地方登录";
const char* const kTextNoRoom = "房间不存在，请确认房间号";
const char* const kTextBadRule = "房间规则无效";
const char* const kTextNoCards = "房卡不足，无法创建房间";
const char* const kTextStoreFailed = "创建房间失败，请稍后再试";
const char* const kTextInOtherRoom = "您还在其他房间中";
const char* const kTextStopping = "服务器维护，房间已关闭";
const char* const kTextJoinByNumber = "请输入房间号加入房间";
// A non-zero sit-failure code sends a client at a private table back after the text; code 0 only
// shows it.
constexpr uint8_t kSitRefusedLeave = 1;
constexpr uint8_t kSitRefusedShow = 0;

// Copies the client's words unchecked; the caller must pass the result through normaliseRule
// before using it.
game::TableRule ruleOf(const CMD_GF_CreateTable_QE& wire) {
    game::TableRule rule;
    rule.wGameCity = wire.wGameCity;
    rule.wPlayCount = wire.wPlayCount;
    rule.wGameType = wire.wGameType;
    rule.wQueMen = wire.wQueMen;
    rule.wKaZi = wire.wKaZi;
    rule.wDaJiangMo = wire.wDaJiangMo;
    rule.wLianJiu = wire.wLianJiu;
    rule.wBanBanGao = wire.wBanBanGao;
    return rule;
}

// Describes a user without a seat. Once the user sits at a table, the table host's own record is
// used instead.
RoomUser lobbyUser(const store::Account& account, uint32_t ipv4) {
    RoomUser user;
    user.userId = account.userId;
    user.gameId = account.gameId;
    user.nickname = account.nickname;
    user.gender = account.gender;
    user.faceId = account.faceId;
    user.clientIPv4 = ipv4;
    user.status = US_FREE;
    return user;
}

}  // namespace

GameServer::GameServer(asio::io_context& io, const game::GameClock& clock, store::Store& store,
                       const ServerDirectory& directory, TableSettings settings, GameServerIdentity identity)
    : io_(io),
      clock_(clock),
      store_(store),
      directory_(directory),
      settings_(std::move(settings)),
      identity_(std::move(identity)) {}

GameServer::~GameServer() = default;

GameServerEntry GameServer::entry() const {
    GameServerEntry entry;
    entry.serverId = identity_.serverId;
    entry.host = identity_.host;
    entry.port = identity_.port;
    // Counts logged-on users, so connections still waiting for logon are left out.
    entry.onlineCount = static_cast<uint32_t>(userPeers_.size());
    entry.name = identity_.name;
    return entry;
}

// A table can be closed and still be in the map; it then no longer counts as hosted.
bool GameServer::hostsRoom(uint32_t roomNumber) const {
    auto it = tables_.find(roomNumber);
    return it != tables_.end() && !it->second->closed();
}

// The order of the tests matters: at() would throw for a missing room, and hostsRoom has ruled
// that out by the time it runs.
std::optional<uint32_t> GameServer::roomOfUser(uint32_t userId) const {
    auto it = userRooms_.find(userId);
    if (it == userRooms_.end() || !hostsRoom(it->second) || !tables_.at(it->second)->chairOf(userId)) {
        return std::nullopt;
    }
    return it->second;
}

std::shared_ptr<TableHost> GameServer::table(uint32_t roomNumber) const {
    auto it = tables_.find(roomNumber);
    return it == tables_.end() ? nullptr : it->second;
}

// The pointer is borrowed from tables_. Do not keep it across a call that may close the table,
// because closing removes the entry.
TableHost* GameServer::tableOf(uint32_t userId) const {
    std::optional<uint32_t> room = roomOfUser(userId);
    if (!room) {
        return nullptr;
    }
    return tables_.at(*room).get();
}

// A session without an account is a connection that has not logged on.
void GameServer::onOpen(Peer& peer) { sessions_[peer.peerId()] = Session{&peer, std::nullopt}; }

void GameServer::onClosed(Peer& peer) {
    auto it = sessions_.find(peer.peerId());
    if (it == sessions_.end()) {
        return;
    }
    // Copied out first, because erasing the session destroys the original.
    std::optional<store::Account> account = it->second.account;
    sessions_.erase(it);
    if (!account) {
        return;
    }
    auto current = userPeers_.find(account->userId);
    // Suppose a user moves from connection A to B. When A closes, the map already points to B, so
    // the seat must stay attached.
    if (current == userPeers_.end() || current->second != &peer) {
        return;  // a newer connection of the same user took over
    }
    userPeers_.erase(current);
    if (TableHost* host = tableOf(account->userId)) {
        host->detach(account->userId);
    }
}

// Only the room request and the logon are accepted without an account. Everything after the
// account check may rely on one, and commands for a game in progress also need a seat.
void GameServer::onCommand(Peer& peer, const ::net::ServerCommand& command) {
    auto it = sessions_.find(peer.peerId());
    if (it == sessions_.end()) {
        return;
    }
    Session& session = it->second;
    const uint16_t main = command.command.wMainCmdID;
    const uint16_t sub = command.command.wSubCmdID;
    if (main == MDM_GR_LOGON && sub == SUB_GR_REQUEST_ROOM) {
        requestRoom(peer, command);
        return;
    }
    if (main == MDM_GR_LOGON && sub == SUB_GR_LOGON_USERID) {
        logon(peer, session, command);
        return;
    }
    if (!session.account) {
        ENGINE_LOG_WARN("game server %u: %u/%u before logon ignored", static_cast<unsigned>(serverId()),
                        static_cast<unsigned>(main), static_cast<unsigned>(sub));
        return;
    }
    const uint32_t userId = session.account->userId;
    if (main == MDM_GF_PRIVATE && sub == SUB_GF_CREATE_TABLE) {
        createTable(peer, session, command);
    } else if (main == MDM_GF_PRIVATE && sub == SUB_GF_JOIN_TABLE) {
        joinTable(peer, session, command);
    } else if (main == MDM_GR_USER && sub == SUB_GR_USER_SIT_REQ) {
        // Tables here are private: a seated user gets its seat confirmed, anyone else is told how
        // to join.
        if (!resendSeat(peer, userId)) {
            peer.send(sitFailedPacket(kSitRefusedShow, kTextJoinByNumber));
        }
    } else if (main == MDM_GR_USER && (sub == SUB_GR_USER_STANDUP_REQ || sub == SUB_GR_USER_LEFT_GAME_REQ)) {
        if (TableHost* host = tableOf(userId)) {
            host->leave(userId);
        }
    } else if (main == MDM_GF_GAME || main == MDM_GF_FRAME) {
        if (TableHost* host = tableOf(userId)) {
            host->handleCommand(userId, command);
        } else {
            ENGINE_LOG_WARN("game server %u: %u/%u from user %u who sits at no table", static_cast<unsigned>(serverId()),
                            static_cast<unsigned>(main), static_cast<unsigned>(sub), userId);
        }
    } else {
        ENGINE_LOG_DEBUG("game server %u: %u/%u ignored", static_cast<unsigned>(serverId()),
                         static_cast<unsigned>(main), static_cast<unsigned>(sub));
    }
}

void GameServer::requestRoom(Peer& peer, const ::net::ServerCommand& command) {
    if (command.payload.size() < sizeof(CMD_GR_RequestRoom)) {
        ENGINE_LOG_WARN("game server %u: short room request refused", static_cast<unsigned>(serverId()));
        return;
    }
    auto request = protocol::readRecord<CMD_GR_RequestRoom>(command.payload.data(), command.payload.size());
    // Room 0 asks where to create a table, and the answer is this server. For any other number the
    // directory is asked, and an unknown room is answered with server 0.
    if (request.dwRoomID == 0) {
        peer.send(roomServerPacket(serverId(), 0));  // a room to create: here
        return;
    }
    peer.send(roomServerPacket(directory_.serverOfRoom(request.dwRoomID).value_or(0), request.dwRoomID));
}

void GameServer::logon(Peer& peer, Session& session, const ::net::ServerCommand& command) {
    // The payload must reach up to cbClientKind; that field and those after it may be absent.
    if (command.payload.size() < offsetof(CMD_GR_RoomLogon, cbClientKind)) {
        ENGINE_LOG_WARN("game server %u: short logon refused", static_cast<unsigned>(serverId()));
        peer.close("short logon");
        return;
    }
    auto request = protocol::readRecord<CMD_GR_RoomLogon>(command.payload.data(), command.payload.size());
    std::optional<store::Account> account = store_.accounts().findById(request.dwUserID);
    // rfind with position 0 matches only at the start, so this is a prefix test. Accounts marked
    // this way belong to robots, and no client may log on with them.
    const bool robot = account && account->guestMachine.rfind("robot:", 0) == 0;
    // A second logon on the same connection is refused too. The secret is checked last, after the
    // account is known to exist, and all causes give the client the same text.
    if (session.account || !account || robot ||
        !store_.accounts().verifySecret(request.dwUserID, protocol::fieldBytes(request.szPassword))) {
        ENGINE_LOG_WARN("game server %u: logon of user %u refused", static_cast<unsigned>(serverId()),
                        request.dwUserID);
        peer.send(roomLogonFailurePacket(kLogonRefused, kTextBadLogon));
        peer.close("logon refused");
        return;
    }
    const uint32_t userId = account->userId;
    auto previous = userPeers_.find(userId);
    if (previous != userPeers_.end() && previous->second != &peer) {
        Peer* old = previous->second;
        sessions_[old->peerId()].account.reset();  // its close must not detach the new one
        // Must come before the close, because a closed peer ignores sends. Connection's close
        // still lets queued packets leave.
        old->send(systemMessagePacket(SMT_CLOSE_GAME | SMT_EJECT, kTextElsewhere));
        old->close("logged on elsewhere");
    }
    session.account = account;
    userPeers_[userId] = &peer;

    RoomUser self = lobbyUser(*account, peer.peerIPv4());
    // A user who still has a seat is attached to the table again, and the reply then describes the
    // seated player and not a lobby user.
    if (TableHost* host = tableOf(userId)) {
        host->attach(userId, peer);
        self = host->roomUser(*host->chairOf(userId));
    }
    peer.send(userComePacket(self));
    peer.send(userPropsPacket(userId, account->roomCards));
    // Sent last, after the user's record and room cards.
    peer.send(emptyPacket(MDM_GR_LOGON, SUB_GR_LOGON_FINISH));
}

// Sends the message only; the connection stays open on this side.
void GameServer::refuseEntry(Peer& peer, const std::string& text) {
    // The client leaves the room on this type and shows the text.
    peer.send(systemMessagePacket(SMT_CLOSE_GAME | SMT_EJECT, text));
}

// Lets a repeated create, join or sit request be answered with the existing seat. On true the
// answer has been sent and the caller must stop.
bool GameServer::resendSeat(Peer& peer, uint32_t userId) {
    TableHost* host = tableOf(userId);
    if (host == nullptr) {
        return false;
    }
    uint16_t chair = *host->chairOf(userId);
    peer.send(seatStatePacket(userId, host->tableId(), chair, host->roomUser(chair).status));
    return true;
}

uint16_t GameServer::nextTableId() {
    // Table numbers the clients see; a number is reused only after 65534 newer tables.
    for (int tries = 0; tries < 0xFFFF; ++tries) {
        // Steps through 1 to 65534 and wraps: 0 gives 1, and 65534 gives 1 again, so neither 0 nor
        // 65535 is ever handed out.
        lastTableId_ = static_cast<uint16_t>(lastTableId_ % 0xFFFE + 1);
        bool used = false;
        for (const auto& [number, host] : tables_) {
            used = used || host->tableId() == lastTableId_;
        }
        if (!used) {
            break;
        }
    }
    return lastTableId_;
}

// All checks on the request come before the room is stored, so a refused request leaves no room
// behind. A user who already sits here just gets the seat again.
void GameServer::createTable(Peer& peer, Session& session, const ::net::ServerCommand& command) {
    const store::Account& account = *session.account;
    if (resendSeat(peer, account.userId)) {
        return;
    }
    if (directory_.seatOf(account.userId)) {
        refuseEntry(peer, kTextInOtherRoom);
        return;
    }
    // The last four words travel only under the second rule set.
    if (command.payload.size() < offsetof(CMD_GF_CreateTable_QE, wKaZi)) {
        ENGINE_LOG_WARN("game server %u: short create-table request refused", static_cast<unsigned>(serverId()));
        refuseEntry(peer, kTextBadRule);
        return;
    }
    auto wire = protocol::readRecord<CMD_GF_CreateTable_QE>(command.payload.data(), command.payload.size());
    game::TableRule rule = ruleOf(wire);
    // From here on the normalised rule is used for the price, the stored room and the table, not
    // the words as sent.
    if (!game::normaliseRule(rule)) {
        ENGINE_LOG_WARN("game server %u: create-table rule refused", static_cast<unsigned>(serverId()));
        refuseEntry(peer, kTextBadRule);
        return;
    }
    // The session's account is a copy from logon, and the card count may have changed since, so it
    // is read again.
    std::optional<store::Account> fresh = store_.accounts().findById(account.userId);
    if (!fresh || fresh->roomCards < settings_.roomCardCost(rule.wPlayCount)) {
        refuseEntry(peer, kTextNoCards);
        return;
    }
    int robots = 0;
    if (command.payload.size() >= kRobotWordOffset + 2) {
        // Low byte first: bytes 2 and 0 mean two robots. Larger values are cut to 3, the seats
        // left beside the creator at a table of four.
        robots = command.payload[kRobotWordOffset] | (command.payload[kRobotWordOffset + 1] << 8);
        robots = robots > 3 ? 3 : robots;
    }
    // Filled by position, so the order must match the fields of RuleWords.
    store::RuleWords words{rule.wGameCity, rule.wPlayCount, rule.wGameType, rule.wQueMen,
                           rule.wKaZi,     rule.wDaJiangMo, rule.wLianJiu,  rule.wBanBanGao};
    std::optional<store::Room> room = store_.rooms().createRoom(account.userId, words, serverId());
    if (!room) {
        refuseEntry(peer, kTextStoreFailed);
        return;
    }
    TableHost::Setup setup;
    setup.room = *room;
    setup.tableId = nextTableId();
    setup.rule = rule;
    // Gives each table its own seed, repeatable for the same setting and order of creation: a
    // setting of 1 gives 1000004 for the first table and 1000005 for the second.
    setup.seed = settings_.seed * 1000003u + (++tablesCreated_);
    // The callback captures this, so the server must still exist when a table reports its closing.
    auto host = std::make_shared<TableHost>(io_, clock_, store_, settings_, setup,
                                            [this](TableHost& closed) { onTableClosed(closed); });
    tables_[room->roomNumber] = host;
    userRooms_[account.userId] = room->roomNumber;
    ENGINE_LOG_INFO("game server %u: user %u created room %u", static_cast<unsigned>(serverId()), account.userId,
                    room->roomNumber);
    // seatClient returns the text of a refusal, and nothing when the user has been seated.
    if (std::optional<std::string> refused = host->seatClient(*fresh, peer)) {
        peer.send(sitFailedPacket(kSitRefusedLeave, *refused));
        return;
    }
    if (robots > 0) {
        host->addRobots(robots);
    }
}

void GameServer::joinTable(Peer& peer, Session& session, const ::net::ServerCommand& command) {
    const store::Account& account = *session.account;
    if (command.payload.size() < sizeof(CMD_GF_JoinTable)) {
        ENGINE_LOG_WARN("game server %u: short join request refused", static_cast<unsigned>(serverId()));
        refuseEntry(peer, kTextNoRoom);
        return;
    }
    auto request = protocol::readRecord<CMD_GF_JoinTable>(command.payload.data(), command.payload.size());
    // Tested before the requested room is looked up: a seated user gets the present seat back,
    // whichever number was asked for.
    if (resendSeat(peer, account.userId)) {
        return;
    }
    if (directory_.seatOf(account.userId)) {
        refuseEntry(peer, kTextInOtherRoom);
        return;
    }
    auto it = tables_.find(request.dwTableID);
    if (it == tables_.end() || it->second->closed()) {
        ENGINE_LOG_INFO("game server %u: user %u asked for unknown room %u", static_cast<unsigned>(serverId()),
                        account.userId, request.dwTableID);
        refuseEntry(peer, kTextNoRoom);
        return;
    }
    // Holding a shared pointer keeps the table alive through the call even if it leaves tables_
    // meanwhile.
    std::shared_ptr<TableHost> host = it->second;
    std::optional<store::Account> fresh = store_.accounts().findById(account.userId);
    userRooms_[account.userId] = request.dwTableID;
    // Prefers the account as stored now and falls back to the copy from logon if it cannot be
    // found.
    if (std::optional<std::string> refused = host->seatClient(fresh ? *fresh : account, peer)) {
        // The table is there but has no seat for this user (full, or the match has begun).
        userRooms_.erase(account.userId);
        peer.send(sitFailedPacket(kSitRefusedLeave, *refused));
    }
}

// The room number is copied first because erasing the table may release its last owner; host must
// not be used after that.
void GameServer::onTableClosed(TableHost& host) {
    const uint32_t number = host.roomNumber();
    for (auto it = userRooms_.begin(); it != userRooms_.end();) {
        // erase returns the next entry, so the loop goes on without touching the removed one.
        it = it->second == number ? userRooms_.erase(it) : std::next(it);
    }
    tables_.erase(number);
}

void GameServer::shutDown() {
    // Works on a copy, since a closing table calls onTableClosed and that erases from tables_
    // during the loop. The copy also keeps each host alive until the end.
    std::map<uint32_t, std::shared_ptr<TableHost>> tables = tables_;
    for (auto& [number, host] : tables) {
        host->shutDown(kTextStopping);
    }
}

void GameServer::dropConnections() {
    // The peers are gathered first because close leads to onClosed, which erases from sessions_
    // and would upset a loop over it.
    std::vector<Peer*> peers;
    for (auto& [id, session] : sessions_) {
        if (session.peer) peers.push_back(session.peer);
    }
    for (Peer* peer : peers) peer->close("dropped on request");
}

}  // namespace server::net
