#pragma once
// Sounds for the voice-message tests: a voice-like sound (a few harmonics under a slow swell)
// and how alike two sounds are, 1 for the same shape (the correlation of their samples).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/OggOpusClip.h"

namespace testsupport {

inline platform::VoiceSamples voiceLikeSound(double seconds, int sampleRate = platform::kVoiceSampleRate) {
    platform::VoiceSamples sound;
    sound.sampleRate = sampleRate;
    const size_t count = static_cast<size_t>(sampleRate * seconds);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        const double swell = 0.55 + 0.45 * std::sin(2 * M_PI * 1.5 * t);
        const double value = swell * (0.5 * std::sin(2 * M_PI * 180 * t) + 0.3 * std::sin(2 * M_PI * 360 * t) +
                                      0.2 * std::sin(2 * M_PI * 540 * t));
        sound.samples.push_back(static_cast<int16_t>(value * 12000));
    }
    return sound;
}

inline double soundLikeness(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i) {
        ab += static_cast<double>(a[i]) * b[i];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i]) * b[i];
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace testsupport
