// Voice messages at the table against a kit that records what it is asked and is told by the test
// what to notify: login and the control, sending a recording, the queue of the others' clips with
// the horn and the sound turned down, and the hold-to-talk control's timings.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "app/GlobalUserData.h"
#include "app/Prompts.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "engine/media/audio/SimpleAudioEngine.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "app/AppDelegate.h"
#include "platform/VoiceKit.h"
#include "tests/support/TestSupport.h"
#include "voice/TableVoice.h"
#include "voice/YunVa_ControlLayer.h"

namespace {

// Writes each request as a short text into the fixture's list, so a test can compare whole
// sequences. It plays and records nothing and reports nothing by itself: the test sets the flags
// and sends the notifications through tell. The list is held by reference and must outlive the
// kit.
class RecordingVoiceKit : public platform::VoiceKit {
public:
    explicit RecordingVoiceKit(std::vector<std::string>& calls) : calls_(calls) {}
    void cpLogin(const std::string& nickname, const std::string& uid) override { calls_.push_back("login " + nickname + " " + uid); }
    void cpLogout() override { calls_.push_back("logout"); }
    // Kept apart from the call list, so the login test can count a single call and still check the
    // account.
    void setAccount(const platform::VoiceAccount& account) override { this->account = account; }
    void setRecord(int seconds, bool) override { calls_.push_back("set record " + std::to_string(seconds)); }
    void startRecord(const std::string&) override { calls_.push_back("start"); }
    // A plain stop clears the cancel flag and cancelRecord sets it; the code under test can tell
    // the two endings apart through isCancelled.
    void stopRecord() override {
        calls_.push_back("stop");
        cancelled = false;
    }
    void cancelRecord() override {
        calls_.push_back("cancel");
        cancelled = true;
    }
    bool isCancelled() const override { return cancelled; }
    void upLoadFile(const std::string& path) override { calls_.push_back("upload " + path); }
    // Logs the url when there is one and the local path otherwise, followed by the last argument,
    // which the tests expect to be the chair. The playing flag then stays set until stopPlay or
    // the test clears it.
    void playRecord(const std::string& url, const std::string& path, const std::string& ext) override {
        calls_.push_back("play " + (url.empty() ? path : url) + " " + ext);
        playing = true;
    }
    void stopPlay() override {
        // A stop with nothing playing leaves no entry, so the exact call lists in the tests are
        // not disturbed by it.
        if (playing) calls_.push_back("stop play");
        playing = false;
    }
    bool isPlaying() const override { return playing; }
    // Tells every listener, as dispatchMsg would.
    template <typename F>
    void tell(F notification) {
        // Looping over a local list keeps the iteration steady if a notification changes the
        // registered listeners.
        const auto told = listeners();
        for (platform::VoiceListener* listener : told) notification(*listener);
    }

    platform::VoiceAccount account;
    bool cancelled = false;
    bool playing = false;

private:
    std::vector<std::string>& calls_;
};

// Keeps the prompt texts so that a test can check what the player was told and how often.
class RecordingPrompts : public PromptPresenter {
public:
    void showPrompt(const std::string& text) override { shown.push_back(text); }
    std::vector<std::string> shown;
};

// Puts a TableVoice into a running scene with recorders on its sides: calls_ has the requests to
// the kit, seats_ the horn changes, sent_ the clips passed on to the table, prompts_ the messages
// shown, and audio_ the volume changes. Tests drive it by sending notifications and stepping the
// director.
class TableVoiceTest : public ::testing::Test {
protected:
    // The engine and app objects are shared by the tests of this process, so they are reset before
    // use. The search paths come before the sprite frames, because the plist is looked up by its
    // bare name.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        auto* files = engine::FileUtils::getInstance();
        files->reset();
        files->setDefaultResourceRootPath(testsupport::packagedResourceDir().string());
        files->setSearchPaths(AppDelegate::searchPaths());
        files->setWritablePath(data_.str() + "/");
        engine::installPresentation();
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("table_dialogs.plist");
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // Taken before the move below, after which the audio engine owns the backend; the pointer
        // is for use until TearDown replaces that backend.
        audio_ = backend.get();
        engine::SimpleAudioEngine::setBackend(std::move(backend));
        AudioEngineManager::GetInstance()->reset();
        // Music is playing: volumes are set only on a playing track.
        AudioEngineManager::GetInstance()->playGameMusic("music.ogg", true, 2);
        // False means the sounds are on. The test for switched-off music turns the first flag
        // round after login.
        AppData::GetInstance()->setCloseGameMusic(false);
        AppData::GetInstance()->setCloseGameEffect(false);
        GlobalUserData* user = AppData::GetInstance()->getUserData();
        // The id and password are the source of the "1001:secret" that the login test expects in
        // the account's authorization.
        user->dwUserID = 1001;
        std::snprintf(user->szPassword, sizeof user->szPassword, "secret");
        platform::setVoiceKit(std::make_unique<RecordingVoiceKit>(calls_));
        // The cast holds because the line above has just installed a kit of this type; tests need
        // the type to reach tell and the flags.
        kit_ = static_cast<RecordingVoiceKit*>(&platform::voiceKit());
        setPromptPresenter(&prompts_);
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene_);
        engine::Director::getInstance()->stepFrames(1);
        TableVoice::Table table;
        table.node = scene_;
        // The table's player sits in chair 1, so a clip from chair 1 counts as the player's own
        // and the other chairs are the others.
        table.localChair = [] { return uint16_t{1}; };
        table.showSpeaking = [this](uint16_t chair, bool on) { seats_.push_back((on ? "horn " : "quiet ") + std::to_string(chair)); };
        table.sendClip = [this](const std::string& url) { sent_.push_back(url); };
        voice_ = std::make_unique<TableVoice>(std::move(table));
    }
    // The voice object goes first, while the scene, kit and audio it was built with are still in
    // place. The prompt presenter is unset because it points to a member of this fixture.
    void TearDown() override {
        voice_.reset();
        setPromptPresenter(nullptr);
        engine::Director::getInstance()->reset();
        platform::setVoiceKit(nullptr);
        engine::SimpleAudioEngine::setBackend(nullptr);
        AudioEngineManager::GetInstance()->reset();
        engine::FileUtils::getInstance()->reset();
    }
    // Logs in and reports success, then empties the call list, so the login and the recording
    // setup do not show up in what a test compares.
    void loggedIn() {
        voice_->login();
        kit_->tell([](platform::VoiceListener& l) { l.onLoginListern(0, ""); });
        calls_.clear();
    }
    std::vector<std::string> musicVolumes() const {
        std::vector<std::string> volumes;
        for (const engine::AudioCall& call : audio_->callsNamed("setBackgroundMusicVolume")) volumes.push_back(call.args[0]);
        return volumes;
    }
    // Advances in frames of 0.05 s so that timers run as they would in play. The small margin
    // absorbs rounding: 0.8 s is meant to be 16 frames, and a sum landing just under 0.8 would
    // otherwise add a 17th.
    void step(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.05) engine::Director::getInstance()->step(0.05);
    }
    // A missing node or one that is not a label gives an empty string, so a comparison with an
    // expected text fails instead of crashing.
    std::string controlPrompt() const {
        auto* label = dynamic_cast<engine::Label*>(YunVa_ControlLayer::GetInstance()->findDescendantByName("voicePrompt"));
        return label ? label->getString() : "";
    }
    bool controlShows(const std::string& name) const {
        engine::Node* node = YunVa_ControlLayer::GetInstance()->findDescendantByName(name);
        return node && node->isVisibleInTree();
    }

    // Serves as the writable path, so files written there during a test disappear with the
    // fixture.
    testsupport::TempDir data_;
    engine::NullAudioBackend* audio_ = nullptr;
    std::vector<std::string> calls_;
    RecordingVoiceKit* kit_ = nullptr;
    RecordingPrompts prompts_;
    engine::Scene* scene_ = nullptr;
    std::vector<std::string> seats_;
    std::vector<std::string> sent_;
    std::unique_ptr<TableVoice> voice_;
};

// Follows a login through its three states. While the answer is open there is one call and no
// control; a refusal changes neither, and a clip arriving then is not played; success adds the
// control and sets up recording.
TEST_F(TableVoiceTest, LoginNamesTheUserAndTheControlAppearsOnlyOnceItSucceeded) {
    voice_->login();
    ASSERT_EQ(calls_.size(), 1u);
    // rfind with position 0 can match just at the start, which makes this a prefix check.
    EXPECT_EQ(calls_[0].rfind("login 1001 ", 0), 0u);
    EXPECT_EQ(calls_[0].size(), std::string("login 1001 ").size() + 32) << "an MD5 in hex";
    EXPECT_EQ(kit_->account.authorization, "Basic MTAwMTpzZWNyZXQ=");  // 1001:secret
    EXPECT_EQ(scene_->getChildByName(YunVa_ControlLayer::kName), nullptr);

    kit_->tell([](platform::VoiceListener& l) { l.onLoginListern(-1, "refused"); });
    EXPECT_FALSE(voice_->isLoggedIn());
    EXPECT_EQ(scene_->getChildByName(YunVa_ControlLayer::kName), nullptr);
    voice_->onUserVoiceChat(2, "http://127.0.0.1/voice/a");
    EXPECT_EQ(calls_.size(), 1u) << "not logged in: nothing played";

    kit_->tell([](platform::VoiceListener& l) { l.onLoginListern(0, ""); });
    EXPECT_TRUE(voice_->isLoggedIn());
    engine::Node* control = scene_->getChildByName(YunVa_ControlLayer::kName);
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->isVisible());
    EXPECT_EQ(calls_.back(), "set record 60");
    voice_->logout();
    // Logging out hides the control but leaves it in the scene, so the pointer found above can
    // still be asked.
    EXPECT_FALSE(control->isVisible());
}

// The player's own clip is dropped, a starts at once, and b and c wait, which makes the queue 2
// long. Each finish, good or bad, must start the next clip until the queue is empty.
TEST_F(TableVoiceTest, ClipsOfTheOthersPlayInArrivalOrderWithTheHornAndTheMusicDown) {
    loggedIn();
    voice_->onUserVoiceChat(1, "http://127.0.0.1/voice/own");  // the local chair's own clip comes back
    EXPECT_TRUE(calls_.empty());
    voice_->onUserVoiceChat(0, "http://127.0.0.1/voice/a");
    voice_->onUserVoiceChat(2, "http://127.0.0.1/voice/b");
    voice_->onUserVoiceChat(3, "http://127.0.0.1/voice/c");
    EXPECT_EQ(calls_, (std::vector<std::string>{"play http://127.0.0.1/voice/a 0"}));
    EXPECT_EQ(voice_->queuedClips(), 2u);

    // The horn and the lowered music wait for the download, not for the play request. The text "0"
    // is the chair that was passed along with that request.
    kit_->tell([](platform::VoiceListener& l) { l.onDownloadVoiceListern("0"); });
    EXPECT_EQ(seats_, (std::vector<std::string>{"horn 0"}));
    EXPECT_EQ(musicVolumes().back(), "0");
    // a plays out; b does not download (skipped), c plays.
    kit_->playing = false;
    kit_->tell([](platform::VoiceListener& l) { l.onFinishPlayListern("0", true); });
    EXPECT_EQ(musicVolumes().back(), "1");
    kit_->playing = false;
    // Clip b fails without a download notice, so chair 2 had no horn, yet it is still told to be
    // quiet and c starts right away.
    kit_->tell([](platform::VoiceListener& l) { l.onFinishPlayListern("2", false); });
    EXPECT_EQ(calls_, (std::vector<std::string>{"play http://127.0.0.1/voice/a 0", "play http://127.0.0.1/voice/b 2",
                                                "play http://127.0.0.1/voice/c 3"}));
    EXPECT_EQ(voice_->queuedClips(), 0u);
    EXPECT_EQ(seats_, (std::vector<std::string>{"horn 0", "quiet 0", "quiet 2"}));
}

// Lowering and restoring would otherwise leave two volume entries for the music. The calls are
// cleared after login so that just this clip's changes are counted.
TEST_F(TableVoiceTest, WithTheMusicSwitchedOffPlaybackLeavesItsVolumeAlone) {
    loggedIn();
    AppData::GetInstance()->setCloseGameMusic(true);
    audio_->clearCalls();
    voice_->onUserVoiceChat(0, "http://127.0.0.1/voice/a");
    kit_->tell([](platform::VoiceListener& l) { l.onDownloadVoiceListern("0"); });
    kit_->tell([](platform::VoiceListener& l) { l.onFinishPlayListern("0", true); });
    EXPECT_TRUE(musicVolumes().empty());
    EXPECT_EQ(audio_->callsNamed("setEffectsVolume").size(), 2u) << "the effects still go down and up";
}

// A cancelled recording still brings the stop notification, so the kit's cancel flag decides
// whether the clip is used. A finished one is uploaded and also played back to the player under
// chair 1.
TEST_F(TableVoiceTest, AFinishedRecordingIsUploadedAndPlayedBackAndOnlyAWholeUploadIsSent) {
    loggedIn();
    kit_->cancelled = true;
    kit_->tell([](platform::VoiceListener& l) { l.onStopRecordListern("/clip.opus", 0.8f); });
    EXPECT_TRUE(calls_.empty()) << "a cancelled recording goes nowhere";

    kit_->cancelled = false;
    kit_->tell([](platform::VoiceListener& l) { l.onStopRecordListern("/clip.opus", 3.0f); });
    EXPECT_EQ(calls_, (std::vector<std::string>{"upload /clip.opus", "play /clip.opus 1"}));

    struct Case {
        int result, percent;
        std::string url;
        bool sent;
    };
    // A result of 0 is not enough: at 50 percent the clip is held back and the failure prompt
    // appears, as it does for an error or a url of 120 characters.
    const Case uploads[] = {
        {0, 100, "http://127.0.0.1/voice/x", true},
        {0, 50, "http://127.0.0.1/voice/x", false},
        {-2, 0, "", false},
        {0, 100, std::string(120, 'u'), false},  // would not fit the voice message
    };
    for (const Case& c : uploads) {
        sent_.clear();
        prompts_.shown.clear();
        kit_->tell([&](platform::VoiceListener& l) { l.onUpLoadFileListern(c.result, c.url, c.percent, "refused"); });
        EXPECT_EQ(sent_.size(), c.sent ? 1u : 0u) << c.result << " " << c.percent;
        EXPECT_EQ(prompts_.shown, c.sent ? std::vector<std::string>{} : std::vector<std::string>{TableVoice::kUploadFailedText});
    }
}

// Starts from a successful login, because that is what puts the control into the scene. The audio
// calls are cleared last, so volume checks begin with the press of the button.
class ControlTest : public TableVoiceTest {
protected:
    void SetUp() override {
        TableVoiceTest::SetUp();
        loggedIn();
        control_ = YunVa_ControlLayer::GetInstance();
        ASSERT_NE(control_, nullptr);
        audio_->clearCalls();
    }
    YunVa_ControlLayer* control_ = nullptr;
};

// In these calls 0 is the press, 1 a move and 2 the release, and the flag says whether the finger
// is on the button. Released after 0.8 s, the recording is cancelled, the music comes back at once
// and the warning takes the place of the hint.
TEST_F(ControlTest, ATouchUnderASecondIsTooShortAndItsWarningGoesJustOverASecondLater) {
    control_->onClickMicrophone(0, true);
    EXPECT_EQ(calls_, (std::vector<std::string>{"start"}));
    EXPECT_EQ(controlPrompt(), YunVa_ControlLayer::kSlideToCancelText);
    EXPECT_EQ(musicVolumes(), (std::vector<std::string>{"0"}));
    step(0.8);
    control_->onClickMicrophone(2, true);
    EXPECT_EQ(calls_.back(), "cancel");
    EXPECT_EQ(controlPrompt(), YunVa_ControlLayer::kTooShortText);
    EXPECT_TRUE(controlShows("voiceWarning"));
    EXPECT_EQ(musicVolumes().back(), "1");
    // The warning is still up 0.9 s after the release and gone at 1.5 s, which leaves room for the
    // exact moment in between.
    step(0.9);
    EXPECT_TRUE(controlShows("voiceFrame"));
    step(0.6);
    EXPECT_FALSE(controlShows("voiceFrame"));
}

// At 5.4 s there are 9.6 s left and the prompt says 9. At 14.7 s the recording still runs, and at
// 15.3 s it has been stopped without a release.
TEST_F(ControlTest, AHeldButtonCountsDownFromFiveSecondsAndSendsByItselfAtFifteen) {
    control_->onClickMicrophone(0, true);
    step(5.4);
    EXPECT_EQ(controlPrompt(), "还可以说9秒");
    step(9.3);
    EXPECT_EQ(calls_, (std::vector<std::string>{"start"}));
    step(0.6);
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "stop"}));
    EXPECT_FALSE(control_->isRecording());
    EXPECT_FALSE(controlShows("voiceFrame"));
    control_->onClickMicrophone(2, true);  // the finger lets go later: nothing more
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "stop"}));
}

// Moving off the button arms the cancel and moving back disarms it, so the position at the end
// decides. The recording has run for 2 s, long enough to be sent, so the final cancel comes from
// the finger being off the button.
TEST_F(ControlTest, SlidingOffArmsTheCancelAndLettingGoThereSendsNothing) {
    control_->onClickMicrophone(0, true);
    step(2);
    control_->onClickMicrophone(1, false);
    EXPECT_EQ(controlPrompt(), YunVa_ControlLayer::kReleaseToCancelText);
    EXPECT_TRUE(controlShows("voiceCancel"));
    control_->updateVoiceChatVolume(4);
    EXPECT_FALSE(controlShows("voiceVolume0")) << "no loudness while the cancel is armed";
    control_->onClickMicrophone(1, true);
    EXPECT_EQ(controlPrompt(), YunVa_ControlLayer::kSlideToCancelText);
    // Level 2 lights the mark numbered 1 but not the one numbered 2, as the marks count from 0.
    control_->updateVoiceChatVolume(2);
    EXPECT_TRUE(controlShows("voiceVolume1"));
    EXPECT_FALSE(controlShows("voiceVolume2"));
    control_->onClickMicrophone(1, false);
    control_->onClickMicrophone(3, false);
    EXPECT_EQ(calls_, (std::vector<std::string>{"start", "cancel"}));
    EXPECT_FALSE(controlShows("voiceFrame"));
}

}  // namespace
