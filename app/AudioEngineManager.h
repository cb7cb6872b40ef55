#pragma once
// Every sound of the client is played by number: the common table holds music and interface
// sounds, the voice tables what a player says, in the speaker's voice. The engine's audio player
// does the playing; the preferences (music off, effects off) are the session state's.
#include <cstdint>
#include <string>

#include "app/Singleton.h"

class AudioEngineManager : public Singleton<AudioEngineManager> {
public:
    static constexpr uint16_t kNoChair = 0xFFFF;  // not a player: the common table
    static constexpr int kFemale = 2;             // any other gender speaks with the male voice

    AudioEngineManager() = default;

    void PlaySoundById(int id, uint16_t chair, bool loop, int gender);

    void playGameMusic(const std::string& path, bool loop, int id);
    void playGameEffect(const std::string& path, bool loop);
    void preloadGameMusic(int id);
    void pauseGameMusic();
    void resumeGameMusic();
    void setGameMusicVolume(float volume);
    void setGameEffectVolume(float volume);
    void preloadGameEffect(const std::string&) {}
    void pauseGameEffect();
    void resumeGameEffect();

    // The number of the music started last, -1 when none has been.
    int getPlayingMusicId() const { return playingMusicId_; }
    // Back to the start-up state (tests).
    void reset() { playingMusicId_ = -1; }

private:
    int playingMusicId_ = -1;
};

// Shorthand used across the client.
inline void PlaySoundById(int id, uint16_t chair, bool loop, int gender) {
    AudioEngineManager::GetInstance()->PlaySoundById(id, chair, loop, gender);
}
