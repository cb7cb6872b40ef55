// The packaged sounds: every file the five sound tables name decodes through SDL2_mixer (the audio
// backend of the client), spoken words and phrases are audible and short, and the four voices of
// one word are four different recordings.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/DataTable.h"
#include "app/TableRows.h"
#include "engine/system/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace {

// A decoded sound in the mixer's format: 16-bit signed samples, interleaved channels.
struct Decoded {
    // Left and right alternate in stereo, so the size counts both channels; two decoded sounds can
    // be compared directly through this vector.
    std::vector<int16_t> samples;
    double seconds = 0;
    double rms = 0;  // 0..1 of full scale
};

// The audio device is opened once for the whole suite, while the resource root is set and reset
// around each test. decode() depends on the open device, since the mixer converts each file to
// that device's format.
class PackagedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The silent driver still decodes and converts like a real device.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        // The driver hint must be set before this call, which picks the driver.
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // Signed 16-bit stereo at 44100 Hz; decode() reads the samples as int16_t because of the
        // format asked for here.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        // Mix_Init returns a mask of the decoders it has ready, so the Ogg bit is tested by
        // itself.
        ASSERT_NE(Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG, 0) << "SDL2_mixer has no Ogg decoder: " << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    // The tables are loaded through FileUtils, so its root has to point at the packaged tree
    // before a table is loaded. TearDown resets the shared instance so that the root does not leak
    // into other tests.
    void SetUp() override {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::packagedResourceDir().string());
    }
    void TearDown() override { engine::FileUtils::getInstance()->reset(); }

    // Nothing when the file is missing or does not decode.
    static std::optional<Decoded> decode(const std::string& file) {
        auto path = testsupport::packagedResourceDir() / "SoundEffect" / file;
        // Despite its name this loads other formats the mixer knows, Ogg included, and returns
        // samples already converted to the device's format.
        Mix_Chunk* chunk = Mix_LoadWAV(path.string().c_str());
        if (!chunk) return std::nullopt;
        Decoded sound;
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen counts bytes, hence the division by the sample size. The samples are copied because
        // the chunk is freed right after.
        sound.samples.assign(samples, samples + chunk->alen / sizeof(int16_t));
        Mix_FreeChunk(chunk);
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // Asks for the rate and channel count the device really runs at, which the duration
        // depends on.
        Mix_QuerySpec(&frequency, &format, &channels);
        // Each moment has one sample per channel: 176400 samples at 44100 Hz in stereo last 176400
        // / 88200 = 2 seconds.
        sound.seconds = static_cast<double>(sound.samples.size()) / (frequency * channels);
        double sum = 0;
        for (int16_t s : sound.samples) sum += static_cast<double>(s) * s;
        // Root of the mean square, divided by the 16-bit full scale of 32768. An empty sound
        // counts as 0 instead of dividing by zero.
        sound.rms = sound.samples.empty() ? 0 : std::sqrt(sum / sound.samples.size()) / 32768.0;
        return sound;
    }

};

template <typename Row>
std::map<uint32_t, std::string> voiceFiles(const char* folder) {
    // The row type selects both the table instance and its file, so one function serves the four
    // voices.
    auto* table = DataTable<Row>::GetInstance();
    // An EXPECT, because the ASSERT macros return without a value and cannot be used in a function
    // that returns one. After a failed load the size check in the calling test is the second net.
    EXPECT_EQ(table->Load(Row::kFile), 0) << Row::kFile;
    std::map<uint32_t, std::string> files;
    for (const auto& [key, row] : table->GetRecords()) {
        // Rows with no file name have nothing to play and are left out of the map.
        if (row->szFileName[0]) files[key] = std::string(folder) + row->szFileName + row->szFileExt;
    }
    return files;
}

// Keys 41-50 are the quick-chat phrases; the rest are tiles and operations said during play.
bool isPhrase(uint32_t key) { return key >= 41 && key <= 50; }

TEST_F(PackagedSounds, EveryCommonSoundDecodesAndMusicLoopsLastLongerThanEffects) {
    auto* table = DataTable<SoundEffectCommon>::GetInstance();
    ASSERT_EQ(table->Load(SoundEffectCommon::kFile), 0);
    ASSERT_FALSE(table->GetRecords().empty());
    for (const auto& [key, row] : table->GetRecords()) {
        std::string file = std::string("s_common/") + row->szFileName + row->szFileExt;
        auto sound = decode(file);
        ASSERT_TRUE(sound) << file << " is missing or does not decode";
        EXPECT_GT(sound->rms, 0.01) << file << " is silent";
        // Kind 0 marks music in this table; other kinds are treated as effects and must stay under
        // three seconds.
        if (row->nKind == 0) {
            EXPECT_GT(sound->seconds, 8.0) << file << " is too short for a music loop";
        } else {
            EXPECT_LT(sound->seconds, 3.0) << file << " is too long for an effect";
        }
    }
}

TEST_F(PackagedSounds, EverySpokenFileOfTheFourVoicesDecodesIsAudibleAndShort) {
    const std::map<uint32_t, std::string> voices[] = {
        voiceFiles<SoundEffectM1>("s_putong/s_man_1/"), voiceFiles<SoundEffectW1>("s_putong/s_woman_1/"),
        voiceFiles<SoundEffectM2>("s_putong/s_man_2/"), voiceFiles<SoundEffectW2>("s_putong/s_woman_2/")};
    for (const auto& files : voices) {
        // Guards against a table that loads but is nearly empty, in which case the loop below
        // would prove little.
        ASSERT_GE(files.size(), 49u);
        for (const auto& [key, file] : files) {
            auto sound = decode(file);
            ASSERT_TRUE(sound) << file << " is missing or does not decode";
            EXPECT_GT(sound->rms, 0.03) << file << " is too quiet";
            // Phrases may run to 4 seconds, single words only to 2. The lower bound of 0.2 catches
            // clips that decode but are cut off.
            EXPECT_LT(sound->seconds, isPhrase(key) ? 4.0 : 2.0) << file;
            EXPECT_GT(sound->seconds, 0.2) << file;
        }
    }
}

TEST_F(PackagedSounds, TheFourVoicesOfOneWordAreDifferentRecordings) {
    const char* const folders[] = {"s_putong/s_man_1/", "s_putong/s_man_2/", "s_putong/s_woman_1/", "s_putong/s_woman_2/"};
    // A sample of words, which must exist under the same file name in each voice's folder; the
    // tables are not consulted here.
    for (const char* word : {"wan_1.ogg", "tong_9.ogg", "zhong.ogg", "peng.ogg", "chat_0.ogg"}) {
        std::vector<Decoded> spoken;
        for (const char* folder : folders) {
            auto sound = decode(std::string(folder) + word);
            ASSERT_TRUE(sound) << folder << word;
            spoken.push_back(std::move(*sound));
        }
        // Starting b after a compares each pair once: six pairs of four voices per word.
        // Recordings of different length count as different.
        for (size_t a = 0; a < spoken.size(); ++a) {
            for (size_t b = a + 1; b < spoken.size(); ++b) {
                EXPECT_NE(spoken[a].samples, spoken[b].samples) << word << ": " << folders[a] << " and " << folders[b];
            }
        }
    }
}

}  // namespace
