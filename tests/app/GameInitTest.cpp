/*
 * Runs the client's start-up routine against recording doubles and checks what it leaves in the
 * session, the tables, the configuration and the audio engine. The fixture points the engine at
 * the packaged resources and connects both doubles to the session before a test calls init(). The
 * doubles write to one list, so the order of calls across the web service and the game control can
 * be compared. Stored settings are written before init(), because init() is what carries them into
 * the session.
 */
#include "app/GameInit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppData.h"
#include "app/DataTable.h"
#include "app/GameCfg.h"
#include "app/TableRows.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "tests/app/AppFixtures.h"

namespace {

// calls_ is declared ahead of the two recorders that hold its address, so it is built before them
// and destroyed after them.
class GameInitTest : public apptest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        usePackagedResources();
        session()->setGameControlHooks(&control_);
        session()->setWebServiceRequests(&web_);
        // The version test depends on this value: its "2.0.1" row is the one that expects no
        // registration.
        session()->setAppVersion("2.0.1");
    }
    static AppData* session() { return AppData::GetInstance(); }

    std::vector<std::string> calls_;
    apptest::RecordingGameControl control_{&calls_};
    apptest::RecordingWebService web_{&calls_};
};

TEST_F(GameInitTest, FirstLaunchLoadsEverythingAndRestoresDefaults) {
    EXPECT_TRUE(GameInit::GetInstance()->init());

    EXPECT_NE(DataTable<ErrorCode>::GetInstance()->FindEntry(8), nullptr);
    EXPECT_EQ(DataTable<ChatMessage>::GetInstance()->GetCount(), 10u);
    EXPECT_EQ(DataTable<UserHandCardPos>::GetInstance()->GetCount(), 4u);
    EXPECT_FALSE(GameCfg::GetInstance()->getServer().empty());
    EXPECT_EQ(audio_->callsNamed("preloadBackgroundMusic").size(), 2u);

    // The whole list is compared, so an extra call or a changed order fails too: the callbacks
    // must be set up before the registration is sent. The 1 and the 3 are the types used when no
    // preference has been stored.
    EXPECT_EQ(calls_, (std::vector<std::string>{"web.createCallBacks", "web.sendMobileFirstReg",
                                                "control.setGameDeskResType 1", "control.setResType 3"}));
    EXPECT_TRUE(session()->getFirstSendMobileReg());
    EXPECT_FALSE(session()->getCloseGameMusic());
    EXPECT_FALSE(session()->getCloseGameEffect());
    EXPECT_EQ(session()->getSountEffectType(), 1);
}

TEST_F(GameInitTest, FirstRegistrationForANewVersionOnly) {
    struct Case {
        const char* stored;  // null: never stored
        bool first;
    };
    const std::vector<Case> cases = {{nullptr, true}, {"", true}, {"1.9.9", true}, {"2.0.1", false}};
    for (const auto& c : cases) {
        auto* settings = engine::UserDefault::getInstance();
        if (c.stored) {
            settings->setStringForKey("versionName", c.stored);
        } else {
            // Removing the key tests an absent value, which is a different case from the empty
            // string in the next row.
            settings->deleteValueForKey("versionName");
        }
        // The rows share one fixture. Without this, the registration recorded for "1.9.9" would
        // still be found when "2.0.1" is checked.
        calls_.clear();
        GameInit::GetInstance()->init();
        EXPECT_EQ(session()->getFirstSendMobileReg(), c.first) << (c.stored ? c.stored : "(none)");
        const bool registered = std::find(calls_.begin(), calls_.end(), "web.sendMobileFirstReg") != calls_.end();
        EXPECT_EQ(registered, c.first) << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(GameInitTest, StoredPreferencesAreRestored) {
    auto* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey("isCloseGameMusic", true);
    settings->setBoolForKey("isCloseGameEffect", true);
    settings->setIntegerForKey("SountEffectType", 2);
    settings->setIntegerForKey("GameDeskColorType", 2);
    settings->setIntegerForKey("GameCardColorType", 1);
    GameInit::GetInstance()->init();
    EXPECT_TRUE(session()->getCloseGameMusic());
    EXPECT_TRUE(session()->getCloseGameEffect());
    EXPECT_EQ(session()->getSountEffectType(), 2);
    EXPECT_NE(std::find(calls_.begin(), calls_.end(), "control.setGameDeskResType 2"), calls_.end());
    EXPECT_NE(std::find(calls_.begin(), calls_.end(), "control.setResType 1"), calls_.end());
    // The session outlives the test, so the values go back to those the first-launch test expects.
    session()->setCloseGameMusic(false);
    session()->setCloseGameEffect(false);
    session()->setSountEffectType(1);
}

TEST_F(GameInitTest, WithoutPackagedResourcesEverythingStaysEmptyAndInitStillSucceeds) {
    testsupport::TempDir empty;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(empty.str());
    // Null hooks stand for a client with nothing connected; init() must still return true, and the
    // log line checked below shows that the registration step was reached.
    session()->setGameControlHooks(nullptr);
    session()->setWebServiceRequests(nullptr);
    testsupport::LogCapture log;
    EXPECT_TRUE(GameInit::GetInstance()->init());
    EXPECT_EQ(DataTable<ErrorCode>::GetInstance()->GetCount(), 0u);
    EXPECT_EQ(DataTable<SoundEffectCommon>::GetInstance()->GetCount(), 0u);
    EXPECT_EQ(GameCfg::GetInstance()->getUrl(), "");
    EXPECT_TRUE(log.contains("table/ErrorCode_c.tbl"));
    EXPECT_TRUE(log.contains("KRXMLManager::res/GameCfg/GameCfg.xml file data is empty!"));
    EXPECT_TRUE(log.contains("AppData::sendMobileFirstReg: no web service connected"));
    EXPECT_TRUE(audio_->calls().empty());
}

}  // namespace
