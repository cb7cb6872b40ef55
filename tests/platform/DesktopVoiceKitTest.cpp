// The desktop voice kit against a loopback web service: a recording from the sound file comes
// out as the file's first seconds in Ogg Opus, the upload carries the account and gives the
// clip's address (a refusal says why), and a clip is fetched, decoded and played, while one that
// does not download or decode ends at once, marked not ok.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "engine/media/audio/SimpleAudioEngine.h"
#include "engine/system/HttpClient.h"
#include "platform/DesktopVoiceKit.h"
#include "platform/WavFile.h"
#include "tests/engine/HttpLoopbackServer.h"
#include "tests/support/TestSupport.h"
#include "tests/support/VoiceSounds.h"

namespace {

platform::VoiceSamples tone(double seconds) { return testsupport::voiceLikeSound(seconds); }

// Opened as binary so the clip's bytes come back unchanged. A file that cannot be opened gives an
// empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Turns the kit's callbacks into short strings in one list, so a test can check both their order
// and their results, and wait for a given number of them.
class Told : public platform::VoiceListener {
public:
    void onLoginListern(int result, const std::string&) override { said.push_back("login " + std::to_string(result)); }
    void onStopRecordListern(const std::string& path, float seconds) override {
        said.push_back("stopped");
        recorded = path;
        recordedSeconds = seconds;
    }
    void onUpLoadFileListern(int result, const std::string& url, int percent, const std::string& message) override {
        // A success reads "upload 0 100 <url>". With an empty url and a message, two spaces stand
        // before the parenthesis, as in "upload -2 0  (reason)".
        said.push_back("upload " + std::to_string(result) + " " + std::to_string(percent) + " " + url + (message.empty() ? "" : " (" + message + ")"));
    }
    void onDownloadVoiceListern(const std::string& ext) override { said.push_back("playing " + ext); }
    void onFinishPlayListern(const std::string& ext, bool ok) override { said.push_back("finished " + ext + (ok ? " ok" : " skipped")); }
    // Counted apart from said, since loudness reports would otherwise upset the counts that
    // runUntilTold waits for.
    void onRecordVoiceListern(int) override { ++volumes; }

    std::vector<std::string> said;
    std::string recorded;
    float recordedSeconds = 0;
    int volumes = 0;
};

class DesktopVoiceKitTest : public ::testing::Test {
protected:
    // Sets up the audio backend, the sound file that serves as microphone, the kit, and a loopback
    // service with one upload route and two clips, one good and one corrupt.
    void SetUp() override {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // The engine takes ownership of the backend below; this pointer is kept to inspect its
        // calls until TearDown removes it.
        audio_ = backend.get();
        engine::SimpleAudioEngine::setBackend(std::move(backend));
        ASSERT_TRUE(platform::writeWavFile((data_ / "source.wav").string(), source_));
        kit_ = std::make_unique<platform::DesktopVoiceKit>((data_ / "source.wav").string());
        kit_->initSDK(0, data_.str(), false, false);
        kit_->addListener(&told_);
        kit_->setAccount({server_.url("/voice/"), "Basic MTAwMTpzZWNyZXQ="});
        good_ = platform::encodeOggOpus(tone(1.0));
        server_.server().Post("/voice/", [this](const httplib::Request& request, httplib::Response& response) {
            // Recorded before the account is checked, so received() also counts uploads that are
            // refused.
            server_.record(request);
            if (request.get_header_value("Authorization") != "Basic MTAwMTpzZWNyZXQ=") {
                response.status = 401;
                response.set_content(R"({"Retcode":0,"Messagee":"请先登录"})", "application/json");
                return;
            }
            response.set_content(R"({"Retcode":1,"Messagee":"","Url":")" + server_.url("/voice/good") + R"("})", "application/json");
        });
        server_.server().Get("/voice/good", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string(good_.begin(), good_.end()), "application/octet-stream");
        });
        server_.server().Get("/voice/corrupt", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("OggS but nothing like a clip", "application/octet-stream");
        });
    }
    void TearDown() override {
        // The kit goes first, while the HTTP client and the audio backend it works with still
        // exist.
        kit_.reset();
        engine::HttpClient::destroyInstance();
        engine::SimpleAudioEngine::setBackend(nullptr);
    }
    // Frames of the frame clock: HTTP completions and the kit's notifications go through.
    void run(double seconds) {
        // Time here is simulated: run(2.0) makes about 120 steps of 1/60 s without sleeping. Each
        // step drains finished HTTP work first, so the kit can pass on its outcome in the same
        // step.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            engine::MainThreadQueue::instance().drain();
            kit_->advance(1.0f / 60);
            kit_->dispatchMsg();
        }
    }
    // Until the listener has been told `count` things, within real seconds.
    bool runUntilTold(size_t count) {
        // The loopback server answers in real time, so this loop sleeps between polls. It does not
        // call advance, so waiting here does not move the kit's clock. On timeout the result is
        // false and the caller's ASSERT stops the test.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (told_.said.size() < count && std::chrono::steady_clock::now() < deadline) {
            engine::MainThreadQueue::instance().drain();
            kit_->dispatchMsg();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return told_.said.size() >= count;
    }

    testsupport::TempDir data_;
    // Four seconds long, more than the tests record, so a two-second recording has to be cut from
    // the start of the file.
    const platform::VoiceSamples source_ = tone(4.0);
    engine::NullAudioBackend* audio_ = nullptr;
    httptest::LoopbackServer server_;
    std::vector<uint8_t> good_;
    Told told_;
    std::unique_ptr<platform::DesktopVoiceKit> kit_;
};

TEST_F(DesktopVoiceKitTest, ARecordingIsTheSoundFilesFirstSecondsAndUploadsAsTheAccount) {
    kit_->cpLogin("1001", "0123456789abcdef0123456789abcdef");
    kit_->setRecord(60, true);
    run(0.1);
    EXPECT_EQ(told_.said, (std::vector<std::string>{"login 0"}));

    const std::string path = data_.str() + "/local.opus";
    kit_->startRecord(path);
    run(2.0);
    kit_->stopRecord();
    run(0.05);
    ASSERT_EQ(told_.said.back(), "stopped");
    EXPECT_FALSE(kit_->isCancelled());
    // The tolerance of 0.05 s is three frames of 1/60 s, room for the frame in which the stop
    // takes effect.
    EXPECT_NEAR(told_.recordedSeconds, 2.0, 0.05);
    // Two seconds hold six intervals of 0.3 s; asking for five leaves room for rounding at the
    // end.
    EXPECT_GE(told_.volumes, 5) << "the loudness every 0.3 s";
    const std::string clip = readAll(told_.recorded);
    const platform::DecodedClip decoded = platform::decodeOggOpus(reinterpret_cast<const uint8_t*>(clip.data()), clip.size());
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_NEAR(static_cast<double>(decoded.sound.samples.size()), 2.0 * platform::kVoiceSampleRate, 0.05 * platform::kVoiceSampleRate);

    kit_->upLoadFile(path);
    // The third message is the upload's result, after "login 0" and "stopped".
    ASSERT_TRUE(runUntilTold(3));
    EXPECT_EQ(told_.said.back(), "upload 0 100 " + server_.url("/voice/good"));
    ASSERT_EQ(server_.received().size(), 1u);
    // The upload must carry the recorded file byte for byte.
    EXPECT_EQ(server_.received()[0].body, clip);

    // Refused: the answer's reason, no address.
    kit_->setAccount({server_.url("/voice/"), "Basic d3Jvbmc="});
    kit_->upLoadFile(path);
    ASSERT_TRUE(runUntilTold(4));
    EXPECT_EQ(told_.said.back(), "upload -2 0  (请先登录)");
}

TEST_F(DesktopVoiceKitTest, ACancelledRecordingKeepsNoClipAndUploadingNeedsTheLogin) {
    kit_->startRecord(data_.str() + "/local.opus");
    run(1.5);
    kit_->cancelRecord();
    run(0.05);
    EXPECT_TRUE(kit_->isCancelled());
    // cpLogin has not been called in this test, so the upload must fail inside the kit: the
    // listener gets -2 and the server sees no request.
    kit_->upLoadFile(data_.str() + "/local.opus");
    run(0.05);
    ASSERT_FALSE(told_.said.empty());
    // rfind with position 0 tests for a prefix, so the wording of the reason is left open.
    EXPECT_EQ(told_.said.back().rfind("upload -2 0 ", 0), 0u) << told_.said.back();
    EXPECT_TRUE(server_.received().empty());
}

TEST_F(DesktopVoiceKitTest, AClipThatDoesNotDecodeOrDownloadIsSkippedAndAGoodOneIsPlayedForItsLength) {
    // The last argument comes back in the notices as ext, which tells the three clips apart.
    kit_->playRecord(server_.url("/voice/corrupt"), "", "2");
    EXPECT_TRUE(kit_->isPlaying()) << "fetching counts as playing: later clips queue";
    ASSERT_TRUE(runUntilTold(1));
    EXPECT_EQ(told_.said.back(), "finished 2 skipped");
    // No route serves this path, so the download itself fails, whereas the corrupt clip arrives
    // and fails in decoding.
    kit_->playRecord(server_.url("/voice/missing"), "", "3");
    ASSERT_TRUE(runUntilTold(2));
    EXPECT_EQ(told_.said.back(), "finished 3 skipped");
    EXPECT_TRUE(audio_->callsNamed("playVoiceClip").empty());

    kit_->playRecord(server_.url("/voice/good"), "", "1");
    ASSERT_TRUE(runUntilTold(3));
    EXPECT_EQ(told_.said.back(), "playing 1");
    const auto played = audio_->callsNamed("playVoiceClip");
    ASSERT_EQ(played.size(), 1u);
    // The backend is given the path of a WAV file with the decoded sound; it must hold exactly one
    // second of samples, the length of the clip encoded in SetUp.
    std::optional<platform::VoiceSamples> sound = platform::readWavFile(played[0].args[0]);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->samples.size(), static_cast<size_t>(platform::kVoiceSampleRate));
    // The two runs bracket the one-second clip: still playing after 0.9 s, finished by 1.1 s.
    run(0.9);
    EXPECT_TRUE(kit_->isPlaying());
    run(0.2);
    EXPECT_FALSE(kit_->isPlaying());
    EXPECT_EQ(told_.said.back(), "finished 1 ok");
}

}  // namespace
