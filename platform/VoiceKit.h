#pragma once
// The voice-message kit as the application frame drives it: initialised once at launch, pumped
// every frame so that its notifications reach the main thread, told to stop playing when the
// application goes to the background, shut down at teardown. The default kit does nothing; the
// voice-message stand-in replaces it.
#include <memory>
#include <string>

namespace platform {

class VoiceKit {
public:
    virtual ~VoiceKit() = default;

    // Later calls after the first do nothing.
    virtual void initSDK(unsigned appId, const std::string& dataPath, bool testEnvironment, bool oversea);
    // Hands at most one pending notification to its listeners.
    virtual void dispatchMsg();
    virtual void stopPlay();
    virtual void releaseSDK();
};

// The kit in use (never null).
VoiceKit& voiceKit();
// Installs a kit; null puts the no-op default back. Returns the previous one.
std::unique_ptr<VoiceKit> setVoiceKit(std::unique_ptr<VoiceKit> kit);

}  // namespace platform
