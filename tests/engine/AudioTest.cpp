/*
 * Checks the audio layer on two levels: a recording backend that only notes calls, and the SDL
 * backend run on SDL's dummy driver. The recording tests drive one backend object and compare its
 * call list, playing state and volumes with fixed tables. The SDL tests share a fixture that
 * builds small WAV files in a temporary folder and points the process-wide file lookup at it.
 * SimpleAudioEngine is also process-wide, so a test that switches its backend has to put the
 * recording one back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/media/audio/NullAudioBackend.h"
#include "engine/media/audio/SdlAudioBackend.h"
#include "engine/media/audio/SimpleAudioEngine.h"
#include "engine/system/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::AudioCall;
using engine::NullAudioBackend;

TEST(NullAudioBackend, RecordsEveryCallWithItsArguments) {
    NullAudioBackend audio;
    audio.preloadBackgroundMusic("s_common/bg1.mp3");
    audio.playBackgroundMusic("s_common/bg1.mp3", true);
    audio.setBackgroundMusicVolume(0.25f);
    unsigned first = audio.playEffect("s_common/click.mp3", false, 1.0f, 0.0f, 1.0f);
    unsigned second = audio.playEffect("s_putong/s_man_1/11.mp3", true, 1.5f, -0.5f, 0.75f);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopEffect(second);
    audio.stopAllEffects();
    audio.setEffectsVolume(0.5f);
    audio.preloadEffect("a.wav");
    audio.unloadEffect("a.wav");
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopBackgroundMusic();

    // The comparison covers names, argument text and order at once. Floats are recorded without
    // trailing zeros, so 1.0f becomes "1". The chosen fractions are exact in binary, which keeps
    // their text short.
    const std::vector<AudioCall> expected = {
        {"preloadBackgroundMusic", {"s_common/bg1.mp3"}},
        {"playBackgroundMusic", {"s_common/bg1.mp3", "true"}},
        {"setBackgroundMusicVolume", {"0.25"}},
        {"playEffect", {"s_common/click.mp3", "false", "1", "0", "1"}},
        {"playEffect", {"s_putong/s_man_1/11.mp3", "true", "1.5", "-0.5", "0.75"}},
        {"pauseAllEffects", {}},
        {"resumeAllEffects", {}},
        {"stopEffect", {std::to_string(second)}},
        {"stopAllEffects", {}},
        {"setEffectsVolume", {"0.5"}},
        {"preloadEffect", {"a.wav"}},
        {"unloadEffect", {"a.wav"}},
        {"pauseBackgroundMusic", {}},
        {"resumeBackgroundMusic", {}},
        {"stopBackgroundMusic", {}},
    };
    EXPECT_EQ(audio.calls(), expected);
    // 0 is what the SDL backend returns when nothing plays, so even the silent backend must hand
    // out nonzero ids, and different ones for two effects.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio.callsNamed("playEffect").size(), 2u);
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

TEST(NullAudioBackend, ReportsPlayingStateLikeAPlayer) {
    NullAudioBackend audio;
    struct Step {
        const char* action;
        bool playing;
    };
    // The rows are one continuous sequence on a single backend, so each expectation depends on the
    // rows above it. The last row shows that a stop forgets the track: a later resume has nothing
    // to continue, unlike a resume after a pause.
    const Step steps[] = {
        {"pause", false}, {"resume", false},  // nothing started yet
        {"play", true},   {"pause", false}, {"resume", true},
        {"stop", false},  {"resume", false},
    };
    for (const auto& step : steps) {
        std::string action = step.action;
        if (action == "play") audio.playBackgroundMusic("m.ogg", true);
        if (action == "pause") audio.pauseBackgroundMusic();
        if (action == "resume") audio.resumeBackgroundMusic();
        if (action == "stop") audio.stopBackgroundMusic();
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), step.playing) << "after " << action;
    }
}

TEST(NullAudioBackend, VolumesAreClamped) {
    // NaN needs its own row because comparisons with it are false, so a simple range check can let
    // it through; here it must end up as 0. The kept values are exact floats, which allows
    // EXPECT_EQ.
    const std::pair<float, float> cases[] = {{-1.0f, 0.0f}, {0.5f, 0.5f}, {2.0f, 1.0f}, {NAN, 0.0f}};
    NullAudioBackend audio;
    for (const auto& [given, kept] : cases) {
        audio.setBackgroundMusicVolume(given);
        audio.setEffectsVolume(given);
        EXPECT_EQ(audio.getBackgroundMusicVolume(), kept) << given;
        EXPECT_EQ(audio.getEffectsVolume(), kept) << given;
    }
}

TEST(SimpleAudioEngine, IsSilentAndRecordingUnlessAskedOtherwise) {
    // Holds only while no earlier test has left another backend installed.
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(engine::SimpleAudioEngine::getInstance()), nullptr);
    // Passing null does not leave the engine without a backend: a new recording one is installed
    // and returned, and it is the same object getInstance then gives.
    auto* fresh = engine::SimpleAudioEngine::setBackend(nullptr);
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(fresh), nullptr);
    EXPECT_EQ(fresh, engine::SimpleAudioEngine::getInstance());
}

// A short mono 16-bit WAV of silence, enough for the mixer to load and play.
std::string silentWav(uint32_t samples) {
    // WAV headers store numbers with the lowest byte first, whatever the host's byte order. For
    // example, 44100 is 0xAC44, so le(44100, 4) gives the bytes 44 AC 00 00.
    auto le = [](uint32_t value, int bytes) {
        std::string out;
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
        return out;
    };
    // Two bytes per sample, as the format is 16-bit mono.
    uint32_t dataBytes = samples * 2;
    // The RIFF size leaves out its own first 8 bytes, so it is the 36 remaining header bytes plus
    // the data. With 22050 samples the data is 44100 bytes, the size field 44136 and the whole
    // file 44144 bytes, which plays for one second at 22050 Hz. The zero samples survive because
    // std::string carries its length.
    return "RIFF" + le(36 + dataBytes, 4) + "WAVE" + "fmt " + le(16, 4) + le(1, 2) + le(1, 2) +
           le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2) + "data" + le(dataBytes, 4) +
           std::string(dataBytes, '\0');
}

// Gives the SDL tests a sound folder and a driver that needs no hardware. The driver variable is
// overwritten before a test opens a backend, so a value left by the unknown-driver test or the
// caller's environment does not leak in.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::FileUtils::getInstance()->reset();
        // Relative names such as "sound/silence.wav" are looked up from here.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(temp_.str());
        testsupport::writeFile(temp_ / "sound/silence.wav", silentWav(22050));
        testsupport::writeFile(temp_ / "sound/broken.wav", "RIFF but nothing that decodes");
    }
    // FileUtils outlives the test, so it must not keep pointing at this test's temporary folder.
    void TearDown() override { engine::FileUtils::getInstance()->reset(); }

    testsupport::TempDir temp_;
};

// A file that is absent, one that does not decode and an empty name must all end the same way: no
// music and effect id 0. The test never calls open() itself, so the last check shows that the
// device was opened without it and that bad files did not close it.
TEST_F(SdlAudioTest, MissingOrBrokenFilesPlayNothingAndDoNotCrash) {
    engine::SdlAudioBackend audio;
    testsupport::LogCapture log(engine::LogLevel::Warning);
    const char* files[] = {"sound/missing.ogg", "sound/broken.wav", ""};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        audio.preloadBackgroundMusic(file);
        audio.playBackgroundMusic(file, true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying());
        audio.preloadEffect(file);
        EXPECT_EQ(audio.playEffect(file, false, 1.0f, 0.0f, 1.0f), 0u);
        audio.unloadEffect(file);
    }
    EXPECT_TRUE(log.contains("sound/missing.ogg not found"));
    EXPECT_TRUE(log.contains("sound/broken.wav does not load"));
    EXPECT_TRUE(audio.isOpen());
}

TEST_F(SdlAudioTest, PlaysMusicAndEffectsOnTheDummyDriver) {
    engine::SdlAudioBackend audio;
    ASSERT_TRUE(audio.open());
    audio.playBackgroundMusic("sound/silence.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    // Both effects come from one file, yet each playback gets its own id, so stopping the left one
    // later does not name the right one.
    unsigned left = audio.playEffect("sound/silence.wav", true, 1.0f, -1.0f, 0.5f);
    unsigned right = audio.playEffect("sound/silence.wav", false, 1.0f, 1.0f, 1.0f);
    EXPECT_NE(left, 0u);
    EXPECT_NE(right, 0u);
    EXPECT_NE(left, right);
    audio.setEffectsVolume(0.3f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.3f);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.stopEffect(left);
    // Unloading a sound that still plays halts it first instead of freeing it under the mixer.
    audio.unloadEffect("sound/silence.wav");
    // Unloading is not final: playing the same name again must still succeed.
    EXPECT_NE(audio.playEffect("sound/silence.wav", false, 1.0f, 0.0f, 1.0f), 0u);
}

TEST_F(SdlAudioTest, UnknownDriverFallsBackToTheDummyOne) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The capture has to exist before open(), because the warning about the fallback is logged
    // while opening.
    testsupport::LogCapture log(engine::LogLevel::Warning);
    engine::SdlAudioBackend audio;
    EXPECT_TRUE(audio.open());
    EXPECT_TRUE(log.contains("dummy driver"));
}

TEST_F(SdlAudioTest, SimpleAudioEngineSwitchesToSdlWhenItOpens) {
    ASSERT_TRUE(engine::SimpleAudioEngine::useSdlBackend());
    EXPECT_NE(dynamic_cast<engine::SdlAudioBackend*>(engine::SimpleAudioEngine::getInstance()), nullptr);
    EXPECT_TRUE(engine::SimpleAudioEngine::useSdlBackend());  // asking again keeps the open one
    // Restores the recording backend for later tests, since the engine's choice lasts for the
    // whole process.
    engine::SimpleAudioEngine::setBackend(nullptr);
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(engine::SimpleAudioEngine::getInstance()), nullptr);
}

}  // namespace
