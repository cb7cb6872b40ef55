// Four runners at one room of tavuan-server: the owner's quick phrase reaches every seat, its voice
// clip (recorded from a sound file, uploaded to the web service, relayed by the game server) is
// played by the other three as the sound that was recorded, within what Opus keeps, with the horn
// on the owner's seat; and a style chosen at the table shows at once and is remembered.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/OggOpusClip.h"
#include "platform/WavFile.h"
#include "tests/integration/TableRoomRunners.h"
#include "tests/support/FrontEndScripts.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VoiceSounds.h"

namespace integrationtest {
namespace {

using testsupport::RunnerOutcome;

// The samples of the "voice: playing N samples as FILE for seat C" line about seat `seat`.
std::string playedFile(const RunnerOutcome& outcome, int seat, size_t& samples) {
    for (const std::string& entry : outcome.logEntries("voice: playing ")) {
        char file[512] = {};
        int seen = -1;
        if (std::sscanf(entry.c_str(), "%zu samples as %511s for seat %d", &samples, file, &seen) == 3 &&
            seen == seat) {
            return file;
        }
    }
    return "";
}

TEST(TableVoiceChat, APhraseAndAVoiceClipOfOneRunnerReachTheOtherThree) {
    testsupport::LocalServerStack server({"--robot-wait-ms", "-1"});
    ASSERT_TRUE(server.ok()) << server.problem();
    testsupport::RunnerHarness harness;
    testsupport::TempDir sounds;
    const platform::VoiceSamples source = testsupport::voiceLikeSound(6);
    ASSERT_TRUE(platform::writeWavFile((sounds / "speech.wav").string(), source));

    RoomRunnerOptions options;
    options.ownerArguments = {"--voice-source", (sounds / "speech.wav").string()};
    RoomRunners room(server, harness, options);
    std::string why;
    ASSERT_TRUE(room.createRoom(why)) << why;

    const std::string seated = "wait BtnSure 30\nsleep 0.5\ntap BtnSure\nsleep 1\n";
    const std::string owner = seated +
                              "wait MicrophoneButton 20\n"
                              "tap quyuButton\nsleep 0.5\ntap quyuButton_3\nsleep 1\n"
                              "hold MicrophoneButton 2.5\n"
                              "sleep 6\nquit\n";
    // The listeners wait for the phrase and for the horn of the clip at the owner's seat; one of
    // them also switches to the blue tiles and the yellow desk.
    const std::string listener = seated +
                                 "wait-text chatText 你的牌打得也太好了\n"
                                 "wait hornMark 30\ngone hornMark 30\nsleep 0.5\n";
    const std::string styles = "tap menuButton\nsleep 0.5\ntap skinButton\nsleep 0.5\ntap cardBlueButton\nsleep 0.5\n"
                               "tap menuButton\nsleep 0.5\ntap skinButton\nsleep 0.5\ntap bgYellowButton\nsleep 0.5\n"
                               "dump styles.json\n";
    std::vector<RunnerOutcome> outcomes = room.play(owner, {listener + styles + "quit\n", listener + "quit\n", listener + "quit\n"});
    ASSERT_EQ(outcomes.size(), 4u);
    for (const RunnerOutcome& outcome : outcomes) ASSERT_EQ(outcome.exitCode, 0) << outcome.describe();

    EXPECT_EQ(outcomes[0].logCount("voice: uploaded "), 1u) << outcomes[0].describe();
    const size_t recorded = static_cast<size_t>(2.5 * platform::kVoiceSampleRate);
    for (size_t listenerIndex = 1; listenerIndex < 4; ++listenerIndex) {
        SCOPED_TRACE(listenerIndex);
        const RunnerOutcome& outcome = outcomes[listenerIndex];
        size_t samples = 0;
        const std::string file = playedFile(outcome, 0, samples);
        ASSERT_FALSE(file.empty()) << outcome.describe();
        std::optional<platform::VoiceSamples> played = platform::readWavFile(file);
        ASSERT_TRUE(played);
        EXPECT_EQ(played->samples.size(), samples);
        // The recording lasts the hold, give or take a frame of the runner's clock.
        EXPECT_NEAR(static_cast<double>(samples), static_cast<double>(recorded), 0.1 * platform::kVoiceSampleRate);
        EXPECT_GT(testsupport::soundLikeness(source.samples, played->samples), 0.85);
    }

    // The style chosen at the table: every tile and the desk at once, and kept in the settings.
    const std::string dump = outcomes[1].readFile("styles.json");
    EXPECT_NE(dump.find("tavu_desk_background_2.jpg"), std::string::npos);
    EXPECT_NE(dump.find("under_handcard_3.png"), std::string::npos) << "blue tile backs";
    EXPECT_EQ(dump.find("under_handcard_1.png"), std::string::npos) << "no green tile left";
    const std::string settings = testsupport::readFile(room.dataDir(1) / "settings.txt");
    EXPECT_NE(settings.find("GameDeskColorType"), std::string::npos) << settings;
}

TEST(TableVoiceChat, AClipThatDoesNotDecodeIsSkippedAndTheQueueGoesOn) {
    testsupport::LocalServerStack server({"--robot-wait-ms", "-1"});
    ASSERT_TRUE(server.ok()) << server.problem();
    testsupport::RunnerHarness harness;
    testsupport::TempDir sounds;
    ASSERT_TRUE(platform::writeWavFile((sounds / "speech.wav").string(), testsupport::voiceLikeSound(6)));
    RoomRunnerOptions options;
    options.ownerArguments = {"--voice-source", (sounds / "speech.wav").string()};
    options.speed = 2;
    options.ownerSpeed = 10;
    RoomRunners room(server, harness, options);
    std::string why;
    ASSERT_TRUE(room.createRoom(why)) << why;

    auto listener = room.launch(1, "wait hornMark 60\ngone hornMark 30\nwait hornMark 30\ngone hornMark 30\nsleep 0.5\nquit\n");
    auto speaker = room.launch(0, "wait MicrophoneButton 20\nwait UserFaceInfo2 60\nsleep 1\n"
                                  "hold MicrophoneButton 4\nsleep 0.5\nhold MicrophoneButton 1.5\nsleep 0.5\nhold MicrophoneButton 1.5\n"
                                  "sleep 1\nquit\n");
    // Once the listener plays the first clip it is held still until the speaker has sent all three
    // and the second one, kept by the web service, is spoilt: it reaches that one after the first.
    auto waitFor = [](const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    // The clips in the order the speaker sent them, from its log ("voice: uploaded <address>").
    const std::filesystem::path speakerLog = speaker->outcome.folder / "log.txt";
    auto sentClips = [&] {
        std::vector<std::string> names;
        std::istringstream lines(testsupport::readFile(speakerLog));
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find("voice: uploaded ");
            if (at != std::string::npos) names.push_back(line.substr(line.rfind('/') + 1));
        }
        return names;
    };
    ASSERT_TRUE(waitFor([&] { return std::filesystem::exists(room.dataDir(1) / "voice" / "played-1.wav"); }));
    ::kill(listener->process->pid(), SIGSTOP);
    const bool allSent = waitFor([&] { return sentClips().size() >= 3; });
    if (allSent) testsupport::writeFile(server.dataDir() / "voice" / sentClips()[1], std::string(600, 'x'));
    ::kill(listener->process->pid(), SIGCONT);
    ASSERT_TRUE(allSent);

    RunnerOutcome spoken = harness.finish(*speaker);
    RunnerOutcome heard = harness.finish(*listener);
    ASSERT_EQ(spoken.exitCode, 0) << spoken.describe();
    ASSERT_EQ(heard.exitCode, 0) << heard.describe();
    EXPECT_EQ(spoken.logCount("voice: uploaded "), 3u);
    EXPECT_EQ(heard.logCount("voice: playing "), 2u) << heard.describe();
    EXPECT_EQ(heard.logCount(" skipped: "), 1u) << heard.describe();
}

TEST(TableVoiceChat, ARefusedUploadTellsTheSpeakerAndSendsNothing) {
    // The web service keeps no clip of anybody (the per-account limit is 0).
    testsupport::LocalServerStack server({"--robot-wait-ms", "200", "--voice-uploads-per-minute", "0"});
    ASSERT_TRUE(server.ok()) << server.problem();
    testsupport::RunnerHarness harness;
    testsupport::TempDir sounds;
    ASSERT_TRUE(platform::writeWavFile((sounds / "speech.wav").string(), testsupport::voiceLikeSound(3)));
    testsupport::RunnerRun run;
    run.configFile = server.clientConfig();
    run.script = testsupport::kFirstSignInScript + "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\n"
                 "wait MicrophoneButton 30\nhold MicrophoneButton 2\nwait promptText 20\nsleep 0.5\nquit\n";
    run.arguments = {"--wechat-code", "speaker", "--voice-source", (sounds / "speech.wav").string()};
    RunnerOutcome outcome = harness.run(run);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.describe();
    EXPECT_EQ(outcome.logEntries("prompt: "), std::vector<std::string>{"语音发送失败"});
    EXPECT_FALSE(outcome.logHas("voice: uploaded"));
    EXPECT_TRUE(outcome.logHas("voice: the clip was not sent"));
}

}  // namespace
}  // namespace integrationtest
