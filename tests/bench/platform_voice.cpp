// Voice clips: a 10 s clip encoded to Ogg Opus and decoded again, each reported as a multiple of
// real time ("realtime_x", target at least 50 for each).
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/OggOpusClip.h"

namespace {

constexpr double kClipSeconds = 10;

platform::VoiceSamples tenSeconds() {
    platform::VoiceSamples sound;
    sound.sampleRate = platform::kVoiceSampleRate;
    const size_t count = static_cast<size_t>(kClipSeconds * sound.sampleRate);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sound.sampleRate;
        const double swell = 0.55 + 0.45 * std::sin(2 * M_PI * 1.5 * t);
        sound.samples.push_back(static_cast<int16_t>(
            swell * 12000 * (0.5 * std::sin(2 * M_PI * 180 * t) + 0.3 * std::sin(2 * M_PI * 360 * t) + 0.2 * std::sin(2 * M_PI * 540 * t))));
    }
    return sound;
}

void reportRealtime(benchmark::State& state) {
    // Seconds of sound per second of work: the rate counter divides by the time per iteration.
    state.counters["realtime_x"] = benchmark::Counter(kClipSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_VoiceClipEncode10s(benchmark::State& state) {
    const platform::VoiceSamples sound = tenSeconds();
    size_t bytes = 0;
    for (auto _ : state) {
        std::vector<uint8_t> clip = platform::encodeOggOpus(sound);
        bytes = clip.size();
        benchmark::DoNotOptimize(clip.data());
    }
    state.counters["clip_bytes"] = static_cast<double>(bytes);
    reportRealtime(state);
}
BENCHMARK(BM_VoiceClipEncode10s)->Unit(benchmark::kMillisecond);

void BM_VoiceClipDecode10s(benchmark::State& state) {
    const std::vector<uint8_t> clip = platform::encodeOggOpus(tenSeconds());
    for (auto _ : state) {
        platform::DecodedClip decoded = platform::decodeOggOpus(clip.data(), clip.size());
        if (!decoded.ok) state.SkipWithError("the clip does not decode");
        benchmark::DoNotOptimize(decoded.sound.samples.data());
    }
    reportRealtime(state);
}
BENCHMARK(BM_VoiceClipDecode10s)->Unit(benchmark::kMillisecond);

}  // namespace
