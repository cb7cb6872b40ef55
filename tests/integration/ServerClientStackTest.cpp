// The client's own game-server stack (RoomClientRequest, its connection, RoomClientResponse and
// the room layer RoomControl / TableControl) plays a whole match at the local stack's game
// server: it logs on, the room layer creates the table from the session's rule, robots fill the
// seats after the server's wait, and a table stand-in plays from the messages it is handed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "app/AppData.h"
#include "engine/scene/Director.h"
#include "net/protocol/messages/GameOperateNotify.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/room/RoomClientRequest.h"
#include "net/protocol/room/RoomControl.h"
#include "net/protocol/room/TableControl.h"
#include "tests/server/NetTestStack.h"

namespace {

using namespace protocol::room;

// Releases the message object a receiver was handed, as every receiver must.
struct Released {
    // Takes over the reference the receiver was handed and adds none of its own.
    explicit Released(engine::Ref* object) : object_(object) {}
    // Runs when the handler returns, so the handler can read the message's fields up to its last
    // statement. A null object is skipped.
    ~Released() {
        if (object_) object_->release();
    }
    engine::Ref* object_;
};

// The table scene stand-in: plays like a plain player and keeps what the match showed.
class PlayingTable : public TableSceneReceiver {
public:
    explicit PlayingTable(RoomClientRequest& request) : request_(request) {
        // Registered before the request below goes out, so that the replies to it find a receiver.
        ReceiverRegistry::instance().setTableReceiver(this);
        request_.SendEnterTableOK();  // as the table scene does once it is built
    }
    // Passes its own pointer, so the registry does not keep pointing at a destroyed table.
    ~PlayingTable() override { ReceiverRegistry::instance().clearTableReceiver(this); }

    // Read afresh on every call: ClientStack starts the chair at 0xFFFF, and it is only meaningful
    // once a seat has been given.
    uint16_t chair() const { return AppData::GetInstance()->getUserData()->wChairID; }

    // Reports ready for the first round only. Later rounds are requested from GameEndEvent, which
    // is why a whole match is expected to count a single free scene.
    void GameSceneOfStatusFree(GameStatusFree* status) override {
        Released r(status);
        ++freeScenes;
        request_.SendUserReady();
    }
    void OnGameBuyChip(GameChip* chip) override {
        Released r(chip);
        request_.SendChip(0, 0);
    }
    // The start message also carries the first player's extra tile and options, so that player
    // acts here without waiting for a SendCardEvent.
    void GameStartEvent(GameStartInfo* start) override {
        Released r(start);
        if (start->wCurrentUser == chair()) act(start->wActionMask, start->cbSendCardData);
    }
    void SendCardEvent(GameSendCard* draw) override {
        Released r(draw);
        if (draw->wCurrentUser == chair()) act(draw->wActionMask, draw->cbCardData);
    }
    // Every offer gets an answer: the win if it is among the offered actions, otherwise 0, which
    // turns down any other claim.
    void OperateNotifyEvent(GameOperateNotify* notify) override {
        Released r(notify);
        // Every notice is addressed to the chair it is offered to; the for-me flag only says whether
        // the offer is on the chair's own tiles.
        request_.OnCardOperate(notify->getOperateNotifyCard(), (notify->wActionMask & WIK_CHI_HU) ? WIK_CHI_HU : 0);
    }
    // Keeps a copy of the record, because the message itself is released on return. GameEndEvent
    // and the tests read the copy later.
    void WeChatGameTagUserInfo(TAVU_GameTableUserInfo* info) override {
        Released r(info);
        lastInfo = info->record();
    }
    // Checks that the scores cancel out, then asks for another round while the latest table info
    // shows fewer rounds played than the rule allows. With a rule of 4, a count of 3 asks for one
    // more and a count of 4 does not.
    void GameEndEvent(GameEndInfo* end) override {
        Released r(end);
        ++roundsEnded;
        int32_t sum = 0;
        for (int32_t score : end->lGameScore) sum += score;
        // Counts faulty rounds and does not add up scores: 6, -2, -2, -2 adds 0, while 6, -2, -2,
        // -1 adds 1.
        roundSums += sum == 0 ? 0 : 1;
        if (lastInfo.wPlayedCount < lastInfo.TableRule.wPlayCount) request_.SendWeChatSingleRoundReady();
    }
    // Not a message object: the table only looks at the seat's record.
    void UserEnterTable(GlobalUserData*) override { ++seatsShown; }
    void TabaleSystemMessage(GameMessage* message) override { Released r(message); }

    // Handlers that have no use for their message still wrap it in Released, since the reference
    // is theirs to give back.
    void WeChatGameUpDataUserRoomCard(GameUserProps* props) override { Released r(props); }
    void OutCardEvent(GameOutCard* outCard) override {
        Released r(outCard);
        ++discardsSeen;
    }
    void OperateNotifyResultEvent(GameOperateNotifyResult* result) override { Released r(result); }
    void OnQuyuCallback(GameFunnySound* phrase) override { Released r(phrase); }
    void WeChatSingleBureauReady(TAVU_SingleBureauReady* ready) override { Released r(ready); }
    void WeChatOnUserReqDismiss(TAVU_GameDissmissInfo* dismiss) override { Released r(dismiss); }
    void OnGameBuyChipResult(GameChipResult* result) override { Released r(result); }
    void OperateNotifyListenEvent(uint16_t) override {}
    void onUserVoiceChat(TAVU_GameVoiceChat* voice) override { Released r(voice); }
    void GameSceneOfStatusChip(GameStatusChip* status) override { Released r(status); }
    void GameSceneOfStatusPlay(GameStatusPlay* status) override { Released r(status); }
    void GameSceneOfStatusGameEnd(GameStatusEnd* status) override { Released r(status); }
    // The text is stored as a std::string, so it outlives the released message.
    void OnChatCallback(GameUserChat* chat) override {
        Released r(chat);
        chats.emplace_back(chat->dwSendUserID, chat->szChatMessage);
    }
    void UserExitTable(uint16_t) override {}
    void UserStatueUpdate(uint16_t, uint8_t) override {}
    void OnEnterForegroundGameEnd() override {}
    void ServerReConnectSuccese() override {}

    int freeScenes = 0;
    int seatsShown = 0;
    int discardsSeen = 0;
    int roundsEnded = 0;
    int roundSums = 0;  // rounds whose scores did not add up to zero
    std::vector<std::pair<uint32_t, std::string>> chats;  // sender and text
    // Zeroed so that both round counts are 0 until the first table info arrives; 0 < 0 is false,
    // so GameEndEvent would not ask for another round on unset data.
    CMD_S_TableUserInfo lastInfo = protocol::zeroedRecord<CMD_S_TableUserInfo>();

private:
    void act(uint16_t mask, uint8_t tile) {
        // The mask may combine several actions, so the win is tested as a bit and not by equality.
        if (mask & WIK_CHI_HU) {
            request_.OnCardOperate(tile, WIK_CHI_HU);
        } else {
            request_.OnOutCard(tile);
        }
    }

    // Held by reference, so the request has to outlive the table; ClientStack's destructor keeps
    // to that order.
    RoomClientRequest& request_;
};

class Screens : public RoomScreens {
public:
    explicit Screens(RoomClientRequest& request) : request_(request) {}
    int getLoadingOverlayType() const override { return 0; }
    void showLoadingOverlay(int) override {}
    void removeLoadingOverlay() override {}
    void closeNativeProgressDialog() override {}
    void showPrompt(const std::string& text, const std::string&) override { prompts.push_back(text); }
    void createTableScene(TableControl*, bool) override { table = std::make_unique<PlayingTable>(request_); }
    void popTableScene() override {}
    void replaceWithRoomLoader(GameServerInfo*, uint32_t) override {}

    std::unique_ptr<PlayingTable> table;
    std::vector<std::string> prompts;

private:
    RoomClientRequest& request_;
};

class Session : public RoomSession {
public:
    int GetGameMode() const override { return 1; }
    // Derived from joinRoom so that the mode and the room number cannot disagree: a number set by
    // the test means join, 0 means create.
    int GetGameEnterMode() const override { return joinRoom != 0 ? 1 : 0; }
    void SetGameEnterMode(int) override {}
    uint32_t getJoinGameTableId() const override { return joinRoom; }
    uint32_t getCurRoomID() const override { return 0; }
    CMD_GF_CreateTable_QE GetCreateTableRule() const override { return {0, 4, 0, 0, 0, 0, 0, 0}; }
    void setReadyForMWSDK(int) override {}

    uint32_t joinRoom = 0;  // 0: create a table
};

// The client's game-server stack for one account, logged on to the stack's game server; frames
// are stepped by hand.
class ClientStack {
public:
    // Overwrites the shared user data, builds the objects and registers them before connecting, so
    // that callbacks have their receivers in place. Nothing is stepped here; the tests do that
    // through stepUntil.
    ClientStack(nettest::TestStack& server, const server::store::IssuedAccount& account, uint32_t joinRoom = 0) {
        engine::Director::getInstance()->reset();
        // The user data is a process-wide singleton, so every field the tests depend on is set
        // again here and not inherited from the previous test.
        GlobalUserData* local = AppData::GetInstance()->getUserData();
        local->dwUserID = account.account.userId;
        // strncpy fills the rest of the copied range with zeros, so no tail of a longer secret
        // from an earlier account remains.
        std::strncpy(local->szPassword, account.secret.c_str(), sizeof local->szPassword - 1);
        // 0xFFFF stands for no table and no chair. The match test later checks that the table
        // number has moved away from it.
        local->wTableID = 0xFFFF;
        local->wChairID = 0xFFFF;
        std::fill(std::begin(local->lScoreData), std::end(local->lScoreData), 0);
        session.joinRoom = joinRoom;
        request = RoomClientRequest::createWithNoAutoRelease();
        screens = std::make_unique<Screens>(*request);
        ReceiverRegistry::instance().setScreens(screens.get());
        ReceiverRegistry::instance().setSession(&session);
        room = RoomControl::createWithNoAutoRelease(request);
        request->setRoomIP("127.0.0.1", server.gamePort());
        request->connectRoomServer();
        request->SendLogonPacket();
    }
    // The socket goes first so that no further traffic reaches objects being torn down. The room
    // layer and the table both use the request, so they go before it, and the registry entries are
    // cleared while the screens and session still exist.
    ~ClientStack() {
        request->ReleaseSocket();
        room->release();
        screens->table.reset();
        ReceiverRegistry::instance().clearScreens(screens.get());
        ReceiverRegistry::instance().clearSession(&session);
        request->release();
        engine::Director::getInstance()->reset();
    }

    // Client frames of 0.05 s, each draining what arrived, until done holds; bounded.
    void stepUntil(const std::function<bool()>& done, int frames = 6000) {
        // The condition is checked before each frame, so one that already holds costs nothing. The
        // default of 6000 frames is 300 s of client time. Running out is not reported, so callers
        // must check the outcome themselves.
        for (int frame = 0; frame < frames && !done(); ++frame) {
            engine::Director::getInstance()->step(0.05);
            // The server runs in real time while the client clock jumps 0.05 s per frame; the
            // pause gives the server a chance to answer between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    GlobalUserData* local() const { return AppData::GetInstance()->getUserData(); }

    Session session;
    RoomClientRequest* request = nullptr;
    std::unique_ptr<Screens> screens;
    RoomControl* room = nullptr;
};

TEST(ServerClientStack, TheClientsRoomLayerCreatesATableAndPlaysAWholeMatchWithRobots) {
    // Shortens the wait before robots take the empty seats to 100 ms, so the match starts soon
    // after the table is created.
    nettest::TestStack server([](server::net::StackOptions& o) { o.table.robotFillAfterMs = 100; });
    auto account = server.guest();
    ClientStack client(server, account);
    // The table only comes into being while frames are stepped, so the pointer is tested before
    // its counter is read.
    client.stepUntil([&] { return client.screens->table && client.screens->table->roundsEnded >= 4; });
    ASSERT_TRUE(client.screens->table) << "the room layer never entered a table";
    const PlayingTable& table = *client.screens->table;
    // The score updates follow the last round result.
    const int32_t total = table.lastInfo.UserTotal[table.chair()].lTotalScore;
    // Allows up to 40 more frames, 2 s of client time, for the score update to arrive after the
    // final result.
    client.stepUntil([&] { return client.local()->lScoreData[0] == total; }, 40);
    EXPECT_TRUE(client.request->getIsConnect());
    EXPECT_EQ(table.freeScenes, 1);
    EXPECT_EQ(table.seatsShown, 3);  // the three robots joined the table
    EXPECT_EQ(table.roundsEnded, 4);
    EXPECT_EQ(table.roundSums, 0);
    EXPECT_GT(table.discardsSeen, 0);
    EXPECT_EQ(table.lastInfo.wPlayedCount, 4);
    EXPECT_EQ(table.lastInfo.dwOwnerUserID, account.account.userId);
    EXPECT_NE(client.local()->wTableID, 0xFFFF);
    EXPECT_EQ(client.local()->lScoreData[0], total) << "the room layer took the server's score update";
    EXPECT_TRUE(client.screens->prompts.empty());
}

TEST(ServerClientStack, AJoinToAFullTableShowsTheServersReasonAndLeaves) {
    nettest::TestStack server;
    auto owner = server.guest();
    nettest::TestClient host(server.gamePort());
    ASSERT_TRUE(nettest::logOnGame(host, owner));
    // Together with the host's own seat, the 3 passed here leaves no seat free for the client that
    // joins below.
    nettest::createTable(host, nettest::ruleRecord(0, 4, 0), 3);
    auto info = nettest::enterTable(host);
    ASSERT_TRUE(info);

    // A non-zero room number switches the session from creating a table to joining this one.
    ClientStack client(server, server.guest(), info->dwTableID);
    client.stepUntil([&] { return !client.screens->prompts.empty(); }, 200);
    // Comparing the whole list also checks that the reason is shown once and that no other prompt
    // comes with it.
    EXPECT_EQ(client.screens->prompts, (std::vector<std::string>{"房间已满"}));
    EXPECT_FALSE(client.screens->table) << "no table scene for a refused seat";
    EXPECT_FALSE(client.request->getIsConnect()) << "the room layer let the connection go";
}

TEST(ServerClientStack, AChatLineFromAnotherSeatReachesTheTableUnderItsSender) {
    nettest::TestStack server;
    auto owner = server.guest();
    ClientStack client(server, owner);
    // Waits for the free scene, not just for the table object, so the client is fully seated
    // before the second player joins.
    client.stepUntil([&] { return client.screens->table && client.screens->table->freeScenes > 0; }, 200);
    ASSERT_TRUE(client.screens->table);
    auto guest = server.guest();
    nettest::TestClient other(server.gamePort());
    ASSERT_TRUE(nettest::logOnGame(other, guest));
    // Asks the server which room the owner is in, by user id, so the guest joins the table the
    // client really created. The result is empty if there is none, hence the check before it is
    // used.
    auto room = server.stack().call<std::optional<uint32_t>>(
        [&] { return server.stack().gameServer(0).roomOfUser(owner.account.userId); });
    ASSERT_TRUE(room);
    other.sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(*room));
    ASSERT_TRUE(nettest::enterTable(other));

    auto record = protocol::zeroedRecord<_CMD_GF_UserChat>();
    // The record carries GBK text, while the receiving table is compared with UTF-8 below, so the
    // test also covers the conversion on the way in.
    protocol::utf8ToGbkField("等我一下", record.szChatMessage);
    // The length includes the terminating zero: four characters of two GBK bytes each give 8, plus
    // 1 makes 9.
    record.wChatLength = static_cast<uint16_t>(std::strlen(record.szChatMessage) + 1);
    // Sends only the fields before the text plus those 9 bytes, not the whole fixed-size record.
    other.sendRecord(MDM_GF_FRAME, SUB_GF_USER_CHAT, record, offsetof(_CMD_GF_UserChat, szChatMessage) + record.wChatLength);
    const PlayingTable& table = *client.screens->table;
    client.stepUntil([&] { return !table.chats.empty(); }, 200);
    ASSERT_EQ(table.chats.size(), 1u);
    EXPECT_EQ(table.chats[0].first, guest.account.userId);
    EXPECT_EQ(table.chats[0].second, "等我一下");
}

}  // namespace
