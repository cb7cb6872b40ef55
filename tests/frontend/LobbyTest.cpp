// The lobby: the player's panel, the invitation button, the settings with logout, and a shared
// link arriving while a dialog is open.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app/AppData.h"
#include "engine/core/NotificationCenter.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/Button.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/LobbySetLayer.h"
#include "frontend/TAVU_CreateRoomLayer.h"
#include "frontend/TAVU_LobbyLayer.h"
#include "gametable/GameControl.h"
#include "net/protocol/StoredAccount.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"
#include "tests/frontend/FrontendFixture.h"

namespace frontendtest {
namespace {

// Drives the lobby through widget names and reads the outcome back from labels, singletons and
// files. A test first fills the shared AppData user with signedInAs, then calls showLobby, so the
// player's data is in place when the lobby scene is built. Taps and posted notices then change the
// lobby, and the checks look at the scene as well as at AppData, UserDefault or the stored
// account. The Director holds the scenes, so a test that builds a second lobby resets it in
// between.
class Lobby : public FrontendTest {
protected:
    // The user ID is fixed at 100001. The head picture's file name relies on that number, so
    // change both together.
    void signedInAs(const std::string& nickName, uint32_t gameID, int32_t roomCards) {
        GlobalUserData* user = AppData::GetInstance()->getUserData();
        user->dwUserID = 100001;
        user->dwGameID = gameID;
        user->lRoomCard = roomCards;
        // strncpy writes no terminator when the name fills its limit. The zeroed last byte, which
        // the copy cannot reach, ends the string in that case.
        std::memset(user->szNickName, 0, sizeof user->szNickName);
        std::strncpy(user->szNickName, nickName.c_str(), sizeof user->szNickName - 1);
    }
    // The lobby over a scene standing in for the entry screen.
    engine::Scene* showLobby() {
        engine::Scene* entry = runScene(nullptr);
        // Pushing, not replacing, keeps the entry scene beneath the lobby, which is what logout
        // has to return to.
        engine::Director::getInstance()->pushScene(TAVU_LobbyLayer::createScene());
        step(0.1);
        return entry;
    }
};

TEST_F(Lobby, ShowsTheNicknameWithinItsBudgetTheGameIdAndTheRoomCards) {
    struct Case {
        std::string nickName;
        std::string shown;
    };
    // The limit is not a plain count of characters: nine Latin letters fit but six Chinese
    // characters do not, and the cut keeps nine of the first kind and five of the second before
    // the dots.
    const std::vector<Case> cases = {
        {"abcdefghi", "abcdefghi"},
        {"abcdefghijkl", "abcdefghi..."},
        {"一二三四", "一二三四"},
        {"一二三四五六", "一二三四五..."},
    };
    for (const Case& c : cases) {
        signedInAs(c.nickName, 654321, 12);
        showLobby();
        EXPECT_EQ(textOf("TxtName"), c.shown) << c.nickName;
        EXPECT_EQ(textOf("TxtGameID"), "ID:654321");
        EXPECT_EQ(textOf(TAVU_LobbyLayer::kRoomCardLabelName), "12");
        EXPECT_EQ(textOf("TxtFanKa"), "");
        // Drops this pass's scenes, so the next lookups by name cannot meet the old lobby's
        // labels.
        engine::Director::getInstance()->reset();
    }
}

TEST_F(Lobby, ShowsTheStoredHeadPictureAndDropsADamagedOne) {
    signedInAs("alice", 1, 3);
    // The name is the user ID from signedInAs followed by "-96". With another ID the lobby would
    // look for a different file.
    const std::filesystem::path picture = data_ / "100001-96.png";
    testsupport::writeFile(picture, "not a picture");
    showLobby();
    EXPECT_FALSE(std::filesystem::exists(picture)) << "a damaged picture is deleted to be fetched again";
    // The sprite has to exist even without a usable picture; it is just left without an image.
    auto* head = dynamic_cast<engine::Sprite*>(find(TAVU_LobbyLayer::kHeadSpriteName));
    ASSERT_NE(head, nullptr);
    EXPECT_FALSE(head->hasImage());
    engine::Director::getInstance()->reset();

    // Writes a real picture to the path the damaged one was removed from. Its 96 pixels are the
    // width checked at the end.
    ASSERT_TRUE(engine::saveImage(engine::Bitmap(96, 96, 0xFF336699u), picture.string()));
    showLobby();
    head = dynamic_cast<engine::Sprite*>(find(TAVU_LobbyLayer::kHeadSpriteName));
    ASSERT_NE(head, nullptr);
    EXPECT_TRUE(head->hasImage());
    EXPECT_EQ(head->getContentSize().width, 96);
}

TEST_F(Lobby, RefreshesTheRoomCardsWhenAPurchaseAddsSome) {
    signedInAs("alice", 1, 3);
    showLobby();
    // The argument is the new total, not the number bought: with 3 cards before, the label shows 9
    // and not 12. There is no step in between, so the label must change within the call.
    AppData::GetInstance()->onChargSucceed(9);
    EXPECT_EQ(textOf(TAVU_LobbyLayer::kRoomCardLabelName), "9");
}

TEST_F(Lobby, TheInvitationButtonFollowsTheBindMode) {
    signedInAs("alice", 1, 3);
    showLobby();
    EXPECT_TRUE(asked(web_, "SendRequestGetBindMode"));
    EXPECT_EQ(find("BtnAwardCard"), nullptr);
    // Builds the answer of a successful request, with the flag under "Content".
    auto mode = [](bool content) {
        auto result = ResultDictionary::make();
        result->setBool("Content", content);
        return result;
    };
    auto* notices = engine::NotificationCenter::getInstance();
    // The temporary returned by mode(true) lives until the end of this statement, so the raw
    // pointer stays valid while the listeners run.
    notices->postNotification(services::REQUEST_GET_BIND_MODE, mode(true).get());
    EXPECT_NE(find("BtnAwardCard"), nullptr);
    // Without a dictionary the notice stands for a failed request. The button is already there
    // from the answer before, so this shows that it is kept.
    notices->postNotification(services::REQUEST_GET_BIND_MODE);
    EXPECT_NE(find("BtnAwardCard"), nullptr) << "a failed request leaves it as it was";
    // A dictionary that lacks "Content" is an answer and counts as false, so here the button goes
    // away, unlike after the notice with no dictionary.
    notices->postNotification(services::REQUEST_GET_BIND_MODE, ResultDictionary::make().get());
    EXPECT_EQ(find("BtnAwardCard"), nullptr);
}

TEST_F(Lobby, LogoutForgetsTheAccountAndReturnsToTheEntry) {
    protocol::storeWeChatAccount({100001, "pw"});
    // Set to true beforehand, so that finding false at the end proves logout cleared it.
    AppData::GetInstance()->setOpenRedPacket(true);
    signedInAs("alice", 1, 3);
    engine::Scene* entry = showLobby();
    ASSERT_TRUE(tap("BtnSetting"));
    step(0.5);
    ASSERT_TRUE(tap("QuitButton"));
    step(0.5);
    EXPECT_EQ(find(LobbySetLayer::kName), nullptr);
    EXPECT_EQ(prompts(), std::vector<std::string>{"确认退出后重新登录吗？"});
    EXPECT_TRUE(protocol::storedWeChatAccount().usable()) << "nothing happens before the confirmation";
    ASSERT_TRUE(tap("comformButton"));
    step(0.1);
    EXPECT_EQ(protocol::storedWeChatAccount().userID, 0u);
    EXPECT_EQ(protocol::storedWeChatAccount().password, "");
    EXPECT_FALSE(AppData::GetInstance()->getOpenRedPacket());
    // Compares the scene pointer itself: the scene that was under the lobby must come back, not a
    // new one like it.
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), entry);
}

TEST_F(Lobby, TheSettingsSwitchMusicAndEffectsAndRememberThem) {
    signedInAs("alice", 1, 3);
    showLobby();
    ASSERT_TRUE(tap("BtnSetting"));
    step(0.5);
    // The pointer is kept across the taps, because the same button swaps its image between open
    // and close.
    auto* music = dynamic_cast<engine::ui::Button*>(find("MusicBtn"));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->getNormalImage().name, "QELA_Setting/qela_setting_btn_open.png");

    ASSERT_TRUE(tap("MusicBtn"));
    // The flag says that music is closed, so true means off and the first tap turns it on.
    EXPECT_TRUE(AppData::GetInstance()->getCloseGameMusic());
    // The fallback passed here is the opposite of the expected value, so the check passes just
    // when the setting was really stored. The later check for false uses true as its fallback for
    // the same reason.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(LobbySetLayer::kMusicSetting, false));
    EXPECT_EQ(music->getNormalImage().name, "QELA_Setting/qela_setting_btn_close.png");
    EXPECT_FALSE(audio_->callsNamed("pauseBackgroundMusic").empty());

    ASSERT_TRUE(tap("MusicBtn"));
    EXPECT_FALSE(AppData::GetInstance()->getCloseGameMusic());
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(LobbySetLayer::kMusicSetting, true));

    ASSERT_TRUE(tap("EffectBtn"));
    EXPECT_TRUE(AppData::GetInstance()->getCloseGameEffect());
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(LobbySetLayer::kEffectSetting, false));
    // AppData is a singleton that outlives this test, so the flag is put back by hand.
    AppData::GetInstance()->setCloseGameEffect(false);
}

TEST_F(Lobby, ALinkArrivingWhileTheCreateDialogIsOpenClosesItAndJoinsTheRoom) {
    addRoomServer(3, 0);
    signedInAs("alice", 1, 3);
    showLobby();
    ASSERT_TRUE(tap("BtnCreateRoom"));
    step(0.5);
    ASSERT_NE(find(TAVU_CreateRoomLayer::kName), nullptr);

    AppData::GetInstance()->SetURLScheme("234567");
    // No step runs after the link is set: the dialog must close and the loading overlay must
    // appear within SetURLScheme itself.
    EXPECT_EQ(find(TAVU_CreateRoomLayer::kName), nullptr);
    auto* overlay = dynamic_cast<LoadingAnimationLayer*>(find(LoadingAnimationLayer::kName));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetCurLoadingType(), LOADING_REQUEST_ROOM);
    EXPECT_EQ(overlay->getRoomID(), 234567u);
    EXPECT_EQ(GameControl::GetInstance()->GetGameEnterMode(), QELA_ENTER_JOIN);
    // The link is used up on joining, so it is not there to be followed a second time.
    EXPECT_EQ(AppData::GetInstance()->GetURLScheme(), "");
}

}  // namespace
}  // namespace frontendtest
