#pragma once
// A server stack in the test process on free loopback ports, with accounts made in its store,
// and a client that plays like a simple player from what the wire tells it.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "net/protocol/records/Commands.h"
#include "net/protocol/records/OutgoingRecords.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "net/protocol/records/WireText.h"
#include "server/net/ServerStack.h"
#include "tests/server/NetTestClient.h"
#include "tests/support/TestSupport.h"

namespace nettest {

using namespace protocol::room;

class TestStack {
public:
    // Robots only on request, a short claim time-out, caps no test reaches; adjust() changes
    // anything before opening.
    explicit TestStack(const std::function<void(server::net::StackOptions&)>& adjust = {}) {
        options_.dataDir = dir_.path() / "data";
        options_.loginPort = 0;
        options_.webPort = 0;
        options_.seed = 7;
        options_.table.robotFillAfterMs = -1;
        options_.table.claimTimeoutMs = 2000;
        // Every test client comes from 127.0.0.1: the per-peer caps would count them all as one.
        options_.tcp.connections = {100000, 100000};
        options_.web.connections = {100000, 100000};
        options_.guestRegistrationsPerPeerPerMinute = 100000;
        options_.web.newWeChatAccountsPerPeerPerMinute = 100000;
        if (adjust) {
            adjust(options_);
        }
        start();
    }
    ~TestStack() { stopServer(); }

    void start() {
        stack_ = std::make_unique<server::net::ServerStack>(options_);
        std::optional<std::string> problem = stack_->open();
        EXPECT_FALSE(problem) << problem.value_or("");
        stack_->runInBackground();
    }
    // Stops the stack; start() brings up a new one over the same data folder.
    void stopServer() {
        if (stack_) {
            stack_->stop();
            stack_->join();
            stack_.reset();
        }
    }

    server::net::ServerStack& stack() { return *stack_; }
    uint16_t loginPort() const { return stack_->loginPort(); }
    uint16_t gamePort(size_t index = 0) const { return stack_->gamePorts().at(index); }
    const testsupport::TempDir& dir() const { return dir_; }
    server::net::StackOptions& options() { return options_; }

    // A guest account straight from the store (the store is shared with the loop's thread).
    server::store::IssuedAccount guest() {
        return stack_->call<server::store::IssuedAccount>([this] {
            return *stack_->store().accounts().registerGuest("test");
        });
    }
    // Waits (bounded) until the condition holds on the loop's thread: replies may reach a client
    // before the loop has finished the work that sent them.
    bool eventually(const std::function<bool(server::net::ServerStack&)>& condition, int timeoutMs = 3000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!stack_->call<bool>([&] { return condition(*stack_); })) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    size_t tableCount(size_t server = 0) {
        return stack_->call<size_t>([this, server] { return stack_->gameServer(server).tableCount(); });
    }
    int64_t roomCards(uint32_t userId) {
        return stack_->call<int64_t>([this, userId] { return stack_->store().accounts().findById(userId)->roomCards; });
    }

private:
    testsupport::TempDir dir_;
    server::net::StackOptions options_;
    std::unique_ptr<server::net::ServerStack> stack_;
};

inline CMD_GF_CreateTable_QE ruleRecord(uint16_t city, uint16_t rounds, uint16_t type, uint16_t queMen = 0,
                                        uint16_t options = 0) {
    CMD_GF_CreateTable_QE rule = protocol::zeroedRecord<CMD_GF_CreateTable_QE>();
    rule.wGameCity = city;
    rule.wPlayCount = rounds;
    rule.wGameType = type;
    rule.wQueMen = queMen;
    rule.wKaZi = rule.wDaJiangMo = rule.wLianJiu = rule.wBanBanGao = options;
    return protocol::makeCreateTable(rule);
}

// The create-table request with the extra word that asks for robots at once.
inline void createTable(TestClient& client, const CMD_GF_CreateTable_QE& rule, uint16_t robots) {
    uint8_t bytes[sizeof rule + 2];
    std::memcpy(bytes, &rule, sizeof rule);
    bytes[sizeof rule] = static_cast<uint8_t>(robots);
    bytes[sizeof rule + 1] = 0;
    client.send(MDM_GF_PRIVATE, SUB_GF_CREATE_TABLE, bytes, robots ? sizeof bytes : sizeof rule);
}

// After a create or join: waits for the own seat, says the table scene is ready (as the
// client does) and returns the table information that follows.
inline std::optional<CMD_S_TableUserInfo> enterTable(TestClient& client) {
    if (!client.waitFor(MDM_GR_USER, SUB_GR_USER_STATUS)) {
        return std::nullopt;
    }
    client.sendRecord(MDM_GF_FRAME, SUB_GF_TABLE_READY, protocol::makeTableReady());
    std::optional<Packet> info = client.waitFor(MDM_GF_GAME, SUB_S_TABLE_USER_INFO);
    if (!info) {
        return std::nullopt;
    }
    return info->as<CMD_S_TableUserInfo>();
}

// Logs on to a game server; true when the logon finished (1/100).
inline bool logOnGame(TestClient& client, const server::store::IssuedAccount& account) {
    client.sendRecord(MDM_GR_LOGON, SUB_GR_LOGON_USERID, protocol::makeRoomLogon(account.account.userId, account.secret));
    return client.waitFor(MDM_GR_LOGON, SUB_GR_LOGON_FINISH).has_value();
}

// A stack whose tables take their walls from the given text (the wall-file grammar), with the
// owner-to-be logged on to its game server.
class WallStack {
public:
    explicit WallStack(const std::string& wall, const std::function<void(server::net::StackOptions&)>& adjust = {})
        : server_([&](server::net::StackOptions& o) {
              testsupport::writeFile(files_ / "wall.txt", wall);
              o.wallFile = (files_ / "wall.txt").string();
              if (adjust) {
                  adjust(o);
              }
          }),
          owner_(server_.guest()),
          client_(server_.gamePort()) {
        EXPECT_TRUE(logOnGame(client_, owner_));
    }
    TestStack& server() { return server_; }
    const server::store::IssuedAccount& owner() const { return owner_; }
    TestClient& client() { return client_; }

private:
    testsupport::TempDir files_;
    TestStack server_;
    server::store::IssuedAccount owner_;
    TestClient client_;
};

// Two players at one table: a created it (no robots), b joined by its number; both have entered
// the table scene. `info` is a's table information, empty when something failed (checked).
struct TwoAtATable {
    TwoAtATable(TestStack& server, const CMD_GF_CreateTable_QE& rule)
        : owner(server.guest()), guest(server.guest()), a(server.gamePort()), b(server.gamePort()) {
        EXPECT_TRUE(logOnGame(a, owner));
        EXPECT_TRUE(logOnGame(b, guest));
        createTable(a, rule, 0);
        info = enterTable(a);
        EXPECT_TRUE(info);
        if (info) {
            b.sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(info->dwTableID));
            EXPECT_TRUE(enterTable(b));
        }
    }
    server::store::IssuedAccount owner;
    server::store::IssuedAccount guest;
    TestClient a;
    TestClient b;
    std::optional<CMD_S_TableUserInfo> info;
};

// Plays like a plain player from the wire alone: enters the table when seated, gets ready on a
// free scene and between rounds, chooses pao 0/0, wins whenever offered, passes every other
// claim, and discards the tile it just drew.
class WireBot {
public:
    WireBot(TestClient& client, uint32_t userId) : client_(client), userId_(userId) {}

    // Reacts to one packet (the caller has taken it from the client).
    void onPacket(const Packet& p) {
        if (p.is(MDM_GR_USER, SUB_GR_USER_STATUS)) {
            auto seat = p.as<CMD_GR_UserSeatState>();
            if (seat.dwUserID == userId_ && seat.cbUserStatus == US_SIT && chair_ != seat.wChairID) {
                chair_ = seat.wChairID;
                client_.sendRecord(MDM_GF_FRAME, SUB_GF_TABLE_READY, protocol::makeTableReady());
            }
        } else if (p.is(MDM_GF_FRAME, SUB_GF_OPTION)) {
            status_ = p.as<CMD_GF_SceneStatus>().cbGameStatus;
        } else if (p.is(MDM_GF_FRAME, SUB_GF_SCENE) && status_ == GS_FREE) {
            client_.send(MDM_GF_FRAME, SUB_GF_USER_READY);
        } else if (p.is(MDM_GF_FRAME, SUB_GF_SCENE) && status_ == GS_PLAYING) {
            auto play = p.as<CMD_S_StatusPlay>();
            if (play.wCurrentUser == chair_ && play.cbSendCardData != 0) {
                act(play.wActionMask, play.cbSendCardData);
            } else if (play.wActionMask != 0) {
                uint16_t code = (play.wActionMask & WIK_CHI_HU) ? WIK_CHI_HU : WIK_NULL;
                client_.sendRecord(MDM_GF_GAME, SUB_C_OPERATE_CARD, protocol::makeOperateCard(play.cbActionCard, code));
            }
        } else if (p.is(MDM_GF_GAME, SUB_S_CHIP)) {
            client_.sendRecord(MDM_GF_GAME, SUB_C_CHIP, protocol::makeChip(0, 0));
        } else if (p.is(MDM_GF_GAME, SUB_S_GAME_START)) {
            auto start = p.as<CMD_S_GameStart>();
            if (start.wCurrentUser == chair_) {
                act(start.wActionMask, start.cbSendCardData);
            }
        } else if (p.is(MDM_GF_GAME, SUB_S_SEND_CARD)) {
            auto draw = p.as<CMD_S_SendCard>();
            if (draw.wCurrentUser == chair_) {
                act(draw.wActionMask, draw.cbCardData);
            }
        } else if (p.is(MDM_GF_GAME, SUB_S_OPERATE_NOTIFY)) {
            auto notify = p.as<CMD_S_OperateNotify>();
            uint16_t code = (notify.wActionMask & WIK_CHI_HU) ? WIK_CHI_HU : WIK_NULL;
            client_.sendRecord(MDM_GF_GAME, SUB_C_OPERATE_CARD, protocol::makeOperateCard(notify.cbActionCard, code));
        } else if (p.is(MDM_GF_GAME, SUB_S_TABLE_USER_INFO)) {
            info_ = p.as<CMD_S_TableUserInfo>();
        } else if (p.is(MDM_GF_GAME, SUB_S_GAME_END)) {
            ++roundsEnded_;
            if (info_.wPlayedCount < info_.TableRule.wPlayCount && info_.cbMatchOver == 0) {
                client_.send(MDM_GF_GAME, SUB_C_SINGLE_ROUND_READY);
            }
        }
    }

    // Pumps the client and reacts until the predicate holds (checked after each packet).
    bool playUntil(const std::function<bool(const Packet&)>& done, int timeoutMs = 20000) {
        std::optional<Packet> found = client_.waitUntil(
            [&](const Packet& p) {
                onPacket(p);
                return done(p);
            },
            timeoutMs);
        return found.has_value();
    }

    uint16_t chair() const { return chair_; }
    // A client that comes back already seated learns its chair from its own user record.
    void setChair(uint16_t chair) { chair_ = chair; }
    int roundsEnded() const { return roundsEnded_; }
    const CMD_S_TableUserInfo& tableInfo() const { return info_; }

private:
    void act(uint16_t mask, uint8_t tile) {
        if (mask & WIK_CHI_HU) {
            client_.sendRecord(MDM_GF_GAME, SUB_C_OPERATE_CARD, protocol::makeOperateCard(tile, WIK_CHI_HU));
        } else {
            client_.sendRecord(MDM_GF_GAME, SUB_C_OUT_CARD, protocol::makeOutCard(tile));
        }
    }

    TestClient& client_;
    uint32_t userId_;
    uint16_t chair_ = 0xFFFF;
    uint8_t status_ = GS_FREE;
    int roundsEnded_ = 0;
    CMD_S_TableUserInfo info_ = protocol::zeroedRecord<CMD_S_TableUserInfo>();
};

}  // namespace nettest
