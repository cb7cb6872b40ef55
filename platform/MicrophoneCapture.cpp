/*
 * Records one stretch of sound at a time: start opens the device, empties the buffer and lets
 * SDL's callback run; the callback appends samples and refreshes the loudness; stop closes the
 * device and hands the buffer over. lock_ guards the buffer and the loudness, which both threads
 * touch, while device_, tried_ and hasDevice_ are used on the calling side alone and have no lock.
 */
#include "platform/MicrophoneCapture.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "platform/OggOpusClip.h"

namespace platform {

MicrophoneCapture::~MicrophoneCapture() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
}

bool MicrophoneCapture::available() {
    // The first answer is kept, so a device plugged in later is not noticed by this object.
    if (!tried_) {
        tried_ = true;
        hasDevice_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && SDL_GetNumAudioDevices(1) > 0;
        if (!hasDevice_) ENGINE_LOG_INFO("voice: no capture device");
    }
    return hasDevice_;
}

// The device is open only while a recording runs.
bool MicrophoneCapture::open() {
    if (device_ != 0) return true;
    if (!available()) return false;
    SDL_AudioSpec want{};
    want.freq = kVoiceSampleRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = &MicrophoneCapture::onAudio;
    want.userdata = this;
    SDL_AudioSpec have{};
    // The final 0 allows no deviation from want, so SDL converts and onAudio can count on 16-bit
    // mono. The device comes up paused.
    device_ = SDL_OpenAudioDevice(nullptr, 1, &want, &have, 0);
    if (device_ == 0) ENGINE_LOG_INFO("voice: the capture device does not open: %s", SDL_GetError());
    return device_ != 0;
}

bool MicrophoneCapture::start() {
    if (!open()) return false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        captured_.clear();
        level_ = 0;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

std::vector<int16_t> MicrophoneCapture::stop() {
    if (device_ != 0) {
        // Closing must come before taking lock_: SDL waits here for a running callback, which may
        // itself be waiting for the lock.
        SDL_CloseAudioDevice(device_);  // no callback runs after this
        device_ = 0;
    }
    std::lock_guard<std::mutex> guard(lock_);
    return std::move(captured_);
}

int MicrophoneCapture::level() {
    std::lock_guard<std::mutex> guard(lock_);
    return level_;
}

void MicrophoneCapture::onAudio(void* self, uint8_t* stream, int length) {
    auto* capture = static_cast<MicrophoneCapture*>(self);
    const auto* samples = reinterpret_cast<const int16_t*>(stream);
    const size_t count = static_cast<size_t>(length) / 2;
    double energy = 0;
    for (size_t i = 0; i < count; ++i) energy += static_cast<double>(samples[i]) * samples[i];
    const double rms = count > 0 ? std::sqrt(energy / static_cast<double>(count)) : 0.0;
    std::lock_guard<std::mutex> guard(capture->lock_);
    // A minute at most; the recorder stops long before.
    if (capture->captured_.size() < static_cast<size_t>(kMaxClipSeconds * kVoiceSampleRate)) {
        capture->captured_.insert(capture->captured_.end(), samples, samples + count);
    }
    // An rms of 2500 gives 25; from 10000 up the result stays at 100.
    capture->level_ = static_cast<int>(std::min(100.0, rms / 100.0));
}

}  // namespace platform
