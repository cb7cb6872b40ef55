#pragma once
// What the client asks of a sound player: one background music track and any number of effects.
// File names are resource names, resolved through FileUtils. A backend never fails loudly: a missing
// device or file means nothing is heard.
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void preloadBackgroundMusic(const std::string& file) = 0;
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() = 0;
    // Volumes run from 0 to 1; values outside are clamped.
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() = 0;

    // Returns the id of the playing effect, 0 when nothing plays. Pan runs from -1 (left) to 1.
    virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() = 0;
    virtual void preloadEffect(const std::string& file) = 0;
    virtual void unloadEffect(const std::string& file) = 0;

    // A voice clip (a WAV file by its path) on a channel of its own, at full volume whatever the
    // effects volume is; a new clip replaces the one playing.
    virtual void playVoiceClip(const std::string& path) = 0;
    virtual void stopVoiceClip() = 0;
};

inline float clampVolume(float volume) {
    if (!(volume >= 0.0f)) return 0.0f;  // also catches NaN
    return volume > 1.0f ? 1.0f : volume;
}

}  // namespace engine
