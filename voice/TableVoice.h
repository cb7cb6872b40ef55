#pragma once
// The table's side of voice messages: it logs in to the voice kit when a private table is shown,
// shows the hold-to-talk control once logged in, uploads each finished recording (and plays it
// back to the speaker) and sends its address through the game server, and plays the others'
// clips one after another while their seat shows the horn, with music and effects turned down.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/VoiceKit.h"

namespace engine {
class Node;
}

class YunVa_ControlLayer;

class TableVoice : public platform::VoiceListener {
public:
    // Over the offer buttons (10) and the claimed discard (12): the recording panel in the middle
    // is what the held finger watches.
    static constexpr int kControlZOrder = 13;
    static constexpr int kMaxRecordSeconds = 60;
    static constexpr size_t kMaxUrlBytes = 99;
    static constexpr const char* kUploadFailedText = "语音发送失败";

    // What the voice messages ask of the table.
    struct Table {
        engine::Node* node = nullptr;               // where the control goes
        std::function<uint16_t()> localChair;
        std::function<void(uint16_t chair, bool speaking)> showSpeaking;
        std::function<void(const std::string& url)> sendClip;
    };

    explicit TableVoice(Table table);
    ~TableVoice() override;
    TableVoice(const TableVoice&) = delete;
    TableVoice& operator=(const TableVoice&) = delete;

    // The table is shown / goes (private rooms, voice service in use).
    void login();
    void logout();
    // A clip from the game server (sub 133).
    void onUserVoiceChat(uint16_t chair, const std::string& url);

    bool isLoggedIn() const { return loggedIn_; }
    size_t queuedClips() const { return queue_.size(); }
    // The path recordings are written to.
    static std::string recordingPath();

    // --- platform::VoiceListener ---------------------------------------------------------------
    void onLoginListern(int result, const std::string& message) override;
    void onStopRecordListern(const std::string& path, float seconds) override;
    void onUpLoadFileListern(int result, const std::string& url, int percent, const std::string& message) override;
    void onDownloadVoiceListern(const std::string& ext) override;
    void onFinishPlayListern(const std::string& ext, bool ok) override;
    void onRecordVoiceListern(int volume) override;

private:
    struct Clip {
        uint16_t chair = 0;
        std::string url;
    };
    void playNext();
    static void duck(bool down);
    static bool chairOf(const std::string& ext, uint16_t& chair);

    Table table_;
    bool loggedIn_ = false;
    std::deque<Clip> queue_;
    YunVa_ControlLayer* control_ = nullptr;  // a child of the table while it lives
};
