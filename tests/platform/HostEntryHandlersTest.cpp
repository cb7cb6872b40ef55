// What the client does with the host's entry points: switches only for "1", null texts left
// alone, the deep link, purchases, the missing-WeChat prompt, the share prompt and the web
// view's back key.
#include <gtest/gtest.h>

#include "app/AndroidSysFun.h"
#include "app/AppData.h"
#include "app/HostEntryHandlers.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "tests/engine/DirectorFixture.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::HostText;

// Calls the host's entry points directly on a plain HostEntryHandlers and reads the outcome back
// from AppData, from the captured log or from the director's scene stack. The tests of stored
// state first write the values their checks start from, since AppData is reached through one
// shared instance. The prompt and back key tests also step the director, because what they check
// depends on time or frames passing.
class HostEntryHandlersTest : public enginetest::DirectorTest {
protected:
    HostEntryHandlers entries_;
};

TEST_F(HostEntryHandlersTest, OnlyTheTextOneSwitchesOn) {
    using Setter = void (HostEntryHandlers::*)(const HostText&);
    using Getter = bool (AppData::*)() const;
    // Pairs each setter with the getter that must follow it. The getter has to go on, off and on
    // again, so a setter that wrote another flag would fail.
    struct Switch {
        Setter set;
        Getter get;
    };
    const Switch switches[] = {
        {&HostEntryHandlers::SetConfigInfo, &AppData::getIsWXInstall},
        {&HostEntryHandlers::SetDingTalkInstall, &AppData::getIsDTInstall},
        {&HostEntryHandlers::SetDingTalkSupport, &AppData::getIsDTSupport},
        {&HostEntryHandlers::SetZFBaoInstall, &AppData::getIsZFBInstall},
        {&HostEntryHandlers::SetZFBaoSupport, &AppData::getIsZFBSupport},
    };
    // The order matters: "0" and " 1" each follow a "1", so they must turn off a switch that is
    // on, while "true" and null come when it is already off and must not turn it on.
    const std::pair<HostText, bool> texts[] = {
        {std::string("1"), true}, {std::string("0"), false}, {std::string("true"), false},
        {std::string("1"), true}, {std::string(" 1"), false}, {std::nullopt, false},
    };
    AppData* data = AppData::GetInstance();
    for (const Switch& s : switches) {
        for (const auto& [text, on] : texts) {
            // A new capture for each text, because "1" comes twice and the log line of the first
            // would otherwise satisfy the check for the second.
            testsupport::LogCapture log;
            (entries_.*s.set)(text);
            EXPECT_EQ((data->*s.get)(), on) << text.value_or("(null)");
            EXPECT_TRUE(log.contains("info=" + text.value_or("(null)")));
        }
    }
}

TEST_F(HostEntryHandlersTest, NullDeviceTextsLeaveTheStoredOnes) {
    AppData* data = AppData::GetInstance();
    entries_.setAndroidSysParameters(std::string("2.1"), std::string("Android 13"), std::string("Pixel"),
                                     std::string("10.0.0.7"));
    // Only the version is given here. It must replace "2.1", while the three nulls keep what the
    // first call stored.
    entries_.setAndroidSysParameters(std::string("2.2"), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_EQ(data->getAppVersion(), "2.2");
    EXPECT_EQ(data->getSystemVersion(), "Android 13");
    EXPECT_EQ(data->getPhoneName(), "Pixel");
    EXPECT_EQ(data->getPhoneIP(), "10.0.0.7");
}

TEST_F(HostEntryHandlersTest, DeepLinkIsLoggedAndKept) {
    testsupport::LogCapture log;
    entries_.SetMwSDKParame(std::string("654321"));
    EXPECT_TRUE(log.contains("MwSDKParame=654321"));
    EXPECT_EQ(AppData::GetInstance()->GetURLScheme(), "654321");
    // A null link still leaves its line in the log, but must not wipe the scheme stored before it.
    entries_.SetMwSDKParame(std::nullopt);
    EXPECT_TRUE(log.contains("MwSDKParame=(null)"));
    EXPECT_EQ(AppData::GetInstance()->GetURLScheme(), "654321");
    // Clears the scheme so that no later test starts with this deep link pending.
    AppData::GetInstance()->ClearUrlScheme();
}

TEST_F(HostEntryHandlersTest, APurchaseAddsTheAnnouncedCardsOnceForEitherEntry) {
    AppData* data = AppData::GetInstance();
    for (void (HostEntryHandlers::*entry)() : {&HostEntryHandlers::AddGold, &HostEntryHandlers::AddWechatGold}) {
        data->getUserData()->lRoomCard = 3;
        // Announced anew on each pass, because an entry uses the amount up: 3 + 5 = 8 for either
        // of them.
        data->SetChargeAddRoomCard(5);
        (entries_.*entry)();
        EXPECT_EQ(data->getUserData()->lRoomCard, 8);
    }
    // A device may report one payment through both entries.
    data->SetChargeAddRoomCard(5);
    // Starts from the 8 cards left by the loop. The first entry adds the 5 and the second finds
    // nothing more to add, so the result is 13 and not 18.
    entries_.AddWechatGold();
    entries_.AddGold();
    EXPECT_EQ(data->getUserData()->lRoomCard, 13);
}

TEST_F(HostEntryHandlersTest, MissingWeChatAndCompletedSharesArePrompted) {
    testsupport::LogCapture log;
    entries_.InstallWechat();
    EXPECT_TRUE(log.contains("prompt: 请您先安装微信！"));

    // Its listener is made on first use, after the fixture's reset of the director; no test of
    // this executable that runs before uses it.
    AndroidSysFun::GetInstance();
    director()->getEventDispatcher()->dispatchCustomEvent(AndroidSysFun::kShareSucceedEvent, nullptr);
    // The prompt is delayed: still absent after 0.45 s, present once 0.55 s have passed, and then
    // exactly once.
    director()->step(0.45);
    EXPECT_FALSE(log.contains("prompt: 分享成功!"));
    director()->step(0.1);
    EXPECT_EQ(log.count("prompt: 分享成功!"), 1u);
}

TEST_F(HostEntryHandlersTest, WebViewBackPopsAPushedPageButNeverTheLastScene) {
    director()->runWithScene(engine::Scene::create());
    director()->stepFrames(1);
    entries_.WebViewKeyBack();
    director()->stepFrames(1);
    EXPECT_FALSE(director()->isEnded());
    EXPECT_EQ(director()->getSceneStackDepth(), 1u);

    // With a second scene on the stack the same key does pop, taking the depth from 2 back to 1.
    director()->pushScene(engine::Scene::create());
    director()->stepFrames(1);
    entries_.WebViewKeyBack();
    director()->stepFrames(1);
    EXPECT_EQ(director()->getSceneStackDepth(), 1u);
}

}  // namespace
