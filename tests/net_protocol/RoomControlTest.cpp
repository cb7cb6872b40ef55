// Room and table membership: arrivals, entering the room and the table scene, status changes,
// scores, sit failures, system messages, logon results and leaving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GlobalUserData.h"
#include "engine/system/UserDefault.h"
#include "net/protocol/LocalSession.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/room/RoomControl.h"
#include "net/protocol/room/TableControl.h"
#include "tests/net_protocol/RoomFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::CallLog;
using Names = std::vector<std::string>;

// The room control recognises the local player by this id; other ids in the tests stand for other
// users.
constexpr uint32_t kLocalID = 1000;

// Drives a RoomControl directly, with recorders in place of the request, the screens and the
// session. They share one log, so the order of calls across them can be checked.
class RoomMembership : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the stored settings at a temporary directory, because a score update for the
        // local player writes the gold there.
        engine::UserDefault::getInstance()->setDirectory(dir_.str());
        GlobalUserData* local = protocol::localUser();
        local->dwUserID = kLocalID;
        // The local user record is shared by the tests, so a seat or gold left by an earlier one
        // is wiped before the room control is created.
        local->wTableID = 0xFFFF;
        local->wChairID = 0xFFFF;
        local->cbUserStatus = 0;
        local->lGameGold = 0;
        room_ = RoomControl::createWithNoAutoRelease(&commands_);
    }
    void TearDown() override {
        // The room goes while commands_, which it was given by pointer, is still alive; the
        // members are destroyed after TearDown.
        room_->release();
        protocol::localUser()->wTableID = 0xFFFF;
        protocol::localUser()->wChairID = 0xFFFF;
        engine::UserDefault::getInstance()->setDirectory("");
    }

    // Builds an arriving user or a score record. The tests hand the result to room_ and neither
    // release it nor touch it afterwards.
    static GlobalUserData* user(uint32_t id, uint16_t table, uint16_t chair, uint8_t status) {
        GlobalUserData* u = GlobalUserData::createWithNoAutoRelease();
        u->dwUserID = id;
        u->wTableID = table;
        u->wChairID = chair;
        u->cbUserStatus = status;
        return u;
    }
    // The length includes the terminator: "closed" gives 7. copy() writes no terminator, but the
    // record starts as zeros, so the text is ended as long as it is shorter than the field.
    static GameMessage* message(uint16_t type, const std::string& text) {
        _CMD_GR_Message record{};
        record.wMessageType = type;
        record.wMessageLength = static_cast<uint16_t>(text.size() + 1);
        text.copy(record.szContent, text.size());
        return GameMessage::createWithNoAutoRelease(record);
    }
    static GameSitFailed* sitFailure(uint8_t code, const std::string& text) {
        _CMD_GR_SitFailed record{};
        text.copy(record.szDescribeString, text.size());
        record.cbFailureCode = code;
        return GameSitFailed::createWithNoAutoRelease(record);
    }
    // Status 1 with table and chair 0xFFFF is a user in the room without a seat. What the room
    // does next depends on the session_ values at that moment.
    void arriveLocalUnseated() {
        room_->PlayerComeToRoom(user(kLocalID, 0xFFFF, 0xFFFF, 1));
    }

    testsupport::TempDir dir_;
    CallLog log_;
    testsupport::RecordingScreens screens_{log_};
    testsupport::RecordingSession session_{log_};
    testsupport::RecordingCommands commands_{log_};
    RoomControl* room_ = nullptr;
};

// Status 4 marks an onlooker; having a table and a chair does not change that.
TEST_F(RoomMembership, OnlookersAreNeitherListedNorSeated) {
    room_->PlayerComeToRoom(user(7, 3, 1, 4));
    EXPECT_EQ(room_->findUser(7), nullptr);
    EXPECT_EQ(room_->getTableControl()->seatedCount(), 0u);
    EXPECT_TRUE(log_.calls().empty());
}

TEST_F(RoomMembership, OtherUsersAreListedAndSeatedAtTheirTable) {
    room_->PlayerComeToRoom(user(7, 3, 1, 2));
    room_->PlayerComeToRoom(user(8, 0xFFFF, 0xFFFF, 1));
    ASSERT_NE(room_->findUser(7), nullptr);
    ASSERT_NE(room_->findUser(8), nullptr);
    EXPECT_EQ(room_->getTableControl()->getTableStatus().wTableID, 3);
    // The seat and the room list point at the same object, so a change through one is seen through
    // the other.
    EXPECT_EQ(room_->getTableControl()->getUserDataWithIndex(1), room_->findUser(7));
    EXPECT_EQ(room_->getTableControl()->seatedCount(), 1u);

    // The same id again replaces the entry.
    room_->PlayerComeToRoom(user(7, 3, 1, 3));
    EXPECT_EQ(room_->userCount(), 2u);
    EXPECT_EQ(room_->findUser(7)->cbUserStatus, 3);
}

// On arrival without a seat the session decides the next command. Game mode 0 sits down anywhere.
// Game mode 1 looks at the enter mode: 0 creates, 1 and 2 join, and a create with a current room
// id is turned into a join first.
TEST_F(RoomMembership, TheLocalUserEnteringTheRoomCreatesJoinsOrSits) {
    struct Case {
        const char* name;
        int gameMode;
        int enterMode;
        uint32_t curRoom;
        Names calls;
    };
    const Case cases[] = {
        {"create a private table", 1, 0, 0, {"WeChatCreateRoom"}},
        {"create, but the room already exists: join it", 1, 0, 555, {"SetGameEnterMode", "WeChatJoinGame"}},
        {"join by number", 1, 1, 0, {"WeChatJoinGame"}},
        {"return to the room of the logon", 1, 2, 0, {"WeChatJoinGame"}},
        {"ordinary rooms: sit anywhere", 0, 0, 0, {"SendSitDownPacketTable"}},
    };
    for (const auto& c : cases) {
        // Set before the arrival, because the room reads them while handling it.
        session_.gameMode = c.gameMode;
        session_.enterMode = c.enterMode;
        session_.curRoomID = c.curRoom;
        session_.joinTableID = 777;
        log_.clear();
        arriveLocalUnseated();
        EXPECT_EQ(log_.names(), c.calls) << c.name;
        // For the local player the list holds the shared local record, not the object that
        // arrived.
        EXPECT_EQ(room_->findUser(kLocalID), protocol::localUser()) << c.name;
        EXPECT_FALSE(room_->getTableControl()->getIsTableLeft()) << c.name;
    }
    // Joining uses the join number, or the current room when a create found the room existing.
    session_.gameMode = 1;
    // Joins with the number the player entered, 777.
    session_.enterMode = 1;
    log_.clear();
    arriveLocalUnseated();
    EXPECT_EQ(log_.calls().back().values, std::vector<int64_t>{777});
    // The join number is still 777, yet the current room 555 is used. The enter mode is switched
    // from create to join on the way.
    session_.enterMode = 0;
    session_.curRoomID = 555;
    log_.clear();
    arriveLocalUnseated();
    EXPECT_EQ(log_.calls().back().values, std::vector<int64_t>{555});
    EXPECT_EQ(session_.enterMode, 1);
    // Sitting anywhere: table and chair 0xFFFF, no password.
    session_.gameMode = 0;
    log_.clear();
    arriveLocalUnseated();
    EXPECT_EQ(log_.calls().back().values, (std::vector<int64_t>{0xFFFF, 0xFFFF}));
    EXPECT_EQ(log_.calls().back().text, "");
}

// A local arrival while the table scene is still up is treated as the end of the old round: no
// create, join or sit command goes out, the list is emptied and the connection closed.
TEST_F(RoomMembership, EnteringTheRoomWithATableSceneShownEndsTheOldRound) {
    screens_.createTableScene(room_->getTableControl(), false);
    log_.clear();
    arriveLocalUnseated();
    EXPECT_EQ(log_.names(), (Names{"OnEnterForegroundGameEnd", "setIsConnect", "disConnection"}));
    EXPECT_EQ(room_->userCount(), 0u);
    EXPECT_TRUE(room_->getTableControl()->getIsTableLeft());
}

// The arrival already carries table 12 and chair 2, so no sit or join command is needed. Seat and
// status are taken over into the shared local record before the test reads them.
TEST_F(RoomMembership, ALocalUserAlreadySeatedGoesStraightToTheTableScene) {
    room_->PlayerComeToRoom(user(kLocalID, 12, 2, 5));
    EXPECT_EQ(log_.names(), (Names{"removeLoadingOverlay", "createTableScene:push"}));
    EXPECT_EQ(room_->getTableControl()->getUserDataWithIndex(2), protocol::localUser());
    EXPECT_EQ(protocol::localUser()->wChairID, 2);
    EXPECT_EQ(protocol::localUser()->cbUserStatus, 5);

    // Rejoining through WeChat replaces the running scene instead, once.
    screens_.popTableScene();
    room_->WeChatReconnect();
    EXPECT_TRUE(room_->getEnteredByWeChat());
    // Cleared after WeChatReconnect() so that just the scene change is compared.
    log_.clear();
    room_->changeToGameScene();
    // The flag decides between replacing and pushing the scene and is used up by this one change.
    EXPECT_EQ(log_.names(), (Names{"removeLoadingOverlay", "createTableScene:replace"}));
    EXPECT_FALSE(room_->getEnteredByWeChat());
}

TEST_F(RoomMembership, SittingDownEntersTheTableSceneOnceThenReportsReady) {
    arriveLocalUnseated();
    log_.clear();
    // The arguments are user id, table, chair and status. No table scene exists yet, so this first
    // call creates it and sends no status update to it.
    room_->updateUserStatusByID(kLocalID, 9, 0, 2);
    EXPECT_EQ(log_.names(), (Names{"removeLoadingOverlay", "createTableScene:push"}));
    EXPECT_EQ(room_->getTableControl()->getTableStatus().wTableID, 9);
    EXPECT_EQ(room_->getTableControl()->getUserDataWithIndex(0), protocol::localUser());

    log_.clear();
    room_->updateUserStatusByID(kLocalID, 9, 0, 2);
    // The same call again finds the scene: it forwards the status, takes the overlay away and
    // tells the server that the table is ready.
    EXPECT_EQ(log_.names(), (Names{"UserStatueUpdate", "removeLoadingOverlay", "SendEnterTableOK"}));
}

TEST_F(RoomMembership, LeavingTheTableToTheRoom) {
    // Setting up: the local player at chair 0 of table 9 and user 7 at chair 1.
    arriveLocalUnseated();
    room_->updateUserStatusByID(kLocalID, 9, 0, 2);
    room_->PlayerComeToRoom(user(7, 9, 1, 2));

    // Another user stands up: gone from the list and from the chair.
    log_.clear();
    room_->updateUserStatusByID(7, 0xFFFF, 0xFFFF, 1);
    EXPECT_EQ(log_.names(), (Names{"UserExitTable"}));
    // The scene is told which chair became empty, 1, not which user left.
    EXPECT_EQ(log_.calls()[0].values, std::vector<int64_t>{1});
    EXPECT_EQ(room_->findUser(7), nullptr);

    // The local user while changing tables: the flag is used up and the connection kept.
    room_->setChangeTable(1);
    log_.clear();
    room_->updateUserStatusByID(kLocalID, 0xFFFF, 0xFFFF, 1);
    // There is no setIsConnect or disConnection here, unlike the last part of this test: during a
    // table change the same connection is needed for the next table.
    EXPECT_EQ(log_.names(), (Names{"UserExitTable", "popTableScene"}));
    EXPECT_EQ(room_->getChangeTable(), 0);

    // Otherwise the room is left.
    arriveLocalUnseated();
    room_->updateUserStatusByID(kLocalID, 4, 3, 2);
    log_.clear();
    room_->updateUserStatusByID(kLocalID, 0xFFFF, 0xFFFF, 1);
    // The scene is closed before the connection. Leaving also empties the user list and puts the
    // table number back to 0xFFFF.
    EXPECT_EQ(log_.names(), (Names{"UserExitTable", "popTableScene", "setIsConnect", "disConnection"}));
    EXPECT_EQ(room_->userCount(), 0u);
    EXPECT_TRUE(room_->getTableControl()->getIsTableLeft());
    EXPECT_EQ(room_->getTableControl()->getTableStatus().wTableID, 0xFFFF);
}

TEST_F(RoomMembership, SeatStatusChangesReachTheTableScene) {
    // The scene has to exist before the updates, since they are forwarded to it.
    screens_.createTableScene(room_->getTableControl(), false);
    room_->PlayerComeToRoom(user(7, 9, 1, 2));
    room_->PlayerComeToRoom(user(8, 0xFFFF, 0xFFFF, 1));
    struct Step {
        uint32_t id;
        uint16_t chair;
        uint8_t status;
        Names calls;
    };
    // The steps build on each other. User 8 is seated by the third step and leaves the room list
    // with the last one. User 7 turning onlooker and the unknown id 99 cause no call.
    const Step steps[] = {
        {7, 1, 3, {"UserStatueUpdate"}},
        {7, 1, 6, {"UserStatueUpdate"}},
        {8, 2, 5, {"UserEnterTable"}},  // an empty chair: seated there
        {7, 1, 4, {}},
        {99, 3, 3, {}},  // not in the room
        {8, 2, 0, {}},
    };
    for (const auto& step : steps) {
        log_.clear();
        room_->updateUserStatusByID(step.id, 9, step.chair, step.status);
        // The status is cast to int because a uint8_t would be printed as a character.
        EXPECT_EQ(log_.names(), step.calls) << step.id << " status " << int(step.status);
    }
    EXPECT_EQ(room_->findUser(8), nullptr);  // status 0: gone from the room list
    EXPECT_EQ(log_.calls().size(), 0u);
}

TEST_F(RoomMembership, WithForwardingOffSeatsChangeQuietly) {
    screens_.createTableScene(room_->getTableControl(), false);
    room_->getTableControl()->setForwardToTable(false);
    room_->PlayerComeToRoom(user(7, 9, 1, 2));
    room_->updateUserStatusByID(7, 9, 1, 3);
    // Switching the forwarding off silences the scene but not the bookkeeping: the seat still
    // points at the listed user.
    EXPECT_EQ(room_->getTableControl()->getUserDataWithIndex(1), room_->findUser(7));
    // The log was not cleared, so this covers the whole test: neither the arrival nor the status
    // change reached the scene.
    EXPECT_EQ(log_.names(), Names{"createTableScene:push"});
    // A chair outside the table seats nobody.
    room_->PlayerComeToRoom(user(8, 9, 4, 2));
    EXPECT_EQ(room_->getTableControl()->seatedCount(), 1u);
}

TEST_F(RoomMembership, ScoresReachTheListTheSeatAndTheLocalRecord) {
    arriveLocalUnseated();
    room_->PlayerComeToRoom(user(7, 9, 1, 2));
    // An onlooker, so this user is not listed and plays no part in the scores.
    room_->PlayerComeToRoom(user(8, 9, 2, 4));

    // Just the id and the score values of this record count. Its table, chair and status are zeros
    // and must not move the user, who is still found at chair 1 below.
    GlobalUserData* score = user(7, 0, 0, 0);
    score->lGameGold = 500;
    score->lScoreData[3] = 9;
    room_->updateUserScore(score);
    EXPECT_EQ(room_->findUser(7)->lGameGold, 500);
    EXPECT_EQ(room_->getTableControl()->getUserDataWithIndex(1)->lScoreData[3], 9);

    log_.clear();
    GlobalUserData* mine = user(kLocalID, 0, 0, 0);
    mine->lGameGold = 1234;
    room_->updateUserScore(mine);
    EXPECT_EQ(protocol::localUser()->lGameGold, 1234);
    // The local player's gold is also written to the stored settings, so both places must agree.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("gameGold"), 1234);

    // Unknown users change nothing.
    log_.clear();
    room_->updateUserScore(user(99, 0, 0, 0));
    EXPECT_TRUE(log_.calls().empty());
}

// Code 0 prompts without an action. Code 3 depends on the game mode: in mode 1 the room is left
// after the prompt, in mode 0 the gold picks the action, with 1000 as the first value on the DKCZ
// side and 999 still on the LQDB side.
TEST_F(RoomMembership, SitFailuresPromptWithTheirAction) {
    struct Case {
        int gameMode;
        uint8_t code;
        int32_t gold;
        Names calls;
    };
    const Case cases[] = {
        {1, 0, 0, {"showPrompt:"}},
        {0, 0, 5000, {"showPrompt:"}},
        {1, 3, 0, {"showPrompt:", "setIsConnect", "disConnection"}},
        {0, 3, 1000, {"showPrompt:DKCZ"}},
        {0, 3, 999, {"showPrompt:LQDB"}},
    };
    for (const auto& c : cases) {
        session_.gameMode = c.gameMode;
        protocol::localUser()->lGameGold = c.gold;
        log_.clear();
        room_->userSitFailed(sitFailure(c.code, "seat taken"));
        EXPECT_EQ(log_.names(), c.calls) << int(c.code) << "/" << c.gold;
        EXPECT_EQ(log_.calls()[0].text, "seat taken");
    }
}

// The type is a set of bits. 0x1000 and 0x4000 close the connection before the prompt. 0x2002 has
// both the 0x2000 and the 0x0002 bit but gives a single prompt, the one for 0x2000. Types 0x0001
// and 0 show nothing.
TEST_F(RoomMembership, SystemMessagesByTypeBits) {
    struct Case {
        uint16_t type;
        bool tableScene;
        Names calls;
    };
    const Case cases[] = {
        {0x1000, false, {"setIsConnect", "disConnection", "showPrompt:", "setReadyForMWSDK"}},
        {0x4000, true, {"setIsConnect", "disConnection", "showPrompt:gamePopScene", "setReadyForMWSDK"}},
        {0x2000, false, {"showPrompt:DKCZ"}},
        {0x2002, false, {"showPrompt:DKCZ"}},
        {0x0002, false, {"showPrompt:"}},
        {0x0001, false, {}},
        {0x0000, false, {}},
    };
    for (const auto& c : cases) {
        if (c.tableScene) screens_.createTableScene(room_->getTableControl(), false);
        log_.clear();
        room_->RoomSystemMessage(message(c.type, "closed"));
        EXPECT_EQ(log_.names(), c.calls) << std::hex << c.type;
        // Takes the scene away again so that the next case starts without one.
        screens_.tableScene.reset();
    }
}

TEST_F(RoomMembership, LogonResults) {
    // Code 100 gives a prompt that ends the application, while 7 gives one without an action. The
    // overlay is removed first in both.
    room_->LogInGameRoomFailed(100, "version");
    room_->LogInGameRoomFailed(7, "busy");
    EXPECT_EQ(log_.names(), (Names{"removeLoadingOverlay", "showPrompt:endApplication", "removeLoadingOverlay", "showPrompt:"}));
    EXPECT_EQ(log_.calls()[1].text, "version");

    log_.clear();
    room_->LogInGameRoomFinish();
    // The connection is marked as up before the success is announced.
    EXPECT_EQ(log_.names(), (Names{"setIsConnect", "socketClientDidConnectionSuccess"}));
    EXPECT_TRUE(commands_.connected);
}

TEST_F(RoomMembership, NothingIsLeftWhileAReconnectIsUnderWay) {
    arriveLocalUnseated();
    // Set after the arrival, so the user is already listed when the disconnect is asked for. A
    // normal leave would empty that list, but here the user has to stay for the session that is
    // being restored.
    commands_.reconnecting = true;
    log_.clear();
    room_->disConnectionSocket();
    EXPECT_TRUE(log_.calls().empty());
    EXPECT_EQ(room_->userCount(), 1u);
}

}  // namespace
