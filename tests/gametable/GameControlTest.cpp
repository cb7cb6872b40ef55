// The session controller: which server and room the next connection goes to, the deep link,
// the way back into the room of the logon, the share texts, and the answers to dropped
// connections and to the trips to the background. The screens and the table are recorders.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "gametable/GameControl.h"
#include "gametable/SessionScreens.h"
#include "gametable/TableSceneControl.h"
#include "net/ConnectionEvents.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/plaza/ServerListStore.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/room/RoomControl.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace {

// Stands in for the real screens. What the controller asks for is appended to calls as text, so a
// test can compare both content and order; the three empty methods leave no trace.
class RecordingScreens : public SessionScreens {
public:
    int getLoadingOverlayType() const override { return overlay; }
    void showLoadingOverlay(int type) override {
        // The type is kept as well as recorded, so that getLoadingOverlayType answers as a real
        // overlay would; 0 means that none is shown.
        overlay = type;
        calls.push_back("overlay " + std::to_string(type));
    }
    void removeLoadingOverlay() override {
        overlay = 0;
        calls.push_back("remove overlay");
    }
    void closeNativeProgressDialog() override {}
    void showPrompt(const std::string& text, const std::string& action) override {
        // The action is the event sent on confirming. It is added after a slash only when there is
        // one, so a plain prompt and one that leads somewhere compare as different.
        calls.push_back("prompt " + text + (action.empty() ? "" : " / " + action));
    }
    void createTableScene(TableControl*, bool) override {}
    void popTableScene() override {}
    void replaceWithRoomLoader(GameServerInfo* server, uint32_t tableID) override {
        // A null server is written as 0 here, while the two overlay calls below need a real one.
        calls.push_back("room loader " + std::to_string(server ? server->wServerID : 0) + " " + std::to_string(tableID));
    }
    void overlayRequestRoom(GameServerInfo* server, uint32_t roomID) override {
        calls.push_back("request room " + std::to_string(server->wServerID) + " " + std::to_string(roomID));
    }
    void overlayReconnectRoom(GameServerInfo* server, uint32_t roomID) override {
        calls.push_back("reconnect room " + std::to_string(server->wServerID) + " " + std::to_string(roomID));
    }
    void overlayRequestConfig() override { calls.push_back("request config"); }
    void showQuestion(const std::string& text, const std::string& confirmEvent) override {
        calls.push_back("question " + text + " / " + confirmEvent);
    }
    void removeQuestion() override { calls.push_back("remove question"); }

    int overlay = 0;
    std::vector<std::string> calls;
};

// Stands in for the table scene. A test sets the flags the controller reads and then checks which
// actions it chose; nothing here changes the flags by itself.
class RecordingTable : public TableSceneControl {
public:
    bool isMatchStarted() const override { return started; }
    bool isMatchOver() const override { return over; }
    bool isRoundInProgress() const override { return roundInProgress; }
    void onServerDropped() override { calls.push_back("table handles the drop"); }
    void quitTable() override { calls.push_back("quit"); }
    void leaveTableScene() override { calls.push_back("leave"); }
    void refreshTileStyle() override { calls.push_back("tiles"); }
    void refreshDeskBackground() override { calls.push_back("desk"); }

    bool started = false;
    bool over = false;
    bool roundInProgress = false;
    std::vector<std::string> calls;
};

// Runs the real controller between recorders. The controller, director, notification centre and
// server list are single objects that outlive a test, so their state has to be reset around each
// one.
class SessionController : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::NotificationCenter::getInstance()->reset();
        ServerListStore::instance().clear();
        // Drops what an earlier test left in the controller before the recorder is put in.
        // initGame comes last, after the mode, table id and logon record have their starting
        // values.
        control()->unInitialize();
        control()->setScreens(&screens);
        ReceiverRegistry::instance().setScreens(&screens);
        control()->SetGameEnterMode(QELA_ENTER_CREATE);
        control()->SetGameMode(QELA_GAME_MODE_PRIVATE);
        control()->setJoinGameTableId(0);
        control()->SetLogonServiceID(nullptr);
        control()->initGame();
    }
    void TearDown() override {
        // The recorders are members of the fixture and end with it, while the single objects live
        // on. Their pointers must be taken out here, or the next test would start with dangling
        // ones.
        TableSceneControl::clearCurrent(&table);
        ReceiverRegistry::instance().clearScreens(&screens);
        control()->setScreens(nullptr);
        control()->unInitialize();
        control()->SetLogonServiceID(nullptr);
        AppData::GetInstance()->ClearUrlScheme();
        ServerListStore::instance().clear();
        engine::Director::getInstance()->reset();
        engine::NotificationCenter::getInstance()->reset();
    }

    static GameControl* control() { return GameControl::GetInstance(); }
    static void step(double seconds) { engine::Director::getInstance()->step(seconds); }

    static void addServer(uint16_t id, uint32_t online, uint16_t kind = GameControl::kPrivateRoomKind) {
        tagGameServer record{};
        record.wKindID = kind;
        record.wServerID = id;
        record.wServerPort = 1;
        std::snprintf(record.szServerAddr, sizeof record.szServerAddr, "127.0.0.1");
        // adopt takes over the reference that the create call hands out, so it is given back when
        // this function ends. The server lives on through the list, as later calls of getCurServer
        // show.
        auto server = engine::RefPtr<GameServerInfo>::adopt(GameServerInfo::createWithNoAutoRelease(record));
        server->setOnlineCount(online);
        ServerListStore::instance().addServer(server.get());
    }
    // Sets the record that the logon leaves when the player still has a room: the server it is on
    // and the room's number.
    static void setPendingRoom(uint32_t serverID, uint32_t room) {
        CMD_GP_LogonServerID record{serverID, room};
        auto held = engine::RefPtr<GameLogonServerID>::adopt(GameLogonServerID::createWithNoAutoRelease(record));
        control()->SetLogonServiceID(held.get());
    }

    testsupport::LogCapture log{engine::LogLevel::Error};
    RecordingScreens screens;
    RecordingTable table;
};

// Picks among servers of the private room kind. With 7 and 3 players server 2 wins, with 5 and 5
// the first listed one does, and a server of kind 131 is passed over even with the fewest players.
// If none is left, a prompt is shown and no request goes out.
TEST_F(SessionController, ChoosesThePrivateRoomServerWithTheFewestPlayers) {
    struct Case {
        std::vector<std::vector<uint32_t>> servers;  // id, online count, kind
        std::string expected;
    };
    const std::vector<Case> cases = {
        {{{1, 5, 130}, {2, 5, 130}}, "request room 1 0"},
        {{{1, 7, 130}, {2, 3, 130}}, "request room 2 0"},
        {{{1, 1, 131}, {2, 9, 130}}, "request room 2 0"},
        {{{1, 0, 131}}, "prompt 房间暂未开放"},
        {{}, "prompt 房间暂未开放"},
    };
    for (const Case& c : cases) {
        // Servers of the case before would otherwise take part in the choice.
        ServerListStore::instance().clear();
        screens.calls.clear();
        for (const auto& s : c.servers) {
            addServer(static_cast<uint16_t>(s[0]), s[1], static_cast<uint16_t>(s[2]));
        }
        // Room 0 names no particular room and reaches the request unchanged, as the last number in
        // the recorded text.
        control()->WeChatRequestRoom(0);
        EXPECT_EQ(screens.calls, std::vector<std::string>{c.expected}) << c.expected;
    }
}

TEST_F(SessionController, TheMainVariantsRuleCarriesNoExtraRules) {
    // With city 0 the last four fields are set to 0 although 1 was given, while the play count,
    // the game type and wQueMen are kept.
    control()->SetCreateTableRule(CMD_GF_CreateTable_QE{0, 8, 1, 1, 1, 1, 1, 1});
    CMD_GF_CreateTable_QE rule = control()->GetCreateTableRule();
    EXPECT_EQ((std::vector<int>{rule.wGameCity, rule.wPlayCount, rule.wGameType, rule.wQueMen, rule.wKaZi,
                                rule.wDaJiangMo, rule.wLianJiu, rule.wBanBanGao}),
              (std::vector<int>{0, 8, 1, 1, 0, 0, 0, 0}));
    // With city 1 the same four fields come back as they were given, the 0 in wDaJiangMo included.
    control()->SetCreateTableRule(CMD_GF_CreateTable_QE{1, 4, 0, 0, 1, 0, 1, 1});
    rule = control()->GetCreateTableRule();
    EXPECT_EQ((std::vector<int>{rule.wKaZi, rule.wDaJiangMo, rule.wLianJiu, rule.wBanBanGao}),
              (std::vector<int>{1, 0, 1, 1}));
}

TEST_F(SessionController, ShareTextsAreFilledOncePerSet) {
    // The room texts already count as filled after initGame, so the set below is ignored and the
    // default title stays.
    EXPECT_TRUE(control()->getIsShareInfoGeted());
    control()->SetWeChatShareInfo("other", "detail", "img", "url");
    EXPECT_EQ(control()->getRoomShareTexts().title, GameControl::kDefaultShareTitle);
    EXPECT_EQ(control()->getRoomShareTexts().detail, "");

    EXPECT_FALSE(control()->getIsLobbyShareInfoGeted());
    control()->SetLobbyWeChatShareInfo("lobby", "d", "i", "u");
    // The lobby texts start out empty: the first call fills them and this second one changes
    // nothing.
    control()->SetLobbyWeChatShareInfo("again", "d2", "i2", "u2");
    EXPECT_TRUE(control()->getIsLobbyShareInfoGeted());
    EXPECT_EQ(control()->getLobbyShareTexts().title, "lobby");
}

// A link is followed in two parts. The call itself shows the overlay and clears the ready flag;
// after the delay the text is read as a room number, and either a request goes out or the overlay
// is removed.
TEST_F(SessionController, FollowsALinkThatNamesARoom) {
    struct Case {
        std::string link;
        std::vector<std::string> expected;
    };
    // The number is decimal, so 012345 means room 12345 and not an octal value. Zero, letters, a
    // negative number and one beyond 32 bits name no room.
    const std::vector<Case> cases = {
        {"123456", {"overlay 1", "request room 2 123456"}},
        {"012345", {"overlay 1", "request room 2 12345"}},
        {"0", {"overlay 1", "remove overlay"}},
        {"abc", {"overlay 1", "remove overlay"}},
        {"-5", {"overlay 1", "remove overlay"}},
        {"99999999999", {"overlay 1", "remove overlay"}},
    };
    // The one server in the list, hence the 2 in the expected requests.
    addServer(2, 0);
    for (const Case& c : cases) {
        screens.calls.clear();
        // The loop shares one controller, so the join mode and table id left by a link that worked
        // must be reset before the next.
        control()->SetGameEnterMode(QELA_ENTER_CREATE);
        control()->setJoinGameTableId(0);
        control()->setReadyForMWSDK(1);
        AppData::GetInstance()->SetURLScheme(c.link);
        control()->MWSDKLinkToRoom(0.5f);
        EXPECT_EQ(control()->getReadyForMWSDK(), 0) << c.link;
        EXPECT_EQ(screens.calls, std::vector<std::string>{"overlay 1"}) << c.link << ": nothing before the delay";
        step(0.5);
        EXPECT_EQ(screens.calls, c.expected) << c.link;
        // The link is used up whether or not it named a room, so the same link is not followed
        // twice.
        EXPECT_EQ(AppData::GetInstance()->GetURLScheme(), "") << c.link;
        // A case that ends with the overlay removed named no room, and then the mode must still be
        // the one set above.
        const bool names = c.expected.back() != "remove overlay";
        EXPECT_EQ(control()->GetGameEnterMode(), names ? QELA_ENTER_JOIN : QELA_ENTER_CREATE) << c.link;
    }
}

TEST_F(SessionController, WithoutALinkEnteringTheLobbyStartsNothing) {
    control()->ReLogonToServerID();
    // Longer than the one second the way back into a room takes, so a delayed start would be seen.
    step(2);
    EXPECT_TRUE(screens.calls.empty());
}

// The server comes from the logon record, not from the choice by players: 3 is listed first with
// an equal count, yet 4 is used.
TEST_F(SessionController, GoesBackIntoTheRoomOfTheLogonAfterOneSecond) {
    addServer(3, 0);
    addServer(4, 0);
    setPendingRoom(4, 654321);
    control()->ReLogonToServerID();
    EXPECT_EQ(screens.calls, std::vector<std::string>{"overlay 1"});
    // 0.9 seconds are still too early; with the next 0.2 the clock stands at 1.1 and the wait is
    // over.
    step(0.9);
    EXPECT_EQ(screens.calls.size(), 1u);
    step(0.2);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"overlay 1", "reconnect room 4 654321"}));
    EXPECT_EQ(control()->GetGameEnterMode(), QELA_ENTER_RETURN);
    EXPECT_EQ(control()->getJoinGameTableId(), 654321u);
    // The record is used up by the return, so entering the lobby again does not repeat it.
    EXPECT_EQ(control()->GetLogonServiceID(), nullptr);
    ASSERT_NE(control()->getCurServer(), nullptr);
    EXPECT_EQ(control()->getCurServer()->wServerID, 4);
}

// Server 9 is not in the list. The overlay still comes first, since the server is looked up only
// after the wait, and the record is dropped so that the failed return is not tried again.
TEST_F(SessionController, ARoomOfTheLogonOnAnUnknownServerEndsInAPrompt) {
    addServer(3, 0);
    setPendingRoom(9, 654321);
    control()->ReLogonToServerID();
    step(1.1);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"overlay 1", "prompt 未找到房间"}));
    EXPECT_EQ(control()->GetLogonServiceID(), nullptr);
}

// An answer can name the server already chosen, another known one or an unknown one. The first
// just sets the room, the second also changes the server and sends the event, and the third
// prompts and leaves the room at 0.
TEST_F(SessionController, AnswersWhereTheRoomLives) {
    addServer(1, 0);
    addServer(2, 0);
    int newRoomEvents = 0;
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        "TAVU_WECHAT_CONNECT_NEW_ROOM", [&](engine::EventCustom*) { ++newRoomEvents; });
    control()->WeChatRequestRoom(222222);  // server 1 (the first of equals)
    // Forgets the request made above, so that the list holds just what the answers cause.
    screens.calls.clear();

    auto answer = [](uint16_t server, uint32_t room) {
        // The new object goes straight to the controller; the test keeps no pointer to release.
        return ServerLogoInfo::createWithNoAutoRelease(TAVU_CMD_GR_LogonServer{server, {0, 0}, room});
    };
    control()->OnGetRoomRequest(answer(7, 222222));
    EXPECT_EQ(screens.calls, std::vector<std::string>{"prompt 未找到房间"});
    EXPECT_EQ(control()->getCurRoomID(), 0u);

    control()->OnGetRoomRequest(answer(1, 222222));
    EXPECT_EQ(control()->getCurRoomID(), 222222u);
    EXPECT_EQ(newRoomEvents, 0);

    control()->OnGetRoomRequest(answer(2, 333333));
    EXPECT_EQ(newRoomEvents, 1);
    EXPECT_EQ(control()->getCurServer()->wServerID, 2);
    EXPECT_EQ(control()->getCurRoomID(), 333333u);
}

// The notice that brings the share texts also lets a waiting entry go on. Texts without a url, or
// a notice without any, end the entry with a prompt and drop the logon record.
TEST_F(SessionController, ShareTextsOfTheServiceContinueTheEntryOrEndInAPrompt) {
    addServer(5, 0);
    setPendingRoom(5, 111111);
    control()->SetGameEnterMode(QELA_ENTER_JOIN);
    control()->setJoinGameTableId(777777);
    auto* notices = engine::NotificationCenter::getInstance();

    auto incomplete = ResultDictionary::make();
    incomplete->setText("title", "t");
    incomplete->setText("detail", "d");
    incomplete->setText("img", "i");
    notices->postNotification(services::GET_WECHAT_SHARE_INFO_EVENT, incomplete.get());
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"remove overlay", "prompt 配置消息获取失败，请稍后再试"}));
    EXPECT_EQ(control()->GetLogonServiceID(), nullptr);

    screens.calls.clear();
    notices->postNotification(services::GET_WECHAT_SHARE_INFO_EVENT);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"remove overlay", "prompt 配置消息获取失败，请稍后再试"}));

    screens.calls.clear();
    // Completes the same dictionary. In join mode the request carries the table id to join,
    // 777777, and not the room 111111 of the logon record.
    incomplete->setText("url", "u");
    notices->postNotification(services::GET_WECHAT_SHARE_INFO_EVENT, incomplete.get());
    EXPECT_EQ(screens.calls, std::vector<std::string>{"request room 5 777777"});
}

// Who answers depends on whether a table is current. At the table a drop is left to the table
// alone, and the prompts for a timeout or a connect error carry the event that leaves the scene.
// Away from it a timeout is passed over in silence.
TEST_F(SessionController, ConnectionFailuresPromptOrLeaveItToTheTable) {
    struct Case {
        const char* event;
        bool atTable;
        std::vector<std::string> screenCalls;
        std::vector<std::string> tableCalls;
    };
    const std::string failed = "prompt 服务器连接失败,请检查网络连接是否正常";
    const std::vector<Case> cases = {
        {net::EVENT_SERVER_DROPPED, false, {"remove overlay", failed}, {}},
        {net::EVENT_SERVER_DROPPED, true, {}, {"table handles the drop"}},
        {net::EVENT_SERVER_TIMEOUT, false, {}, {}},
        {net::EVENT_SERVER_TIMEOUT, true, {"prompt 网络异常，请检查您的网络后重新进入游戏 / gamePopScene"}, {}},
        {net::EVENT_SERVER_CONNECT_ERROR, false, {failed}, {}},
        {net::EVENT_SERVER_CONNECT_ERROR, true, {failed + " / gamePopScene"}, {}},
    };
    for (const Case& c : cases) {
        screens.calls.clear();
        table.calls.clear();
        if (c.atTable) {
            TableSceneControl::setCurrent(&table);
        } else {
            TableSceneControl::clearCurrent(&table);
        }
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(c.event, nullptr);
        // Lets time pass before comparing, so that an answer that comes with a delay is recorded
        // too and an empty list means that nothing followed.
        step(0.5);
        EXPECT_EQ(screens.calls, c.screenCalls) << c.event << (c.atTable ? " at the table" : "");
        EXPECT_EQ(table.calls, c.tableCalls) << c.event << (c.atTable ? " at the table" : "");
    }
}

// The two flags give four cases. A match that is over is left, by quit if it had started and by
// leave if not. One that is not over marks the controller for a reconnect, and the WeChat way back
// is chosen only when play has not begun.
TEST_F(SessionController, TheBackgroundLeavesAFinishedMatchAndArrangesToComeBackToAnOpenOne) {
    struct Case {
        bool started, over;
        bool inGame, needReconnect, weChatReconnect;
        std::vector<std::string> tableCalls;
    };
    const std::vector<Case> cases = {
        {false, false, true, true, true, {}},
        {false, true, false, false, false, {"leave"}},
        {true, false, true, true, false, {}},
        {true, true, false, false, false, {"quit"}},
    };
    TableSceneControl::setCurrent(&table);
    for (const Case& c : cases) {
        table.calls.clear();
        table.started = c.started;
        table.over = c.over;
        // Cleared for each case, because the first one sets it and the others expect false.
        control()->setIsWeChatReconnect(false);
        control()->onEnterBackground();
        EXPECT_EQ(control()->getIsInGame(), c.inGame) << c.started << c.over;
        EXPECT_EQ(control()->getIsNeedReconnect(), c.needReconnect) << c.started << c.over;
        EXPECT_EQ(control()->getIsWeChatReconnect(), c.weChatReconnect) << c.started << c.over;
        EXPECT_EQ(table.calls, c.tableCalls) << c.started << c.over;
    }
    TableSceneControl::clearCurrent(&table);
    control()->onEnterBackground();
    EXPECT_FALSE(control()->getIsInGame());
}

// Plays a whole trip: the request chooses server 6, the background finds a table not yet started
// and marks the WeChat way back, and the foreground goes through the loader with the table id.
TEST_F(SessionController, BackInTheForegroundARoomNotYetStartedIsRejoinedThroughTheLoader) {
    addServer(6, 0);
    control()->WeChatRequestRoom(0);
    // The room is not handed to the controller, yet the return must find it and mark it as entered
    // by WeChat.
    RoomControl* room = RoomControl::createWithNoAutoRelease();
    room->setGameServer(control()->getCurServer());
    control()->setJoinGameTableId(246810);
    control()->setIsShareingScreen(true);
    // The table is current just for the step into the background; without it the controller would
    // not count as in a game and would plan no return.
    TableSceneControl::setCurrent(&table);
    control()->onEnterBackground();
    TableSceneControl::clearCurrent(&table);
    screens.calls.clear();

    control()->onEnterForeground();
    EXPECT_EQ(screens.calls, std::vector<std::string>{"room loader 6 246810"});
    // All three marks are cleared by the return, so a later trip starts afresh.
    EXPECT_FALSE(control()->getIsWeChatReconnect());
    EXPECT_FALSE(control()->getIsNeedReconnect());
    EXPECT_FALSE(control()->getIsShareingScreen());
    EXPECT_TRUE(room->getEnteredByWeChat());
    // The test owns this reference and gives it back itself. The checks above are expectations,
    // which do not end the test, so this line is reached even when they fail.
    room->release();
}

TEST_F(SessionController, ATableSceneFollowsTheTileStyleAndADeskStyleThatChanged) {
    TableSceneControl::setCurrent(&table);
    control()->setResType(2);
    // Sets the value it already has, which must not redraw the desk: the list below holds a single
    // desk entry, from the change to 3.
    control()->setGameDeskResType(control()->getGameDeskResType());
    control()->setGameDeskResType(3);
    EXPECT_EQ(table.calls, (std::vector<std::string>{"tiles", "desk"}));
    EXPECT_EQ(control()->getResType(), 2);
    EXPECT_EQ(control()->getGameDeskResType(), 3);
}

}  // namespace
