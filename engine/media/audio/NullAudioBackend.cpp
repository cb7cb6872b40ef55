/*
 * Appends a name and text arguments for each command and keeps just enough state to answer queries
 * as a player would. Commands go into the log through record, then update the music flags, volumes
 * or id counter; the queries read that state and leave no entry. No time passes here, so unlooped
 * music counts as playing until a later call changes that.
 */
#include "engine/media/audio/NullAudioBackend.h"

#include <cstdio>

namespace engine {
namespace {

std::string text(bool value) { return value ? "true" : "false"; }

// %g drops trailing zeros and keeps six significant digits, so 1.0f is logged as "1" and 0.1f as
// "0.1"; expected arguments must be spelled that way.
std::string text(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

void NullAudioBackend::record(std::string name, std::vector<std::string> args) {
    calls_.push_back(AudioCall{std::move(name), std::move(args)});
}

std::vector<AudioCall> NullAudioBackend::callsNamed(const std::string& name) const {
    std::vector<AudioCall> matching;
    for (const auto& call : calls_) {
        if (call.name == name) matching.push_back(call);
    }
    return matching;
}

void NullAudioBackend::preloadBackgroundMusic(const std::string& file) {
    record("preloadBackgroundMusic", {file});
}

void NullAudioBackend::playBackgroundMusic(const std::string& file, bool loop) {
    record("playBackgroundMusic", {file, text(loop)});
    // An empty name counts as no music. Clearing the pause flag lets a new track play even if the
    // previous one was paused.
    musicStarted_ = !file.empty();
    musicPaused_ = false;
}

void NullAudioBackend::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (musicStarted_) musicPaused_ = true;
}

void NullAudioBackend::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    musicPaused_ = false;
}

void NullAudioBackend::stopBackgroundMusic() {
    record("stopBackgroundMusic");
    musicStarted_ = false;
    musicPaused_ = false;
}

bool NullAudioBackend::isBackgroundMusicPlaying() { return musicStarted_ && !musicPaused_; }

void NullAudioBackend::setBackgroundMusicVolume(float volume) {
    // The log keeps the volume as passed while the getter returns the clamped one: 1.5 is logged
    // as "1.5" and read back as 1.
    record("setBackgroundMusicVolume", {text(volume)});
    musicVolume_ = clampVolume(volume);
}

float NullAudioBackend::getBackgroundMusicVolume() { return musicVolume_; }

unsigned NullAudioBackend::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                      float gain) {
    record("playEffect", {file, text(loop), text(pitch), text(pan), text(gain)});
    // Ids count up from 1, since 0 means nothing plays; an empty name uses up no id.
    return file.empty() ? 0 : nextEffectId_++;
}

void NullAudioBackend::stopEffect(unsigned id) { record("stopEffect", {std::to_string(id)}); }
void NullAudioBackend::stopAllEffects() { record("stopAllEffects"); }
void NullAudioBackend::pauseAllEffects() { record("pauseAllEffects"); }
void NullAudioBackend::resumeAllEffects() { record("resumeAllEffects"); }

void NullAudioBackend::setEffectsVolume(float volume) {
    record("setEffectsVolume", {text(volume)});
    effectsVolume_ = clampVolume(volume);
}

float NullAudioBackend::getEffectsVolume() { return effectsVolume_; }

void NullAudioBackend::preloadEffect(const std::string& file) { record("preloadEffect", {file}); }
void NullAudioBackend::unloadEffect(const std::string& file) { record("unloadEffect", {file}); }

void NullAudioBackend::playVoiceClip(const std::string& path) { record("playVoiceClip", {path}); }

void NullAudioBackend::stopVoiceClip() { record("stopVoiceClip"); }

}  // namespace engine
