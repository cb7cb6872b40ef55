#pragma once
// The voice-message kit as the client drives it: initialised once at launch, pumped every frame so
// that its notifications reach the main thread, told to stop playing when the application goes to
// the background, shut down at teardown. Between those, the table logs in to it, records a clip
// into a file, uploads it (the kit answers with the clip's address), and plays clips from their
// addresses one at a time. The default kit does nothing and answers nothing; the desktop kit
// (DesktopVoiceKit) records from a microphone or a sound file and speaks the web service's
// voice-clip contract.
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Notifications of the kit, delivered on the main thread by dispatchMsg, one per call.
class VoiceListener {
public:
    virtual ~VoiceListener() = default;
    // 0: logged in; anything else: the login failed (message says why).
    virtual void onLoginListern(int result, const std::string& message) = 0;
    // A recording ended (stopped or cancelled: isCancelled tells which); the clip is in `path`.
    virtual void onStopRecordListern(const std::string& path, float seconds) = 0;
    // 0 and percent 100: uploaded to `url`; anything else: refused or failed (message says why).
    virtual void onUpLoadFileListern(int result, const std::string& url, int percent, const std::string& message) = 0;
    // A clip from an address was fetched and decoded and starts playing; `ext` as given to playRecord.
    virtual void onDownloadVoiceListern(const std::string& ext) = 0;
    // A clip ended: played out, stopped, or skipped because it did not download or decode (ok false).
    virtual void onFinishPlayListern(const std::string& ext, bool ok) = 0;
    // The recording's loudness, 0 to 100.
    virtual void onRecordVoiceListern(int volume) = 0;
};

// Where clips go and as whom: the voice-clip endpoint and the Authorization header value of the
// signed-in account (a secret: never logged).
struct VoiceAccount {
    std::string uploadUrl;
    std::string authorization;
};

class VoiceKit {
public:
    virtual ~VoiceKit() = default;

    // Later calls after the first do nothing.
    virtual void initSDK(unsigned appId, const std::string& dataPath, bool testEnvironment, bool oversea);
    // The frame clock moved on by dt seconds (recordings and playback follow it).
    virtual void advance(float dt);
    // Hands at most one pending notification to its listeners.
    virtual void dispatchMsg();
    virtual void stopPlay();
    virtual void releaseSDK();

    // Listeners are not owned; one added twice is told once.
    virtual void addListener(VoiceListener* listener);
    virtual void removeListener(VoiceListener* listener);

    virtual void setAccount(const VoiceAccount& account);
    virtual void cpLogin(const std::string& nickname, const std::string& uid);
    virtual void cpLogout();
    virtual void setRecord(int maxSeconds, bool volumeNotifications);
    virtual void startRecord(const std::string& path);
    virtual void stopRecord();
    virtual void cancelRecord();
    // The last recording was cancelled.
    virtual bool isCancelled() const;
    virtual void upLoadFile(const std::string& path);
    // From an address (path empty) or a local file (url empty); `ext` comes back in the notifications.
    virtual void playRecord(const std::string& url, const std::string& path, const std::string& ext);
    virtual bool isPlaying() const;

protected:
    const std::vector<VoiceListener*>& listeners() const { return listeners_; }

private:
    std::vector<VoiceListener*> listeners_;
};

// The kit in use (never null).
VoiceKit& voiceKit();
// Installs a kit; null puts the no-op default back. Returns the previous one.
std::unique_ptr<VoiceKit> setVoiceKit(std::unique_ptr<VoiceKit> kit);

}  // namespace platform
