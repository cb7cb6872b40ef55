#pragma once
// Voice clips as they travel: mono 16-bit sound encoded as Opus in an Ogg stream (one logical
// stream, the identification and comment headers of the Ogg Opus format, 20 ms packets). The
// decoder takes bytes from any peer: anything malformed, truncated, of another codec or longer
// than the limit is refused, never half decoded.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct VoiceSamples {
    int sampleRate = 16000;
    std::vector<int16_t> samples;  // mono
    double seconds() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};

constexpr int kVoiceSampleRate = 16000;
constexpr int kVoiceBitrate = 24000;
// A clip decodes to at most this much sound; the recorder stops well before it.
constexpr int kMaxClipSeconds = 60;

// Samples at 8, 12, 16, 24 or 48 kHz; empty when the rate is not one of those or the encoder fails.
std::vector<uint8_t> encodeOggOpus(const VoiceSamples& sound, uint32_t serialNumber = 0x54415655);

struct DecodedClip {
    bool ok = false;
    std::string error;  // why it was refused
    VoiceSamples sound;
};

// Decodes at the clip's own input rate when Opus can (8-48 kHz), else at 48 kHz; stereo is mixed down.
DecodedClip decodeOggOpus(const uint8_t* data, size_t size);

}  // namespace platform
