#pragma once
// The voice kit of the desktop: it records from the capture device, or from a configured WAV
// file where none is (headless runs and tests send real sound that way: a recording of N seconds
// takes the file's first N seconds), encodes the clip as Ogg Opus, uploads it to the web service's
// voice-clip endpoint, and fetches, decodes and plays clips from their addresses through the
// engine's sound player (as "voice/played-N.wav" in the data folder, the last few kept). Time
// follows the frame clock (advance). A clip that does not download or decode ends at once with
// its finish notification marked not ok.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/MicrophoneCapture.h"
#include "platform/OggOpusClip.h"
#include "platform/VoiceKit.h"

namespace platform {

class DesktopVoiceKit : public VoiceKit {
public:
    static constexpr float kVolumeInterval = 0.3f;
    static constexpr int kPlayedFilesKept = 8;

    // `sourceFile`: the WAV recorded from instead of a capture device ("" uses the device).
    explicit DesktopVoiceKit(std::string sourceFile = "");
    ~DesktopVoiceKit() override;

    void initSDK(unsigned appId, const std::string& dataPath, bool testEnvironment, bool oversea) override;
    void advance(float dt) override;
    void dispatchMsg() override;
    void stopPlay() override;
    void releaseSDK() override;

    void setAccount(const VoiceAccount& account) override { account_ = account; }
    void cpLogin(const std::string& nickname, const std::string& uid) override;
    void cpLogout() override;
    void setRecord(int maxSeconds, bool volumeNotifications) override;
    void startRecord(const std::string& path) override;
    void stopRecord() override { finishRecording(false); }
    void cancelRecord() override { finishRecording(true); }
    bool isCancelled() const override { return cancelled_; }
    void upLoadFile(const std::string& path) override;
    void playRecord(const std::string& url, const std::string& path, const std::string& ext) override;
    bool isPlaying() const override { return playing_ || downloading_; }

    // Notifications waiting for dispatchMsg.
    size_t pendingNotifications() const { return notifications_.size(); }

private:
    using Notification = std::function<void(VoiceListener&)>;
    void notify(Notification notification) { notifications_.push_back(std::move(notification)); }
    void finishRecording(bool cancel);
    VoiceSamples recordedSound(float seconds);
    // The sound file recorded from, read once at the voice rate; null without one.
    const VoiceSamples* sourceSound();
    void startPlaying(const DecodedClip& clip, const std::string& ext, bool fromAddress);
    void endPlaying(bool ok);

    std::string sourceFile_;
    std::optional<VoiceSamples> source_;
    std::string dataDir_;
    bool initialised_ = false;
    bool loggedIn_ = false;
    VoiceAccount account_;
    MicrophoneCapture microphone_;
    bool useMicrophone_ = false;

    double now_ = 0;
    int maxSeconds_ = 60;
    bool volumeNotifications_ = false;
    bool recording_ = false;
    bool cancelled_ = false;
    std::string recordPath_;
    double recordStart_ = 0;
    double nextVolumeAt_ = 0;

    bool playing_ = false;
    bool downloading_ = false;
    unsigned playGeneration_ = 0;  // a newer playRecord drops what an older one still fetches
    std::string playingExt_;
    double playEndsAt_ = 0;
    unsigned playedFiles_ = 0;

    std::deque<Notification> notifications_;
    // Completions of HTTP transfers still pending see this expire once the kit is gone.
    std::shared_ptr<char> liveness_ = std::make_shared<char>();
};

}  // namespace platform
