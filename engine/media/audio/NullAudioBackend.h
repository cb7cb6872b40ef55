#pragma once
// A silent backend that records every call, for tests and machines without sound. It keeps the
// state a real player would report (music playing or paused, volumes, effect ids).
#include <string>
#include <vector>

#include "engine/media/audio/AudioBackend.h"

namespace engine {

struct AudioCall {
    std::string name;
    std::vector<std::string> args;
    bool operator==(const AudioCall& other) const {
        return name == other.name && args == other.args;
    }
};

class NullAudioBackend : public AudioBackend {
public:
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

    const std::vector<AudioCall>& calls() const { return calls_; }
    // Calls of one name only, in order.
    std::vector<AudioCall> callsNamed(const std::string& name) const;
    void clearCalls() { calls_.clear(); }

private:
    void record(std::string name, std::vector<std::string> args = {});

    std::vector<AudioCall> calls_;
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned nextEffectId_ = 1;
};

}  // namespace engine
