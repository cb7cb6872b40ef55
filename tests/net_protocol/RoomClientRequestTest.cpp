// The game-server session against a game server on loopback: every sender's bytes as the server
// receives them, and the automatic reconnect (2 s delay, overlay of type 6, success, giving up).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "app/DataTable.h"
#include "app/TableRows.h"
#include "engine/scene/Director.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "net/protocol/room/RoomClientRequest.h"
#include "net/protocol/room/RoomControl.h"
#include "tests/net_protocol/FramePump.h"
#include "tests/net_protocol/LoopbackServer.h"
#include "tests/net_protocol/RoomFixtures.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::Packet;
using Bytes = std::vector<uint8_t>;

// Each test gets its own request object. A test's LoopbackServer is a local of the test body, so
// it is already destroyed when TearDown releases request_.
class GameServerSession : public ::testing::Test {
protected:
    void SetUp() override {
        // The director is one shared instance, so it is reset both before and after a test to keep
        // one test's state from reaching the next.
        engine::Director::getInstance()->reset();
        GlobalUserData* local = AppData::GetInstance()->getUserData();
        // Four different bytes make the byte order visible: the logon and room-request payloads
        // below expect 4, 3, 2, 1, the low byte first.
        local->dwUserID = 0x01020304;
        std::strcpy(local->szPassword, "pw");
        local->wChairID = 0xFFFF;
        // The fixture holds this reference itself, and TearDown gives it back with release().
        request_ = RoomClientRequest::createWithNoAutoRelease();
    }
    void TearDown() override {
        request_->release();
        engine::Director::getInstance()->reset();
    }
    void connect(testsupport::LoopbackServer& server) {
        // The port is taken from the running server, so the server must be constructed before this
        // call, and the address must be set before connecting.
        request_->setRoomIP("127.0.0.1", server.port());
        request_->connectRoomServer();
    }
    // Waits for the commands the server has received; pumping frames keeps the connection alive.
    std::vector<Packet> receivedAtLeast(testsupport::LoopbackServer& server, size_t count) {
        // The result of the wait is ignored. If the wait gives up, the returned list is shorter
        // than count, so callers check its size before they index it.
        testsupport::pumpFramesUntil([&] { return server.received().size() >= count; });
        return server.received();
    }

    RoomClientRequest* request_ = nullptr;
};

TEST_F(GameServerSession, EverySenderPutsItsRecordOnTheWire) {
    testsupport::LoopbackServer server(nullptr);
    connect(server);
    // These eight values travel as 16-bit fields, low byte first: the 8 becomes the bytes 8, 0 and
    // the whole record takes 16 bytes.
    CMD_GF_CreateTable_QE rule{1, 8, 0, 1, 1, 0, 1, 0};
    struct Case {
        const char* name;
        std::function<void()> send;
        uint16_t main, sub;
        Bytes payload;
    };
    // The expected bytes are written by hand, so a change of layout or byte order shows up here.
    // 123456 is 0x0001E240 and goes out as 40 E2 01 00. OnCardOperate(0x21, 0x08) puts its second
    // argument first. A voice clip of 120 characters is cut to a 100-byte field whose last byte
    // stays zero, so 99 characters survive.
    const std::vector<Case> cases = {
        {"logon", [&] { request_->SendLogonPacket(); }, 1, 2,
         [] { Bytes b(40, 0); b[0] = 4; b[1] = 3; b[2] = 2; b[3] = 1; b[4] = 'p'; b[5] = 'w'; b[37] = 22; b[38] = 2; return b; }()},
        {"request room", [&] { request_->WeChatSendRequestRoom(0x00ABCDEF); }, 1, 4, {4, 3, 2, 1, 0xEF, 0xCD, 0xAB, 0}},
        {"sit anywhere", [&] { request_->SendSitDownPacketTable(0xFFFF, 0xFFFF, ""); }, 2, 1, {0xFF, 0xFF, 0xFF, 0xFF, 1, 0}},
        {"stand up", [&] { request_->sendStandupPacket(); }, 2, 3, {}},
        {"leave game", [&] { request_->sendLeftGamePacket(); }, 2, 4, {}},
        {"table ready", [&] { request_->SendEnterTableOK(); }, 101, 1, {1}},
        {"user ready", [&] { request_->SendUserReady(); }, 101, 2, {}},
        {"discard", [&] { request_->OnOutCard(0x13); }, 100, 1, {0x13}},
        {"pao", [&] { request_->SendChip(1, 2); }, 100, 2, {1, 2}},
        {"operate: code first", [&] { request_->OnCardOperate(0x21, 0x08); }, 100, 3, {0x08, 0, 0x21, 0}},
        {"cancel ting", [&] { request_->SencCancelTing(); }, 100, 5, {}},
        {"quick chat", [&] { request_->sendQuYuMessage(7); }, 100, 12, [] { Bytes b(257, 0); b[1] = 7; return b; }()},
        {"dissolve", [&] { request_->WeChatDissolveTable(); }, 100, 15, {}},
        {"leave table", [&] { request_->WeChatUserLeaveGame(); }, 100, 16, {}},
        {"ask dismiss", [&] { request_->WeChatReqDismissGame(); }, 100, 17, {}},
        {"vote", [&] { request_->WeChatUserDismissComfirm(true); }, 100, 18, {1}},
        {"round ready", [&] { request_->SendWeChatSingleRoundReady(); }, 100, 19, {}},
        {"create table", [&] { request_->WeChatCreateRoom(rule); }, 106, 228, {1, 0, 8, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {"join table", [&] { request_->WeChatJoinGame(123456); }, 106, 229, {0x40, 0xE2, 0x01, 0x00}},
        {"voice clip", [&] { request_->OnSendVoiceChat(std::string(120, 'c')); }, 100, 11,
         [] { Bytes b(100, 'c'); b[99] = 0; return b; }()},
    };
    // The commands share one connection, which keeps their order, so received[i] can be compared
    // with cases[i] without matching by command number.
    for (const auto& c : cases) c.send();
    auto received = receivedAtLeast(server, cases.size());
    // An assertion that stops the test, because the loop below indexes received by the case count.
    // Equality also catches a sender that put two packets on the wire.
    ASSERT_EQ(received.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(received[i].main, cases[i].main) << cases[i].name;
        EXPECT_EQ(received[i].sub, cases[i].sub) << cases[i].name;
        EXPECT_EQ(received[i].payload, cases[i].payload) << cases[i].name;
    }
}

// Once the socket is released getConnection() is null, and the senders must notice that instead of
// using it.
TEST_F(GameServerSession, SendersWithoutAConnectionDoNothing) {
    testsupport::LoopbackServer server(nullptr);
    connect(server);
    request_->ReleaseSocket();
    EXPECT_EQ(request_->getConnection(), nullptr);
    EXPECT_FALSE(request_->getIsConnect());
    request_->SendLogonPacket();
    request_->OnOutCard(1);
    // Ten frames give a stray packet time to arrive before the empty list is taken as proof.
    testsupport::pumpFrames(10);
    EXPECT_TRUE(server.received().empty());
}

// log_ is declared before screens_ because members are built in declaration order and screens_
// takes the log in its initialiser.
class Reconnect : public GameServerSession {
protected:
    testsupport::CallLog log_;
    testsupport::RecordingScreens screens_{log_};
};

TEST_F(Reconnect, AtTheTableOneReconnectLogsOnAgainAfterTwoSeconds) {
    std::atomic<int> logons{0};
    testsupport::LoopbackServer server([&](const Packet& p) -> std::vector<Packet> {
        // The counter sits behind the two comparisons, so short-circuiting keeps other commands
        // from being counted. The first logon goes unanswered; the one sent by the reconnect gets
        // 1/100, which ends the reconnect.
        if (p.main == 1 && p.sub == 2 && ++logons == 2) return {{1, 100, {}}};  // the second logon completes
        return {};
    });
    // The room control turns the 1/100 answer into a finished logon, which marks the request as
    // connected again.
    RoomControl* room = RoomControl::createWithNoAutoRelease(request_);
    connect(server);
    request_->SendLogonPacket();
    ASSERT_EQ(receivedAtLeast(server, 1).size(), 1u);
    // The shown table scene is what makes a reconnect put up its overlay; the next test runs
    // without one. Creating the scene is logged too, hence the clear that follows.
    screens_.createTableScene(room->getTableControl(), false);
    log_.clear();

    request_->socketReconnet();
    request_->socketReconnet();  // within the delay: no second reconnect
    EXPECT_EQ(log_.names(), (std::vector<std::string>{"showLoadingOverlay"}));
    EXPECT_EQ(screens_.overlayType, 6);
    EXPECT_TRUE(request_->IsReconnecting());
    // The old connection is dropped at once; just the new one waits for the delay.
    EXPECT_EQ(request_->getConnection(), nullptr);

    // A frame is 0.05 s, so 38 frames stop two short of the 2 s delay.
    testsupport::pumpFrames(38);  // 1.9 s: still waiting
    EXPECT_EQ(request_->getConnection(), nullptr);
    EXPECT_EQ(server.received().size(), 1u);

    ASSERT_TRUE(testsupport::pumpFramesUntil([&] { return !request_->IsReconnecting(); }));
    // Exactly two: the logon sent by hand and one from the reconnect, so the repeated
    // socketReconnet() added nothing.
    EXPECT_EQ(server.received().size(), 2u);
    EXPECT_EQ(server.received()[1].sub, 2);
    EXPECT_TRUE(request_->getIsConnect());
    EXPECT_EQ(screens_.overlayType, 0);
    // Other screen calls may be logged around this one, so the name is searched for instead of
    // comparing the whole list.
    auto names = log_.names();
    EXPECT_NE(std::find(names.begin(), names.end(), "ServerReConnectSuccese"), names.end());
    room->release();
}

TEST_F(Reconnect, OutsideATableSceneThereIsNoOverlayAndNothingToGiveUp) {
    testsupport::LoopbackServer server(nullptr);
    connect(server);
    request_->socketReconnet();
    // The flag is false although a new connection is still pending: it stands for a reconnect
    // shown at the table, not for the pending connect itself.
    EXPECT_FALSE(request_->IsReconnecting());
    EXPECT_TRUE(log_.calls().empty());
    // With no such reconnect under way the time-out returns without effect. It must also leave the
    // pending connect alone, which the wait below confirms.
    request_->socketReconnetTimeOut(0);
    EXPECT_TRUE(log_.calls().empty());
    ASSERT_TRUE(testsupport::pumpFramesUntil([&] { return !server.received().empty(); }));
    EXPECT_EQ(server.received()[0].sub, 2);  // reconnected all the same
    EXPECT_NE(request_->getConnection(), nullptr);
}

TEST_F(Reconnect, GivingUpPromptsAndReleasesTheConnection) {
    std::string table = testsupport::readFile(testsupport::packagedResourceDir() / GameNotify::kFile);
    ASSERT_FALSE(table.empty()) << "the packaged tables are built with the resources";
    ASSERT_EQ(DataTable<GameNotify>::GetInstance()->LoadFromData(reinterpret_cast<const uint8_t*>(table.data()),
                                                                  table.size(), GameNotify::kFile), 0);
    // The text is copied out before Clear() empties the table at the end, and the prompt is
    // compared with whatever the packaged table holds.
    const std::string expected = DataTable<GameNotify>::GetInstance()->FindEntry(0)->szMessage;

    testsupport::LoopbackServer server(nullptr);
    RoomControl* room = RoomControl::createWithNoAutoRelease(request_);
    connect(server);
    screens_.createTableScene(room->getTableControl(), false);
    request_->socketReconnet();
    // 50 frames are 2.5 s, past the 2 s delay.
    testsupport::pumpFrames(50);  // reconnected, but the logon is never answered
    log_.clear();
    request_->socketReconnetTimeOut(20);
    // The waiting overlay goes and the player is told.
    EXPECT_EQ(log_.names(), (std::vector<std::string>{"removeLoadingOverlay", "showPrompt:gamePopScene"}));
    EXPECT_EQ(log_.calls()[1].text, expected);
    // Guards the comparison above, which two empty texts would also satisfy.
    EXPECT_FALSE(expected.empty());
    EXPECT_FALSE(request_->IsReconnecting());
    EXPECT_EQ(request_->getConnection(), nullptr);

    log_.clear();
    request_->socketReconnetTimeOut(20);  // only once
    EXPECT_TRUE(log_.calls().empty());
    // The table is a shared instance, so it is emptied for the tests that follow.
    DataTable<GameNotify>::GetInstance()->Clear();
    room->release();
}

TEST_F(Reconnect, AReconnectThatNeverLogsOnGivesUpByItselfAfterItsTimeOut) {
    testsupport::LoopbackServer server(nullptr);  // takes the connection, never answers the logon
    RoomControl* room = RoomControl::createWithNoAutoRelease(request_);
    connect(server);
    screens_.createTableScene(room->getTableControl(), false);
    request_->socketReconnet();
    log_.clear();
    // Stops half a second before the limit. The 20 frames pumped later add 1 s and end half a
    // second after it, so the two checks enclose the limit.
    const int framesBefore = static_cast<int>((RoomClientRequest::kReconnectTimeout - 0.5f) / 0.05f);
    testsupport::pumpFrames(framesBefore);
    EXPECT_TRUE(request_->IsReconnecting());
    EXPECT_TRUE(log_.calls().empty());
    testsupport::pumpFrames(20);
    EXPECT_FALSE(request_->IsReconnecting());
    EXPECT_EQ(log_.names(), (std::vector<std::string>{"removeLoadingOverlay", "showPrompt:gamePopScene"}));
    EXPECT_EQ(screens_.overlayType, 0);
    EXPECT_EQ(request_->getConnection(), nullptr);
    // A retry asked for after giving up starts nothing.
    request_->retryReconnect();
    // 2.5 s is longer than the reconnect delay, so a retry that had started would have a
    // connection by now.
    testsupport::pumpFrames(50);
    EXPECT_EQ(request_->getConnection(), nullptr);
    room->release();
}

TEST_F(Reconnect, TheHostProgressDialogClosesOnlyWithoutOurOverlay) {
    request_->CloseSystemLoadingUi();
    // Type 1 instead of the reconnect's 6 shows that another overlay type holds the dialog back as
    // well. The second close logs nothing.
    screens_.showLoadingOverlay(1);
    request_->CloseSystemLoadingUi();
    EXPECT_EQ(log_.names(), (std::vector<std::string>{"closeNativeProgressDialog", "showLoadingOverlay"}));
}

}  // namespace
