// Voice clips: a 10 s clip encoded to Ogg Opus and decoded again, each reported as a multiple of
// real time ("realtime_x", target at least 50 for each).
#include <benchmark/benchmark.h>

#include "platform/OggOpusClip.h"
#include "tests/support/VoiceSounds.h"

namespace {

constexpr double kClipSeconds = 10;

platform::VoiceSamples tenSeconds() { return testsupport::voiceLikeSound(kClipSeconds); }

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
