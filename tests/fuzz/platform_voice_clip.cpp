// Voice clips come from any address a game-server message names: any bytes must decode or be
// refused whole, without a crash, and what decodes stays within the clip length the decoder allows.
#include <cstdint>
#include <cstdlib>

#include "platform/OggOpusClip.h"
#include "platform/WavFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const platform::DecodedClip clip = platform::decodeOggOpus(data, size);
    if (clip.ok) {
        const size_t limit = static_cast<size_t>(platform::kMaxClipSeconds + 1) * static_cast<size_t>(clip.sound.sampleRate);
        if (clip.sound.sampleRate <= 0 || clip.sound.samples.size() > limit || !clip.error.empty()) std::abort();
    } else if (clip.error.empty() || !clip.sound.samples.empty()) {
        std::abort();  // a refusal says why and keeps nothing
    }
    // The sound file the desktop kit records from is read by the same hands.
    (void)platform::parseWav(data, size);
    return 0;
}
