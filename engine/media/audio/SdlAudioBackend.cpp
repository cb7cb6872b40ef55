/*
 * Plays music, effects and voice clips through one mixer device that the first load or play
 * request opens. Music and effects are loaded by resource name into caches that own them; a voice
 * clip is loaded by path and owned separately. Two vectors indexed by channel link effect ids to
 * channels and hold each effect's gain. Volumes are stored even while the device is closed and
 * applied when it opens, whereas pause, resume and stop never open it.
 */
#include "engine/media/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"

namespace engine {
namespace {

constexpr int kMixerChannels = 16;
constexpr int kVoiceChannel = 0;

// Adding 0.5 rounds to the nearest step: with MIX_MAX_VOLUME at 128, 0.7 gives 89.6 and becomes
// 90.
int mixerVolume(float volume) { return static_cast<int>(clampVolume(volume) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

SdlAudioBackend::~SdlAudioBackend() {
    // Everything loaded here went through open() first, so without an open device there is nothing
    // to free. Playback is halted before the sounds are freed, and they are freed before the mixer
    // closes.
    if (state_ != State::Open) return;
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    if (voiceClip_) Mix_FreeChunk(voiceClip_);
    for (auto& entry : music_) Mix_FreeMusic(entry.second);
    for (auto& entry : chunks_) Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::tryOpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // Undoes the subsystem start so that a second attempt chooses its driver afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Decoders beyond WAV are optional; a sound in a format we lack just stays silent.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    int channels = Mix_AllocateChannels(kMixerChannels);
    // Channel 0 is the voice clips'; effects take the others.
    Mix_ReserveChannels(1);
    // Sized by the count the mixer granted, so that its channel numbers are valid indices. Owner 0
    // means no effect has used the channel.
    channelOwner_.assign(static_cast<size_t>(channels), 0);
    channelGain_.assign(static_cast<size_t>(channels), 1.0f);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // -1 sets every channel, so the voice channel must be put back to full volume afterwards.
    Mix_Volume(-1, mixerVolume(effectsVolume_));
    Mix_Volume(kVoiceChannel, MIX_MAX_VOLUME);
    return true;
}

bool SdlAudioBackend::open() {
    if (state_ == State::Open) return true;
    // Failure is remembered: later calls return at once rather than probing the device again.
    if (state_ == State::Unavailable) return false;
    if (tryOpenDevice()) {
        state_ = State::Open;
        ENGINE_LOG_INFO("sound through SDL driver %s", SDL_GetCurrentAudioDriver());
        return true;
    }
    const char* requested = SDL_getenv("SDL_AUDIODRIVER");
    // A retry is pointless when the environment already asked for the dummy driver. The override
    // priority is needed because an SDL_AUDIODRIVER variable would otherwise win over the hint.
    if (!requested || std::strcmp(requested, "dummy") != 0) {
        ENGINE_LOG_WARN("no sound device (%s); continuing with SDL's silent dummy driver",
                        SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (tryOpenDevice()) {
            state_ = State::Open;
            return true;
        }
    }
    ENGINE_LOG_WARN("sound unavailable (%s); nothing will be played", SDL_GetError());
    state_ = State::Unavailable;
    return false;
}

Mix_Music* SdlAudioBackend::music(const std::string& file) {
    if (!open()) return nullptr;
    auto it = music_.find(file);
    if (it != music_.end()) return it->second;
    // Only successful loads are cached, so a missing file is looked up and logged again on the
    // next request.
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        ENGINE_LOG_WARN("music file %s not found", file.c_str());
        return nullptr;
    }
    Mix_Music* loaded = Mix_LoadMUS(path.c_str());
    if (!loaded) {
        ENGINE_LOG_WARN("music file %s does not load: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    music_.emplace(file, loaded);
    return loaded;
}

Mix_Chunk* SdlAudioBackend::chunk(const std::string& file) {
    if (!open()) return nullptr;
    auto it = chunks_.find(file);
    if (it != chunks_.end()) return it->second;
    std::string path = FileUtils::getInstance()->fullPathForFilename(file);
    if (path.empty()) {
        ENGINE_LOG_WARN("sound file %s not found", file.c_str());
        return nullptr;
    }
    Mix_Chunk* loaded = Mix_LoadWAV(path.c_str());
    if (!loaded) {
        ENGINE_LOG_WARN("sound file %s does not load: %s", file.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_.emplace(file, loaded);
    return loaded;
}

void SdlAudioBackend::preloadBackgroundMusic(const std::string& file) { music(file); }

void SdlAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    Mix_Music* track = music(file);
    if (!track) return;
    // For music 1 means play once, while Mix_PlayChannel counts extra repeats and takes 0 for
    // that.
    if (Mix_PlayMusic(track, loop ? -1 : 1) != 0) {
        ENGINE_LOG_WARN("music %s does not play: %s", file.c_str(), Mix_GetError());
    }
}

void SdlAudioBackend::pauseBackgroundMusic() {
    if (isOpen()) Mix_PauseMusic();
}

void SdlAudioBackend::resumeBackgroundMusic() {
    if (isOpen()) Mix_ResumeMusic();
}

void SdlAudioBackend::stopBackgroundMusic() {
    if (isOpen()) Mix_HaltMusic();
}

bool SdlAudioBackend::isBackgroundMusicPlaying() {
    return isOpen() && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void SdlAudioBackend::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume);
    if (isOpen()) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

float SdlAudioBackend::getBackgroundMusicVolume() { return musicVolume_; }

void SdlAudioBackend::applyChannelVolume(int channel) {
    if (channel == kVoiceChannel) return;
    // Effects volume 0.5 with gain 0.5 gives 0.25, which is 32 of 128.
    Mix_Volume(channel, mixerVolume(effectsVolume_ * channelGain_[static_cast<size_t>(channel)]));
}

// A finished effect's id stays in its slot until the channel is reused; after that the lookup
// yields -1, so an old id cannot stop the newer effect.
int SdlAudioBackend::channelOf(unsigned id) const {
    for (size_t channel = 0; channel < channelOwner_.size(); ++channel) {
        if (channelOwner_[channel] == id) return static_cast<int>(channel);
    }
    return -1;
}

unsigned SdlAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                     float gain) {
    Mix_Chunk* sound = chunk(file);
    if (!sound) return 0;
    if (pitch != 1.0f) ENGINE_LOG_DEBUG("pitch %g ignored: the mixer has no pitch control", pitch);
    // -1 picks a free unreserved channel; when all are busy the effect is dropped rather than
    // cutting off another.
    int channel = Mix_PlayChannel(-1, sound, loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= channelOwner_.size()) {
        ENGINE_LOG_DEBUG("effect %s dropped: %s", file.c_str(), Mix_GetError());
        return 0;
    }
    unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;
    channelOwner_[static_cast<size_t>(channel)] = id;
    channelGain_[static_cast<size_t>(channel)] = clampVolume(gain);
    applyChannelVolume(channel);
    // Panning only lowers the far side: pan 0.5 gives left 127 and right 255, pan -1 gives 255 and
    // 0.
    float side = pan < -1.0f ? -1.0f : (pan > 1.0f ? 1.0f : pan);
    auto left = static_cast<Uint8>(255 * (side > 0 ? 1.0f - side : 1.0f));
    auto right = static_cast<Uint8>(255 * (side < 0 ? 1.0f + side : 1.0f));
    Mix_SetPanning(channel, left, right);
    return id;
}

void SdlAudioBackend::stopEffect(unsigned id) {
    // The voice channel's owner stays 0, so looking up id 0 would find it and cut off the clip.
    if (!isOpen() || id == 0) return;
    int channel = channelOf(id);
    if (channel >= 0) Mix_HaltChannel(channel);
}

void SdlAudioBackend::stopAllEffects() {
    if (!isOpen()) return;
    // Starts after the voice channel so that a clip keeps playing; -1 would halt it too.
    for (int channel = kVoiceChannel + 1; channel < static_cast<int>(channelOwner_.size()); ++channel) Mix_HaltChannel(channel);
}

void SdlAudioBackend::pauseAllEffects() {
    if (!isOpen()) return;
    for (int channel = kVoiceChannel + 1; channel < static_cast<int>(channelOwner_.size()); ++channel) Mix_Pause(channel);
}

void SdlAudioBackend::resumeAllEffects() {
    if (isOpen()) Mix_Resume(-1);
}

void SdlAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume);
    if (!isOpen()) return;
    for (size_t channel = 0; channel < channelOwner_.size(); ++channel) {
        applyChannelVolume(static_cast<int>(channel));
    }
}

float SdlAudioBackend::getEffectsVolume() { return effectsVolume_; }

void SdlAudioBackend::preloadEffect(const std::string& file) { chunk(file); }

void SdlAudioBackend::unloadEffect(const std::string& file) {
    auto it = chunks_.find(file);
    if (it == chunks_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (size_t channel = 0; channel < channelOwner_.size(); ++channel) {
        if (Mix_GetChunk(static_cast<int>(channel)) == it->second) {
            Mix_HaltChannel(static_cast<int>(channel));
        }
    }
    Mix_FreeChunk(it->second);
    chunks_.erase(it);
}

void SdlAudioBackend::playVoiceClip(const std::string& path) {
    // The old clip goes first, as voiceClip_ holds a single owned chunk. If playing fails below,
    // the new clip stays owned until the next stop or the destructor.
    stopVoiceClip();
    if (!open()) return;
    voiceClip_ = Mix_LoadWAV(path.c_str());
    if (!voiceClip_) {
        ENGINE_LOG_WARN("voice clip %s does not load: %s", path.c_str(), Mix_GetError());
        return;
    }
    if (Mix_PlayChannel(kVoiceChannel, voiceClip_, 0) < 0) ENGINE_LOG_WARN("voice clip not played: %s", Mix_GetError());
}

void SdlAudioBackend::stopVoiceClip() {
    if (!voiceClip_) return;
    Mix_HaltChannel(kVoiceChannel);
    Mix_FreeChunk(voiceClip_);
    voiceClip_ = nullptr;
}

}  // namespace engine
