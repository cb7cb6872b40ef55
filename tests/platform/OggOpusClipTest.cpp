// Voice clips: sound through Ogg Opus and back keeps its length and, within what a lossy codec
// keeps, its shape; malformed, foreign and cut streams are refused whole. WAV files read and write.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/OggOpusClip.h"
#include "platform/WavFile.h"
#include "tests/support/VoiceSounds.h"

namespace {

using platform::VoiceSamples;

using testsupport::soundLikeness;

// Takes synthetic voice-like sound through the Opus clip encoder and decoder and through the WAV
// writer, parser and resampler, then compares what comes back. Opus and resampling change the
// samples, so those results are judged by length and likeness, while a mono WAV must return the
// very same samples. Bad input is mostly made by cutting or patching a good stream, so each case
// differs from a working one in a known place.
VoiceSamples tone(int rate, double seconds) { return testsupport::voiceLikeSound(seconds, rate); }

TEST(OggOpusClip, SoundComesBackWithItsLengthAndShapeAtEveryOpusRate) {
    for (int rate : {8000, 16000, 48000}) {
        SCOPED_TRACE(rate);
        const VoiceSamples source = tone(rate, 1.3);
        const std::vector<uint8_t> clip = platform::encodeOggOpus(source);
        ASSERT_FALSE(clip.empty());
        EXPECT_EQ(std::memcmp(clip.data(), "OggS", 4), 0);
        // About the bitrate's worth of bytes, headers and page overhead aside.
        EXPECT_LT(static_cast<double>(clip.size()), 1.3 * platform::kVoiceBitrate / 8 * 1.3 + 500);
        const platform::DecodedClip decoded = platform::decodeOggOpus(clip.data(), clip.size());
        ASSERT_TRUE(decoded.ok) << decoded.error;
        EXPECT_EQ(decoded.sound.sampleRate, rate);
        // The count must match exactly, 1.3 s at 8000 Hz being 10400 samples. Opus adds a lead-in
        // and codes whole frames, so the decoder has to trim both ends.
        EXPECT_EQ(decoded.sound.samples.size(), source.samples.size());
        EXPECT_GT(soundLikeness(source.samples, decoded.sound.samples), 0.85);
    }
}

TEST(OggOpusClip, RatesOpusCannotTakeAreNotEncoded) {
    // 22050 Hz is a usual WAV rate but not one Opus accepts. The empty result is how the encoder
    // says no, so sound at such a rate has to be resampled first.
    EXPECT_TRUE(platform::encodeOggOpus(tone(22050, 0.5)).empty());
    EXPECT_TRUE(platform::encodeOggOpus(tone(0, 0.5)).empty());
}

TEST(OggOpusClip, BrokenForeignAndCutStreamsAreRefused) {
    const std::vector<uint8_t> good = platform::encodeOggOpus(tone(16000, 1.0));
    ASSERT_FALSE(good.empty());
    // Works on a copy, so each case carries a single changed byte and the good stream stays intact
    // for the next one.
    auto changed = [&](size_t at, uint8_t value) {
        std::vector<uint8_t> bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // The identification header starts in the first page's body at 28 (27-byte header, 1 lacing value).
    const size_t head = 28;
    // Guards the offsets used below: if the header moved, the patches would hit other bytes and
    // the cases would no longer test what they name.
    ASSERT_EQ(std::memcmp(good.data() + head, "OpusHead", 8), 0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // In the identification header the version is at byte 8 and the channel count at byte 9. The
    // last case flips every bit of a byte near the end, which changes it whatever its value was
    // and leaves the headers as they were.
    const Case cases[] = {
        {"nothing", {}},
        {"not Ogg at all", std::vector<uint8_t>(200, 0x5A)},
        {"cut in the middle", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"headers only", std::vector<uint8_t>(good.begin(), good.begin() + 100)},
        {"another codec", changed(head, 'X')},
        {"three channels", changed(head + 9, 3)},
        {"an unknown header version", changed(head + 8, 0x10)},
        {"a damaged page (checksum)", changed(good.size() - 5, static_cast<uint8_t>(good[good.size() - 5] ^ 0xFF))},
    };
    // A refusal has three parts: not ok, a reason, and no samples, so that a caller cannot play
    // the part decoded before the error.
    for (const Case& c : cases) {
        const platform::DecodedClip decoded = platform::decodeOggOpus(c.bytes.data(), c.bytes.size());
        EXPECT_FALSE(decoded.ok) << c.what;
        EXPECT_FALSE(decoded.error.empty()) << c.what;
        EXPECT_TRUE(decoded.sound.samples.empty()) << c.what;
    }
}

TEST(OggOpusClip, AStreamDecodingToMoreThanTheLimitIsRefused) {
    // Two seconds over the limit, at the lowest Opus rate to keep the sample count small. The
    // encoder does not apply the limit; the decoder does.
    const VoiceSamples longest = tone(8000, platform::kMaxClipSeconds + 2);
    const std::vector<uint8_t> clip = platform::encodeOggOpus(longest);
    const platform::DecodedClip decoded = platform::decodeOggOpus(clip.data(), clip.size());
    EXPECT_FALSE(decoded.ok);
    // The exact text shows that the length was the reason and not a damaged stream.
    EXPECT_EQ(decoded.error, "clip too long");
}

TEST(WavFile, SoundRoundTripsAndStereoIsMixedDownButOtherFormatsAreRefused) {
    const VoiceSamples source = tone(16000, 0.25);
    const std::vector<uint8_t> bytes = platform::wavBytes(source);
    std::optional<VoiceSamples> read = platform::parseWav(bytes.data(), bytes.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->sampleRate, 16000);
    EXPECT_EQ(read->samples, source.samples);

    // Stereo: the two channels' mean.
    std::vector<uint8_t> stereo = bytes;
    // Only the header changes, so the same 4000 mono samples are now read as 2000 left and right
    // pairs.
    stereo[22] = 2;  // channels
    read = platform::parseWav(stereo.data(), stereo.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->samples.size(), source.samples.size() / 2);
    // The sum is taken as int, so two loud samples cannot overflow 16 bits before the halving.
    EXPECT_EQ(read->samples[0], static_cast<int16_t>((source.samples[0] + source.samples[1]) / 2));

    std::vector<uint8_t> eightBit = bytes;
    eightBit[34] = 8;  // bits per sample
    EXPECT_FALSE(platform::parseWav(eightBit.data(), eightBit.size()));
    std::vector<uint8_t> compressed = bytes;
    compressed[20] = 2;  // not PCM
    EXPECT_FALSE(platform::parseWav(compressed.data(), compressed.size()));
    // 30 bytes end inside the format chunk, before the bit depth at byte 34 can be read.
    EXPECT_FALSE(platform::parseWav(bytes.data(), 30));
}

TEST(WavFile, ResamplingKeepsTheDurationAndTheShape) {
    const VoiceSamples source = tone(22050, 1.0);
    const VoiceSamples down = platform::resampled(source, 16000);
    EXPECT_EQ(down.sampleRate, 16000);
    EXPECT_EQ(down.samples.size(), 16000u);
    // Brought back to 22050 Hz first, because the likeness is given bare sample lists without
    // their rates.
    EXPECT_GT(soundLikeness(platform::resampled(down, 22050).samples, source.samples), 0.95);
}

}  // namespace
