#pragma once
// Sound through SDL2_mixer. The device is opened on first use; when no device can be opened (also
// after falling back to SDL's "dummy" driver) every call logs once and does nothing. A missing or
// undecodable file plays nothing.
#include <map>
#include <string>
#include <vector>

#include "engine/media/audio/AudioBackend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SdlAudioBackend : public AudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the device now; false when sound is unavailable. Called by every operation as needed.
    bool open();
    bool isOpen() const { return state_ == State::Open; }

    void preloadBackgroundMusic(const std::string& file) override;
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic() override;
    bool isBackgroundMusicPlaying() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() override;

    unsigned playEffect(const std::string& file, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() override;
    void preloadEffect(const std::string& file) override;
    void unloadEffect(const std::string& file) override;
    void playVoiceClip(const std::string& path) override;
    void stopVoiceClip() override;

private:
    enum class State { Closed, Open, Unavailable };

    bool tryOpenDevice();
    Mix_Music* music(const std::string& file);
    Mix_Chunk* chunk(const std::string& file);
    void applyChannelVolume(int channel);
    int channelOf(unsigned id) const;

    State state_ = State::Closed;
    std::map<std::string, Mix_Music*> music_;
    std::map<std::string, Mix_Chunk*> chunks_;
    // Which effect id owns each mixer channel, and its gain; channels are reused by later effects.
    std::vector<unsigned> channelOwner_;
    std::vector<float> channelGain_;
    Mix_Chunk* voiceClip_ = nullptr;  // owned; on the reserved channel
    unsigned nextEffectId_ = 1;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
