#pragma once
// 16-bit PCM WAV files: the sound file the desktop voice kit records from where no microphone is,
// and the file a decoded clip is played from.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/OggOpusClip.h"

namespace platform {

// 16-bit PCM, mono or stereo (mixed down); nullopt for anything else or a damaged file.
std::optional<VoiceSamples> parseWav(const uint8_t* data, size_t size);
std::optional<VoiceSamples> readWavFile(const std::string& path);
std::vector<uint8_t> wavBytes(const VoiceSamples& sound);
bool writeWavFile(const std::string& path, const VoiceSamples& sound);
// The sound at another rate (linear interpolation).
VoiceSamples resampled(const VoiceSamples& sound, int sampleRate);

}  // namespace platform
