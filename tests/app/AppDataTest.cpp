/*
 * Tests AppData through its public methods: start values, room-card bookkeeping, the URL scheme
 * text and the web-service requests. Each test gets a fresh AppData with user id 1234 and a fixed
 * password. The lobby, game control, web service and overlay are replaced by recorders that append
 * to one shared list, calls_, so a test can compare the order of calls as well as the calls
 * themselves, and an unexpected extra one shows up.
 */
#include "app/AppData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/scene/Director.h"
#include "engine/system/UserDefault.h"
#include "tests/app/AppFixtures.h"

namespace {

using Params = std::vector<std::pair<std::string, std::string>>;

class AppDataTest : public apptest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        session_ = engine::RefPtr<AppData>::adopt(new AppData());
        session_->Ini();
        user()->dwUserID = 1234;
        // These are 32 characters and a terminator, so szPassword must hold at least 33 bytes.
        std::strcpy(user()->szPassword, "0123456789abcdef0123456789abcdef");
    }
    void TearDown() override {
        // AppData is released before the base class takes the engine down, the reverse of SetUp.
        session_.reset();
        EngineFixture::TearDown();
    }
    GlobalUserData* user() { return session_->getUserData(); }

    engine::RefPtr<AppData> session_;
    std::vector<std::string> calls_;
};

TEST_F(AppDataTest, StartsWithTheDocumentedValues) {
    EXPECT_EQ(session_->getLogonKind(), 1);
    EXPECT_EQ(session_->getSountEffectType(), 1);
    EXPECT_EQ(session_->getCurMusicID(), 9999);
    EXPECT_FALSE(session_->getCloseGameMusic());
    EXPECT_FALSE(session_->getCloseGameEffect());
    EXPECT_TRUE(session_->getIsDTSupport());
    EXPECT_TRUE(session_->getIsZFBSupport());
    EXPECT_FALSE(session_->getIsDTInstall());
    EXPECT_FALSE(session_->getShowDTandZFB());
    EXPECT_FALSE(session_->getUseYWSDK());
    EXPECT_FALSE(session_->getOpenRedPacket());
    EXPECT_FALSE(session_->getIsShowRecharge());
    EXPECT_TRUE(session_->getFirstSendMobileReg());
    EXPECT_TRUE(session_->getNotSendMobileReg());
    EXPECT_TRUE(session_->isRunning());
    ASSERT_NE(session_->getUserData(), nullptr);
}

TEST_F(AppDataTest, RoomCardsGoToTheRecordAndThePerUserSetting) {
    session_->setRoomCard(17);
    EXPECT_EQ(user()->lRoomCard, 17);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("lRoomCardNum1234", -1), 17);
    // The key without the user id still returns the default -1, which shows that the count was
    // saved under the key of user 1234 alone.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("lRoomCardNum", -1), -1);
}

// A positive count replaces the stored one rather than adding to it: from 5, a charge of 12 leaves
// 12, not 17. Zero and negative counts leave 5 and tell nobody.
TEST_F(AppDataTest, ChargeSucceededRefreshesTheLobbyOnlyWhenShownAndOnlyForCards) {
    struct Case {
        int32_t cards;
        bool lobby;
        int32_t roomCardsAfter;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {0, true, 5, {}},
        {-3, true, 5, {}},
        {12, false, 12, {}},
        {12, true, 12, {"lobby.refreshUserInfo"}},
    };
    for (const auto& c : cases) {
        // Each case starts without the lobby of the case before and with 5 cards, so that neither
        // can leak into the next result.
        engine::Director::getInstance()->reset();
        calls_.clear();
        user()->lRoomCard = 5;
        if (c.lobby) showLobby(&calls_);
        session_->onChargSucceed(c.cards);
        EXPECT_EQ(user()->lRoomCard, c.roomCardsAfter) << c.cards;
        EXPECT_EQ(calls_, c.calls) << c.cards << (c.lobby ? " with lobby" : "");
    }
}

TEST_F(AppDataTest, ALayerWithAnotherNameIsNotTheLobby) {
    // This layer records like the lobby but carries another name, so the silence shows that the
    // lobby is found by its name.
    showLobby(&calls_, "SomethingElse");
    session_->onRefreshUserGold();
    EXPECT_TRUE(calls_.empty());
    engine::Director::getInstance()->reset();
    showLobby(&calls_);
    session_->onRefreshUserGold();
    EXPECT_EQ(calls_, std::vector<std::string>{"lobby.refreshUserInfo"});
}

// Unlike onChargSucceed, this adds: 5 plus the announced 10 makes 15.
TEST_F(AppDataTest, AddChargeRoomCardAddsTheAnnouncedCardsAndTellsTheLobbyOnce) {
    showLobby(&calls_);
    user()->lRoomCard = 5;
    session_->SetChargeAddRoomCard(10);
    session_->addChargeRoomCard();
    EXPECT_EQ(user()->lRoomCard, 15);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("lRoomCardNum1234", -1), 15);
    // The announced count is used up by the first call, so the second leaves 15 and adds no lobby
    // call to the list checked at the end.
    session_->addChargeRoomCard();
    EXPECT_EQ(user()->lRoomCard, 15) << "the same purchase reported again";
    EXPECT_EQ(calls_, (std::vector<std::string>{"lobby.refreshUserInfo", "lobby.onRoomCardsBought 10"}));
}

TEST_F(AppDataTest, UrlSchemeIsKeptOnlyWhenLinksCanBeFollowed) {
    apptest::RecordingGameControl control(&calls_);
    session_->setGameControlHooks(&control);
    showLobby(&calls_);

    // With the control not ready the text is dropped: the control hears of it, the lobby does not.
    control.ready = 0;
    session_->SetURLScheme("123456");
    EXPECT_EQ(session_->GetURLScheme(), "");
    EXPECT_EQ(calls_, std::vector<std::string>{"control.OnGetUrlScheme"});

    calls_.clear();
    // Ready now: the text is kept, the control's ready flag is set back to 0, and only then is the
    // lobby told.
    control.ready = 1;
    session_->SetURLScheme("123456");
    EXPECT_EQ(session_->GetURLScheme(), "123456");
    EXPECT_EQ(calls_, (std::vector<std::string>{"control.setReadyForMWSDK 0", "lobby.OnGetURLScheme"}));

    calls_.clear();
    // Ready is set to 1 again, so the silence can only be due to the repeated text.
    control.ready = 1;
    session_->SetURLScheme("123456");  // the same text again: nothing
    EXPECT_TRUE(calls_.empty());

    session_->SetURLScheme("");  // clearing keeps the ready flag and tells nobody
    EXPECT_EQ(session_->GetURLScheme(), "");
    EXPECT_TRUE(calls_.empty());

    session_->SetURLScheme("654321");
    session_->ClearUrlScheme();
    EXPECT_EQ(session_->GetURLScheme(), "");
}

// With no hooks set there is nobody to ask for readiness, and the text is kept rather than
// dropped.
TEST_F(AppDataTest, UrlSchemeBeforeAnyGameControllerIsKept) {
    session_->SetURLScheme("778899");
    EXPECT_EQ(session_->GetURLScheme(), "778899");
}

struct RequestCase {
    std::function<bool(AppData&)> send;
    std::string operation;
    std::string method;
    Params params;
};

// The operation names are the keys WebServiceCallBack::handlerFor looks up, so a name changed on
// one side only would end in an empty handler.
TEST_F(AppDataTest, WebServiceRequestsCarryTheirMethodAndParameters) {
    session_->setAppVersion("1.2.0");
    session_->setPhoneName("Pixel");
    session_->setSystemVersion("13");
    session_->setPhoneIdentifier("dev-1");
    const std::string pwd = user()->szPassword;
    // Some rows share a method and differ only in parameters: both registrations use AddMobileReg,
    // the first with user id 0 and IsReg 1, the other with 1234 and 0. The share code A&<b is
    // expected unescaped at this stage.
    const std::vector<RequestCase> cases = {
        {[](AppData& a) { return a.sendMobileFirstReg(); }, "sendMobileFirstReg", "AddMobileReg",
         {{"userid", "0"}, {"kindid", "130"}, {"kindversion", "1.2.0"}, {"phone", "Pixel"}, {"placeid", "1"},
          {"phoneversion", "13"}, {"machine", "dev-1"}, {"isIOS", "0"}, {"IsReg", "1"}}},
        {[](AppData& a) { return a.sendMobileReg(); }, "sendMobileReg", "AddMobileReg",
         {{"userid", "1234"}, {"kindid", "130"}, {"kindversion", "1.2.0"}, {"phone", "Pixel"}, {"placeid", "1"},
          {"phoneversion", "13"}, {"machine", "dev-1"}, {"isIOS", "0"}, {"IsReg", "0"}}},
        {[](AppData& a) { return a.GetLoginAnnouncement(); }, "GetLoginAnnouncement", "new_GetLoginNotice",
         {{"typeid", "0"}, {"kindid", "130"}}},
        {[](AppData& a) { return a.SendBuyRoomCardInfo(); }, "SendBuyRoomCardInfo", "new_GetLinkInfo2", {}},
        {[](AppData& a) { return a.SendRequestPrice(); }, "SendRequestPrice", "new_RequestProducts",
         {{"typeid", "1301"}, {"release", "2"}}},
        {[](AppData& a) { return a.SendWeChatPayRequest("12", "10", "1301"); }, "SendWeChatPayRequest", "Weinxinpay",
         {{"price", "12"}, {"cardnum", "10"}, {"userid", "1234"}, {"kindid", "1301"}}},
        {[](AppData& a) { return a.SendRequestGetRecordRoomGameList(); }, "SendRequestGetRecordRoomGameList",
         "GetRecordQERoomGameList", {{"UserID", "1234"}, {"PWD", pwd}}},
        {[](AppData& a) { return a.SendRequestGetRecordRoomGameInfo("G7", "123456"); },
         "SendRequestGetRecordRoomGameInfo", "GetRecordQERoomGameInfo",
         {{"UserID", "1234"}, {"PWD", pwd}, {"GameNum", "G7"}, {"RoomNum", "123456"}}},
        {[](AppData& a) { return a.SendRequestWeChatShareInfo(); }, "SendRequestWeChatShareInfo", "GetShareInfo",
         {{"kindid", "130"}}},
        {[](AppData& a) { return a.SendRequestWeChatShareInfoNotLogin(); }, "SendRequestWeChatShareInfoNotLogin",
         "GetShareInfo", {{"kindid", "1301"}}},
        {[](AppData& a) { return a.SendRequestGetRecordRoomOutDateShareInfo("G7", "123456", "3"); },
         "SendRequestGetRecordRoomOutDateShareInfo", "GetRecordQERoomOutDateShareInfo",
         {{"UserID", "1234"}, {"PWD", pwd}, {"GameNum", "G7"}, {"RoomNum", "123456"}, {"PlayNum", "3"}}},
        {[](AppData& a) { return a.RequestRepInfo("G7", "123456", "3"); }, "RequestRepInfo", "GetRecordQERoomOutDate",
         {{"UserID", "1234"}, {"PWD", pwd}, {"GameNum", "G7"}, {"RoomNum", "123456"}, {"PlayNum", "3"}}},
        {[](AppData& a) { return a.SendRequestGetRecordQERoomOutDateByShareCode("A&<b"); },
         "SendRequestGetRecordQERoomOutDateByShareCode", "GetRecordQERoomOutDateByShareCode",
         {{"UserID", "1234"}, {"PWD", pwd}, {"ShareCode", "A&<b"}}},
        {[](AppData& a) { return a.SendRequestUserLoginWithWX("wx-code"); }, "SendRequestUserLoginWithWX",
         "UserLoginWithWX", {{"kindid", "130"}, {"siteid", "0"}, {"Code", "wx-code"}}},
        {[](AppData& a) { return a.SendRequestGetBindMode(); }, "SendRequestGetBindMode", "GetBindMode", {}},
        {[](AppData& a) { return a.SendRequestGetBindShare(); }, "SendRequestGetBindShare", "GetBindShare",
         {{"userid", "1234"}}},
        {[](AppData& a) { return a.SendRequestGetBindProgress(); }, "SendRequestGetBindProgress", "GetBindProgress",
         {{"userid", "1234"}, {"pwd", pwd}}},
        {[](AppData& a) { return a.SendRequestGetBindReward1("INV9"); }, "SendRequestGetBindReward1", "GetBindReward1",
         {{"userid", "1234"}, {"pwd", pwd}, {"codeid", "INV9"}}},
        {[](AppData& a) { return a.SendRequestGetBindReward2(); }, "SendRequestGetBindReward2", "GetBindReward2",
         {{"userid", "1234"}, {"pwd", pwd}}},
    };
    apptest::RecordingWebService web(&calls_);
    session_->setWebServiceRequests(&web);
    for (const auto& c : cases) {
        web.requests.clear();
        EXPECT_TRUE(c.send(*session_)) << c.operation;
        // Asserted rather than expected, since the lines below read the first entry and must not
        // run on an empty list.
        ASSERT_EQ(web.requests.size(), 1u) << c.operation;
        EXPECT_EQ(web.requests[0].operation, c.operation);
        EXPECT_EQ(web.requests[0].method, c.method) << c.operation;
        // Params is a vector, so the order of the parameters counts as well as their values.
        EXPECT_EQ(web.requests[0].params, c.params) << c.operation;
    }

    // Without a web service each request says so in the log, without the password, and fails.
    session_->setWebServiceRequests(nullptr);
    for (const auto& c : cases) {
        // A new capture for each row, so that one request's message cannot satisfy the check of
        // another.
        testsupport::LogCapture log;
        EXPECT_FALSE(c.send(*session_)) << c.operation;
        EXPECT_TRUE(log.contains("AppData::" + c.operation + ": no web service connected")) << c.operation;
        // Several rows carry the password as a parameter, so this catches a log line that prints
        // the parameters of a failed request.
        EXPECT_FALSE(log.contains(pwd)) << c.operation;
    }
}

TEST_F(AppDataTest, FirstRegistrationOnlyWhileItsFlagIsSet) {
    apptest::RecordingWebService web(&calls_);
    session_->setWebServiceRequests(&web);
    // A web service is connected here, so the refusal comes from the flag and not from a missing
    // connection.
    session_->setFirstSendMobileReg(false);
    EXPECT_FALSE(session_->sendMobileFirstReg());
    EXPECT_TRUE(web.requests.empty());
    session_->setFirstSendMobileReg(true);
    EXPECT_TRUE(session_->sendMobileFirstReg());
    EXPECT_EQ(web.requests.size(), 1u);
}

// Writes into the same list as the web-service recorder, which makes the order of overlay and
// request visible.
class RecordingOverlay : public LoadingOverlayHooks {
public:
    explicit RecordingOverlay(std::vector<std::string>* calls) : calls_(calls) {}
    void showLoadingOverlay(int type) override { calls_->push_back("overlay " + std::to_string(type)); }

private:
    std::vector<std::string>* calls_;
};

// The overlay has to be up before the request leaves, since WebServiceCallBack::WechatPayCallback
// takes it down when the answer arrives; in the reverse order a quick answer could try to remove
// it before it was shown.
TEST_F(AppDataTest, WeChatPaymentShowsTheLoadingOverlayFirst) {
    apptest::RecordingWebService web(&calls_);
    RecordingOverlay overlay(&calls_);
    session_->setWebServiceRequests(&web);
    session_->setLoadingOverlayHooks(&overlay);
    session_->SendWeChatPayRequest("30", "30", "1301");
    EXPECT_EQ(calls_, (std::vector<std::string>{"overlay 1", "web.SendWeChatPayRequest"}));
}

}  // namespace
