/*
 * Plays sounds by number through PlaySoundById and the AudioEngineManager and compares the exact
 * calls that reach the recording backend. The numbers are looked up in the packaged sound tables,
 * which SetUp loads into shared DataTable instances and TearDown clears. The switches and the
 * current music number live in the AppData session, so they are set to known values before each
 * test. An expected list also proves what was not played, since an extra call would make it
 * differ.
 */
#include "app/AudioEngineManager.h"

#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/DataTable.h"
#include "app/TableRows.h"
#include "tests/app/AppFixtures.h"

namespace {

using engine::AudioCall;
using Calls = std::vector<AudioCall>;

class Sound : public apptest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Must come before the loads, whose file names are resolved against the resource root.
        usePackagedResources();
        ASSERT_EQ(DataTable<SoundEffectCommon>::GetInstance()->Load(SoundEffectCommon::kFile), 0);
        ASSERT_EQ(DataTable<SoundEffectM1>::GetInstance()->Load(SoundEffectM1::kFile), 0);
        ASSERT_EQ(DataTable<SoundEffectW1>::GetInstance()->Load(SoundEffectW1::kFile), 0);
        // EngineFixture resets the hooks of the session but not these settings, so values left by
        // another test are overwritten here.
        session()->setCloseGameMusic(false);
        session()->setCloseGameEffect(false);
        session()->setSountEffectType(1);
        session()->setCurMusicID(AppData::kNoMusic);
    }
    void TearDown() override {
        DataTable<SoundEffectCommon>::GetInstance()->Clear();
        DataTable<SoundEffectM1>::GetInstance()->Clear();
        DataTable<SoundEffectW1>::GetInstance()->Clear();
        session()->setCurMusicID(AppData::kNoMusic);
        EngineFixture::TearDown();
    }
    static AppData* session() { return AppData::GetInstance(); }
    static AudioEngineManager* sound() { return AudioEngineManager::GetInstance(); }
    static AudioCall music(const std::string& file, bool loop) {
        return {"playBackgroundMusic", {file, loop ? "true" : "false"}};
    }
    // Builds the call expected for an effect. The last three arguments are constants, so a
    // differing value in the code under test fails every comparison that uses this helper.
    static AudioCall effect(const std::string& file, bool loop = false) {
        return {"playEffect", {file, loop ? "true" : "false", "1", "0", "1"}};
    }
};

TEST_F(Sound, TheSameMusicTwicePlaysOnceAndAnotherSwitches) {
    PlaySoundById(1, AudioEngineManager::kNoChair, true, 0);
    PlaySoundById(1, AudioEngineManager::kNoChair, true, 0);
    // The second request for music 1 leaves no trace: restarting it would have added another
    // playBackgroundMusic call.
    EXPECT_EQ(audio_->calls(), Calls{music("s_common/bgm_lobby.ogg", true)});
    PlaySoundById(2, AudioEngineManager::kNoChair, false, 0);
    EXPECT_EQ(audio_->calls(), (Calls{music("s_common/bgm_lobby.ogg", true), music("s_common/bgm_table.ogg", false)}));
    EXPECT_EQ(session()->getCurMusicID(), 2);
    EXPECT_EQ(sound()->getPlayingMusicId(), 2);
}

TEST_F(Sound, MusicSwitchedOffStillRecordsTheNumberAndResumeWaits) {
    session()->setCloseGameMusic(true);
    PlaySoundById(2, AudioEngineManager::kNoChair, true, 0);
    // The number is stored although nothing is played; the later resume depends on it to know what
    // to start.
    EXPECT_EQ(session()->getCurMusicID(), 2);
    sound()->resumeGameMusic();
    sound()->setGameMusicVolume(0.5f);
    // With music off, neither the resume nor the volume change may reach the backend.
    EXPECT_TRUE(audio_->calls().empty());

    // Switched on again: resuming starts the recorded music, looping.
    session()->setCloseGameMusic(false);
    sound()->resumeGameMusic();
    // As nothing was started before, resuming becomes a play call and not a resumeBackgroundMusic
    // call.
    EXPECT_EQ(audio_->calls(), Calls{music("s_common/bgm_table.ogg", true)});
}

TEST_F(Sound, PauseAndResumeOfPlayingMusic) {
    PlaySoundById(1, AudioEngineManager::kNoChair, true, 0);
    audio_->clearCalls();
    sound()->pauseGameMusic();
    sound()->resumeGameMusic();
    sound()->setGameMusicVolume(0.25f);
    // Here the music had already been started, so the same resumeGameMusic only continues it and
    // does not play the file again.
    EXPECT_EQ(audio_->calls(), (Calls{{"pauseBackgroundMusic", {}}, {"resumeBackgroundMusic", {}},
                                      {"setBackgroundMusicVolume", {"0.25"}}}));
}

TEST_F(Sound, EffectsAndVoices) {
    struct Case {
        const char* name;
        int id;
        uint16_t chair;
        bool loop;
        int gender;
        Calls expected;
    };
    // With kNoChair a number is looked up among the common sounds, with a chair among the voices.
    // Gender 2 picks the woman's folder, while 1 and the unknown 255 pick the man's: number 5 with
    // gender 2 gives s_putong/s_woman_1/peng.ogg. The female case asks for a loop and still
    // expects false, because voices do not loop. Number 41 + 3 = 44 is chat_3.ogg. A number
    // without a row, such as 999, 99 or -1, plays nothing.
    const std::vector<Case> cases = {
        {"interface effect", 15, AudioEngineManager::kNoChair, false, 0, {effect("s_common/button.ogg")}},
        {"looping effect", 8, AudioEngineManager::kNoChair, true, 0, {effect("s_common/countdown.ogg", true)}},
        {"missing common row", 999, AudioEngineManager::kNoChair, false, 0, {}},
        {"female voice", 5, 2, true, 2, {effect("s_putong/s_woman_1/peng.ogg")}},
        {"male voice", 5, 0, false, 1, {effect("s_putong/s_man_1/peng.ogg")}},
        {"unknown gender speaks male", 12, 3, false, 255, {effect("s_putong/s_man_1/wan_1.ogg")}},
        {"honour tile", 57, 1, false, 2, {effect("s_putong/s_woman_1/fa.ogg")}},
        {"quick-chat phrase 3", 41 + 3, 1, false, 1, {effect("s_putong/s_man_1/chat_3.ogg")}},
        {"missing voice row", 99, 1, false, 1, {}},
        {"negative number", -1, 1, false, 1, {}},
    };
    for (const auto& c : cases) {
        // The log is emptied per case, so each expected list holds the calls of that case alone.
        audio_->clearCalls();
        PlaySoundById(c.id, c.chair, c.loop, c.gender);
        EXPECT_EQ(audio_->calls(), c.expected) << c.name;
    }
}

TEST_F(Sound, TheVoicePreferenceDoesNotChangeTheVoice) {
    session()->setSountEffectType(2);
    PlaySoundById(0, 1, false, 1);
    // The preference is 2, yet the file is the one from the s_putong folder, as with preference 1.
    // Number 0 is an ordinary voice row and not a "no sound" value.
    EXPECT_EQ(audio_->calls(), Calls{effect("s_putong/s_man_1/gang.ogg")});
}

TEST_F(Sound, EffectsSwitchedOffPlayNothingButMusicStillPlays) {
    session()->setCloseGameEffect(true);
    PlaySoundById(15, AudioEngineManager::kNoChair, false, 0);
    PlaySoundById(5, 1, false, 2);
    // One switch silences both kinds, the common effect 15 and the voice 5; music depends on its
    // own switch.
    EXPECT_TRUE(audio_->calls().empty());
    PlaySoundById(1, AudioEngineManager::kNoChair, true, 0);
    EXPECT_EQ(audio_->calls(), Calls{music("s_common/bgm_lobby.ogg", true)});
}

TEST_F(Sound, PreloadOnlyMusicRows) {
    sound()->preloadGameMusic(1);
    sound()->preloadGameMusic(15);
    sound()->preloadGameMusic(404);
    // Number 15 exists but is a button effect, and 404 has no row, so only number 1 reaches the
    // backend.
    EXPECT_EQ(audio_->calls(), (Calls{{"preloadBackgroundMusic", {"s_common/bgm_lobby.ogg"}}}));
}

}  // namespace
