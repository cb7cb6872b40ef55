// The match history, the round list and the replay-code keypad, in this process: the web-service
// answers are posted as the service layer posts them, the requests recorded, the buttons touched.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "app/GlobalUserData.h"
#include "app/SessionHooks.h"
#include "engine/core/NotificationCenter.h"
#include "engine/system/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "platform/DesktopShareKit.h"
#include "replay/RepProcessCenter.h"
#include "replay/TAVU_HistoryScoreLayer.h"
#include "replay/TAVU_ScoreDetailLayer.h"
#include "replay/TAVU_ViewPlayTipsLayer.h"
#include "services/MallNetResultParser.h"
#include "services/WebServiceEvents.h"
#include "services/WebServiceScreens.h"
#include "tests/replay/ReplayFixture.h"
#include "tests/support/LogCapture.h"

namespace replaytest {
namespace {

// The same id as in seat 3 of kSeatsLocalThird, and the UserID=1003 of the expected requests.
constexpr uint32_t kLocalUser = 1003;

// Every call as "Method Param=value ...", the overlays asked for, the overlay removals.
class RecordingServices : public WebServiceRequests, public LoadingOverlayHooks, public ServiceHostReceiver {
public:
    void createCallBacks() override {}
    bool request(const WebServiceCall& call) override {
        std::string line = call.method;
        for (const auto& [name, value] : call.params) {
            // The password parameter is left out, so the expected lines need not contain it.
            if (name != "PWD") line += " " + name + "=" + value;
        }
        calls.push_back(line);
        // The request is reported as sent but no answer follows; a case posts the answer itself
        // when it wants one.
        return true;
    }
    void showLoadingOverlay(int type) override { sceneOverlays.push_back(type); }
    engine::Node* createLoadingOverlay(int type, bool swallowTouches) override {
        engine::Node* overlay = engine::Node::create();
        // The arguments are kept in the node's name, so a case can find the overlay by it: type 1
        // gives "ownOverlay1", or "ownOverlay1s" when touches are swallowed.
        overlay->setName("ownOverlay" + std::to_string(type) + (swallowTouches ? "s" : ""));
        return overlay;
    }
    void showMessageBox(const std::string&) override {}
    void removeLoadingOverlay() override { ++overlayRemovals; }
    void startWeChatPay(const std::vector<std::string>&) override {}

    std::vector<std::string> calls;
    // Types passed to showLoadingOverlay, in call order; overlays made by createLoadingOverlay are
    // not listed here.
    std::vector<int> sceneOverlays;
    int overlayRemovals = 0;
};

// A fragment without braces, to be joined with commas: seat(2, 1002, "二号", 0) gives
// "UserID_2":1002,"UserName_2":"二号","UserScore_2":0. The name goes in unescaped, so it must hold
// no quote or backslash.
std::string seat(int n, int id, const std::string& name, int score) {
    const std::string s = std::to_string(n);
    return "\"UserID_" + s + "\":" + std::to_string(id) + ",\"UserName_" + s + "\":\"" + name + "\",\"UserScore_" + s +
           "\":" + std::to_string(score);
}

// The city value decides under which of the two tabs the match is listed. The seats text must not
// be empty, or a comma would stand before the closing brace and the JSON would not parse.
std::string match(const std::string& gameNum, int room, int city, const std::string& seats) {
    return "{\"GameNum\":\"" + gameNum + "\",\"RoomNum\":" + std::to_string(room) + ",\"CityType\":" + std::to_string(city) +
           ",\"Time1\":\"2026-12-20 20:15\",\"Time2\":\"2026-12-20 20:40\",\"PlayCount\":4," + seats + "}";
}

// The local player sits third, so that moving them to the front can be seen. Seat 1 has a name
// long enough to be shortened, and the scores cover a gain, a zero and losses.
const std::string kSeatsLocalThird = seat(1, 1001, "一号玩家的名字很长很长", 7) + "," + seat(2, 1002, "二号", 0) + "," +
                                     seat(3, kLocalUser, "我", -5) + "," + seat(4, 1004, "四号", -2);

// Runs the history layer in a lobby scene, with one RecordingServices object standing behind the
// requests, the overlays and the service host. Nothing answers by itself: a case taps a button,
// reads the recorded request, posts an answer and looks at the nodes.
class HistoryScreensTest : public ReplayTest {
protected:
    void SetUp() override {
        ReplayTest::SetUp();
        AppData* session = AppData::GetInstance();
        session->getUserData()->dwUserID = kLocalUser;
        // The hooks have to be set before the layer is made and run, because the list request is
        // already recorded when a case's body begins.
        session->setWebServiceRequests(&services_);
        session->setLoadingOverlayHooks(&services_);
        session->setIsWXInstall(true);
        WebServiceScreens::instance().setHost(&services_);
        engine::Scene* lobby = engine::Scene::create();
        lobby->setName("LobbyScene");
        history_ = TAVU_HistoryScoreLayer::create();
        lobby->addChild(history_, 0);
        engine::Director::getInstance()->runWithScene(lobby);
        engine::Director::getInstance()->stepFrames(1);
    }
    void TearDown() override {
        AppData* session = AppData::GetInstance();
        // The session and the screens outlive the fixture, while services_ ends with it, so their
        // pointers to it are cleared here.
        session->setWebServiceRequests(nullptr);
        session->setLoadingOverlayHooks(nullptr);
        WebServiceScreens::instance().setHost(nullptr);
        ReplayTest::TearDown();
    }

    // The parameter keeps the answer alive until the observers have returned; they are handed the
    // bare pointer. A null answer is posted as a null object, which the screens take for a failed
    // request.
    static void post(const char* notice, ResultDictionaryPtr answer) {
        engine::NotificationCenter::getInstance()->postNotification(notice, answer.get());
    }
    // No matches give "list":[], a successful answer with an empty history, which is not the same
    // as a refused or null one.
    void listAnswer(const std::vector<std::string>& matches) {
        std::string json = R"({"Retcode":1,"Messagee":"","list":[)";
        for (size_t i = 0; i < matches.size(); ++i) json += (i ? "," : "") + matches[i];
        post(services::GET_RECORD_ROOMGAME_LIST_EVENT, MallNetResultParser::ResponseGetRecordRoomGameList(json + "]}"));
    }
    std::vector<engine::Node*> rows(engine::ui::ListView* list) const {
        // A list that was never made and one without items both give an empty vector; a case that
        // must tell them apart checks getListView() itself.
        return list ? std::vector<engine::Node*>(list->getItems().begin(), list->getItems().end()) : std::vector<engine::Node*>{};
    }
    static std::string textOf(engine::Node* row, const std::string& name) {
        auto* text = dynamic_cast<engine::ui::Text*>(row->findDescendantByName(name));
        // A label that is absent, is no Text or is invisible reads as "<hidden>", so one
        // comparison covers both its text and its visibility.
        return text && text->isVisible() ? text->getString() : "<hidden>";
    }
    bool noHistoryShown() const { return history_->findDescendantByName("SpNoHistory")->isVisible(); }
    // The layer is looked up by name at each call, so the result is null before the round list
    // opens and again once it has closed.
    TAVU_ScoreDetailLayer* detail() const {
        return dynamic_cast<TAVU_ScoreDetailLayer*>(history_->getChildByName(TAVU_ScoreDetailLayer::kName));
    }
    TAVU_ViewPlayTipsLayer* keypad() const {
        return dynamic_cast<TAVU_ViewPlayTipsLayer*>(history_->getChildByName(TAVU_ViewPlayTipsLayer::kName));
    }
    // Rows repeat the same button names, and tap() is given nothing but a name. The button under
    // this root gets a unique one for the tap, such as "hs_cell_btn_share#tapped", and its own
    // name back afterwards. False means that the button is missing or that the tap did not
    // succeed.
    bool tapIn(engine::Node* root, const std::string& name) {
        engine::Node* node = root->findDescendantByName(name);
        if (node == nullptr) return false;
        node->setName(name + "#tapped");
        const bool tapped = tap(name + "#tapped");
        node->setName(name);
        return tapped;
    }

    RecordingServices services_;
    TAVU_HistoryScoreLayer* history_ = nullptr;
};

TEST_F(HistoryScreensTest, TheListShowsEachRuleVariantsMatchesWithTheLocalPlayerFirst) {
    EXPECT_EQ(services_.calls, std::vector<std::string>{"GetRecordQERoomGameList UserID=1003"});
    // The name tells that the history asked for an overlay of type 1 that lets touches through,
    // and that it was added to the history layer itself. The answer below takes it away.
    ASSERT_NE(history_->getChildByName("ownOverlay1"), nullptr);
    listAnswer({match("11", 100001, 0, kSeatsLocalThird), match("12", 100002, 1, kSeatsLocalThird),
                match("13", 100003, 0, kSeatsLocalThird)});
    EXPECT_EQ(history_->getChildByName("ownOverlay1"), nullptr);
    std::vector<engine::Node*> shown = rows(history_->getListView());
    // Matches 11 and 13 have city 0, the tab shown first. They are numbered 1 and 2 by their place
    // in the tab, not 1 and 3 by their place in the answer.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(textOf(shown[0], "TxtNum"), "1");
    EXPECT_EQ(textOf(shown[1], "TxtNum"), "2");
    EXPECT_EQ(textOf(shown[1], "Txt_roomnum"), "房间号:100003");
    EXPECT_EQ(textOf(shown[0], "Txt_time"), "2026-12-20 20:15");
    // The local player sat at seat 3: first, as "我的战绩: "; seat 1's player takes slot 2.
    EXPECT_EQ(textOf(shown[0], "hs_cell_text_othername0"), "我的战绩: ");
    EXPECT_EQ(textOf(shown[0], "hs_cell_text_otherscore0"), "-5");
    EXPECT_EQ(textOf(shown[0], "hs_cell_text_othername1"), "二号: ");
    // The long name is cut to its first three characters plus "...", and then gets the colon that
    // the other names have.
    EXPECT_EQ(textOf(shown[0], "hs_cell_text_othername2"), "一号玩...: ");
    EXPECT_EQ(textOf(shown[0], "hs_cell_text_otherscore2"), "7");
    struct Colour {
        int slot;
        engine::Color4B colour;
    };
    // Slots 0, 1 and 2 hold the scores -5, 0 and 7: the loss has one colour, and zero shares the
    // other with the gain.
    for (const Colour& c : {Colour{0, {4, 97, 72, 255}}, Colour{1, {167, 17, 1, 255}}, Colour{2, {167, 17, 1, 255}}}) {
        auto* score = dynamic_cast<engine::ui::Text*>(shown[0]->findDescendantByName("hs_cell_text_otherscore" + std::to_string(c.slot)));
        EXPECT_EQ(score->getTextColor(), c.colour) << c.slot;
    }

    // No new answer is posted for the second tab; its rows come from the answer already received.
    ASSERT_TRUE(tap("Btn_hs_Vesho"));
    EXPECT_EQ(history_->getSelectedCityType(), 1);
    shown = rows(history_->getListView());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(textOf(shown[0], "Txt_roomnum"), "房间号:100002");
    auto* qelaro = dynamic_cast<engine::ui::Button*>(history_->findDescendantByName("Btn_hs_Qelaro"));
    auto* vesho = dynamic_cast<engine::ui::Button*>(history_->findDescendantByName("Btn_hs_Vesho"));
    EXPECT_TRUE(qelaro->isEnabled());
    EXPECT_FALSE(vesho->isEnabled());
    // The selected tab's button is disabled. Either the tap fails or it leaves the city type at 1;
    // only a tap that goes through and changes the type fails the check.
    EXPECT_FALSE(tap("Btn_hs_Vesho") && history_->getSelectedCityType() != 1);

    // A later answer changes nothing.
    listAnswer({});
    EXPECT_EQ(rows(history_->getListView()).size(), 1u);
}

TEST_F(HistoryScreensTest, NoMatchOfATabShowsTheEmptyPicture) {
    // The only match belongs to the second tab, so the first has an answer but nothing to list.
    listAnswer({match("21", 200001, 1, kSeatsLocalThird)});
    EXPECT_TRUE(noHistoryShown());
    EXPECT_TRUE(rows(history_->getListView()).empty());
    ASSERT_TRUE(tap("Btn_hs_Vesho"));
    EXPECT_FALSE(noHistoryShown());
    EXPECT_EQ(rows(history_->getListView()).size(), 1u);
}

TEST_F(HistoryScreensTest, AnEmptyHistoryShowsThePictureAndNoList) {
    listAnswer({});
    EXPECT_TRUE(noHistoryShown());
    // An empty history leaves the list null instead of making one without items, and changing the
    // tab does not make one either.
    EXPECT_EQ(history_->getListView(), nullptr);
    ASSERT_TRUE(tap("Btn_hs_Vesho"));
    EXPECT_TRUE(noHistoryShown());
    EXPECT_EQ(history_->getListView(), nullptr);
}

TEST_F(HistoryScreensTest, AMissingOrRefusedAnswerIsPromptedAndNotKept) {
    testsupport::LogCapture log;
    // Without an answer the screen has a prompt of its own; a refused one, with Retcode 0, is
    // prompted with the message it carries.
    post(services::GET_RECORD_ROOMGAME_LIST_EVENT, nullptr);
    EXPECT_TRUE(log.contains("prompt: 配置消息获取失败，请稍后再试"));
    post(services::GET_RECORD_ROOMGAME_LIST_EVENT, MallNetResultParser::ResponseGetRecordRoomGameList(R"({"Retcode":0,"Messagee":"用户验证失败，请重新登录"})"));
    EXPECT_TRUE(log.contains("prompt: 用户验证失败，请重新登录"));
    // Neither failure counts as the answer, so this good one still fills the list. After a good
    // answer a later one would be ignored.
    listAnswer({match("31", 300001, 0, kSeatsLocalThird)});
    EXPECT_EQ(rows(history_->getListView()).size(), 1u);
}

TEST_F(HistoryScreensTest, TheRoundListReplaysAndSharesItsRounds) {
    testsupport::LogCapture log;
    const std::filesystem::path outbox = engine::FileUtils::getInstance()->getWritablePath() + "outbox";
    // The share kit is set for the whole process, so the previous one is kept and put back at the
    // end of the case.
    auto previousKit = platform::setShareKit(std::make_unique<platform::DesktopShareKit>(outbox.string()));
    listAnswer({match("41", 400001, 0, kSeatsLocalThird)});
    // Cleared before a tap, so that the comparison after it sees the requests of that tap alone.
    services_.calls.clear();
    ASSERT_TRUE(tap("hs_cell_btn_showdetail"));
    ASSERT_NE(detail(), nullptr);
    EXPECT_EQ(services_.calls, std::vector<std::string>{"GetRecordQERoomGameInfo UserID=1003 GameNum=41 RoomNum=400001"});
    std::string rounds = R"({"Retcode":1,"Messagee":"","list":{"userList":[],"infoList":[)";
    // The two rounds have the same seats; beyond number and time they differ in IsMissed, so the
    // second row's changed look comes from that flag.
    rounds += "{\"PlayNum\":1,\"Time1\":\"2026-12-20\",\"Time2\":\"20:20:01\",\"IsMissed\":0," + kSeatsLocalThird + "},";
    rounds += "{\"PlayNum\":2,\"Time1\":\"2026-12-20\",\"Time2\":\"20:31:12\",\"IsMissed\":1," + kSeatsLocalThird + "}]}}";
    post(services::GET_RECORD_ROOMGAME_INFO_EVENT, MallNetResultParser::ResponseGetRecordRoomGameInfo(rounds));
    std::vector<engine::Node*> shown = rows(detail()->getListView());
    ASSERT_EQ(shown.size(), 2u);
    // The round rows use the match row's label names for other values: the room label shows Time1
    // and the time label Time2.
    EXPECT_EQ(textOf(shown[0], "Txt_roomnum"), "2026-12-20");
    EXPECT_EQ(textOf(shown[0], "Txt_time"), "20:20:01");
    EXPECT_EQ(textOf(shown[0], "hs_cell_text_othername0"), "我的战绩: ");
    // The dismissed round: only "本局解散", no buttons.
    EXPECT_EQ(textOf(shown[1], "hs_cell_text_othername0"), "本局解散");
    for (const char* label : {"hs_cell_text_otherscore0", "hs_cell_text_othername1", "hs_cell_text_otherscore3"}) {
        EXPECT_EQ(textOf(shown[1], label), "<hidden>") << label;
    }
    EXPECT_FALSE(shown[1]->findDescendantByName("hs_cell_btn_look")->isVisible());
    EXPECT_FALSE(shown[1]->findDescendantByName("hs_cell_btn_share")->isVisible());

    services_.calls.clear();
    ASSERT_TRUE(tapIn(shown[0], "hs_cell_btn_share"));
    // GameNum and RoomNum come from the match whose details were opened, PlayNum from the tapped
    // round.
    EXPECT_EQ(services_.calls, std::vector<std::string>{"GetRecordQERoomOutDateShareInfo UserID=1003 GameNum=41 RoomNum=400001 PlayNum=1"});
    post(services::GET_RECORD_ROOMOUTDATE_SHARE_EVENT,
         MallNetResultParser::ResponseGetRecordRoomOutDateShareInfo(R"({"Retcode":1,"Messagee":"","Content":"01234567"})"));
    // Sharing takes two steps: the button only requests a code, and the answer to that request
    // makes the kit write this file, the first in its outbox.
    const std::string shared = testsupport::readFile(outbox / "share-0001.json");
    EXPECT_NE(shared.find("01234567"), std::string::npos) << shared;
    EXPECT_NE(shared.find("\"type\":\"1\""), std::string::npos) << shared;
    EXPECT_NE(shared.find("wechat-friends"), std::string::npos) << shared;
    post(services::GET_RECORD_ROOMOUTDATE_SHARE_EVENT, nullptr);
    EXPECT_TRUE(log.contains("prompt: 获取分享配置信息失败，请稍后再试"));
    AppData::GetInstance()->setIsWXInstall(false);
    services_.calls.clear();
    ASSERT_TRUE(tapIn(shown[0], "hs_cell_btn_share"));
    // WeChat is checked before anything is sent, so without it the tap gives a prompt and no
    // request.
    EXPECT_TRUE(services_.calls.empty());
    EXPECT_TRUE(log.contains("prompt: 请先安装微信"));

    services_.calls.clear();
    ASSERT_TRUE(tapIn(shown[0], "hs_cell_btn_look"));
    EXPECT_EQ(services_.calls, std::vector<std::string>{"GetRecordQERoomOutDate UserID=1003 GameNum=41 RoomNum=400001 PlayNum=1"});
    post(services::GET_TAVU_RESPONSREPLAY, nullptr);
    EXPECT_TRUE(log.contains("prompt: 消息获取失败，请稍后再试"));
    post(services::GET_TAVU_RESPONSREPLAY, MallNetResultParser::ResponseGetRepInfo(replayFile("added-kong.json")));
    // A frame is stepped before the running scene is checked, which by then has to hold the
    // replay.
    engine::Director::getInstance()->stepFrames(1);
    ASSERT_NE(RepProcessCenter::GetInstance(), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getChildByName(RepProcessCenter::kName),
              RepProcessCenter::GetInstance());
    // Closing the replay comes back to the round list, which still answers.
    ASSERT_TRUE(tap("pBtnClose"));
    // After these frames the lobby scene is running again, with the round list still open in it.
    engine::Director::getInstance()->stepFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "LobbyScene");
    ASSERT_TRUE(tapIn(detail(), "btn_hs_back"));
    EXPECT_EQ(detail(), nullptr);
    platform::setShareKit(std::move(previousKit));
}

TEST_F(HistoryScreensTest, TheKeypadSendsTheCodeAsTypedAndAWrongCodeIsPrompted) {
    testsupport::LogCapture log;
    listAnswer({});
    ASSERT_TRUE(tap("btn_hs_lookotherback"));
    ASSERT_NE(keypad(), nullptr);
    // Gives the keypad time to open before its keys are tapped.
    step(0.3);
    // Confirming an empty code only prompts; the keypad stays open for the taps that follow.
    ASSERT_TRUE(tap("BtnNum_Sure"));
    EXPECT_TRUE(log.contains("prompt: 请输入他人分享的回放码！"));
    ASSERT_TRUE(tap("BtnNum_Del"));  // nothing to delete
    EXPECT_EQ(keypad()->getTypedCode(), "");
    // Eleven digits are typed and the first ten kept, so the final 9 is dropped. The leading zeros
    // remain, because the code is handled as text and not as a number.
    for (const char* digit : {"0", "0", "7", "1", "2", "3", "4", "5", "6", "8", "9"}) ASSERT_TRUE(tap(std::string("BtnNum_") + digit));
    EXPECT_EQ(keypad()->getTypedCode(), "0071234568");  // the eleventh digit changes nothing
    auto* shown = dynamic_cast<engine::ui::Text*>(keypad()->findDescendantByName("TxtNum"));
    EXPECT_EQ(shown->getString(), "0071234568");
    ASSERT_TRUE(tap("BtnNum_Del"));
    EXPECT_EQ(keypad()->getTypedCode(), "007123456");
    services_.calls.clear();
    ASSERT_TRUE(tap("BtnNum_Sure"));
    EXPECT_EQ(services_.calls, std::vector<std::string>{"GetRecordQERoomOutDateByShareCode UserID=1003 ShareCode=007123456"});
    // The wait for a replay by code uses the overlay of the scene, not one of the history's own,
    // so it is recorded here and its removal counted below.
    EXPECT_EQ(services_.sceneOverlays, std::vector<int>{1});
    // Sending the code removes the keypad at once, without a step, unlike the close button.
    EXPECT_EQ(keypad(), nullptr);

    post(services::GET_TAVU_RESPONSREPLAY_OTHER, MallNetResultParser::ResponseGetRepInfo(R"({"Retcode":0,"Messagee":"回放码不存在"})"));
    // Even a refused answer takes the overlay away, so the player is not left waiting behind it.
    EXPECT_EQ(services_.overlayRemovals, 1);
    EXPECT_TRUE(log.contains("prompt: 回放码不存在"));
    post(services::GET_TAVU_RESPONSREPLAY_OTHER, nullptr);
    EXPECT_TRUE(log.contains("prompt: 获取回放信息失败！"));
    // Neither the refusal nor the null answer may open a replay.
    EXPECT_EQ(RepProcessCenter::GetInstance(), nullptr);
    post(services::GET_TAVU_RESPONSREPLAY_OTHER, MallNetResultParser::ResponseGetRepInfo(replayFile("concealed-kongs.json")));
    engine::Director::getInstance()->stepFrames(1);
    EXPECT_NE(RepProcessCenter::GetInstance(), nullptr);
}

TEST_F(HistoryScreensTest, TheKeypadClosesWithItsAnimationAndTheHistoryWithItsFade) {
    ASSERT_TRUE(tap("btn_hs_lookotherback"));
    step(0.3);
    ASSERT_TRUE(tap("BtnClose"));
    // Closing is animated: right after the tap the keypad is still a child of the history, and it
    // is gone only when the time has passed.
    EXPECT_NE(keypad(), nullptr);
    step(0.3);
    EXPECT_EQ(keypad(), nullptr);
    ASSERT_TRUE(tap("btn_hs_back"));
    engine::Scene* lobby = engine::Director::getInstance()->getRunningScene();
    EXPECT_NE(lobby->getChildByName(TAVU_HistoryScoreLayer::kName), nullptr);
    step(0.3);
    // The history is looked up through the lobby, because history_ must not be used once the layer
    // has been removed; keypad() and detail() go through that pointer too.
    EXPECT_EQ(lobby->getChildByName(TAVU_HistoryScoreLayer::kName), nullptr);
}

}  // namespace
}  // namespace replaytest
