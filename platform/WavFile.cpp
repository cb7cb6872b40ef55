/*
 * Reads and writes WAV sound as mono 16-bit samples with a rate. parseWav walks the file's chunks,
 * keeps the format it meets and returns at the first data chunk, while wavBytes writes a fixed
 * header followed by the samples. The file functions only add reading and writing around these
 * two. Numbers are put together byte by byte, low byte first, so the host's own byte order does
 * not matter.
 */
#include "platform/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/system/AtomicFile.h"

namespace platform {

namespace {

uint32_t get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}
void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

std::optional<VoiceSamples> parseWav(const uint8_t* data, size_t size) {
    // The size test comes first, so an empty buffer, even with a null pointer, is turned away
    // before it is read.
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return std::nullopt;
    int channels = 0, rate = 0, bits = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint32_t length = get32(data + pos + 4);
        const uint8_t* body = data + pos + 8;
        const size_t available = size - pos - 8;
        if (std::memcmp(data + pos, "fmt ", 4) == 0) {
            // Both lengths are checked because the fields below reach up to byte 16 of the body.
            if (length < 16 || available < 16 || get16(body) != 1) return std::nullopt;  // PCM only
            channels = get16(body + 2);
            rate = static_cast<int>(get32(body + 4));
            bits = get16(body + 14);
        } else if (std::memcmp(data + pos, "data", 4) == 0) {
            // The format has to come before the data: without it `bits` is still 0 and the file is
            // refused.
            if (bits != 16 || (channels != 1 && channels != 2) || rate <= 0) return std::nullopt;
            // A data chunk that claims more than the file holds is cut to what is there.
            const size_t bytes = std::min<size_t>(length, available);
            VoiceSamples sound;
            sound.sampleRate = rate;
            // An incomplete last frame is dropped: 7 bytes of stereo make one frame.
            const size_t frames = bytes / (2 * static_cast<size_t>(channels));
            sound.samples.reserve(frames);
            for (size_t i = 0; i < frames; ++i) {
                const uint8_t* frame = body + i * 2 * static_cast<size_t>(channels);
                int value = static_cast<int16_t>(get16(frame));
                // The sum is made in int, where it cannot overflow: 30000 and 20000 give 25000.
                if (channels == 2) value = (value + static_cast<int16_t>(get16(frame + 2))) / 2;
                sound.samples.push_back(static_cast<int16_t>(value));
            }
            return sound;
        }
        if (length > available) return std::nullopt;
        // Chunks start at even offsets, so an odd length is followed by a padding byte: a length
        // of 5 moves on by 8 + 5 + 1 = 14.
        pos += 8 + length + (length & 1);
    }
    return std::nullopt;
}

std::optional<VoiceSamples> readWavFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return parseWav(bytes.data(), bytes.size());
}

std::vector<uint8_t> wavBytes(const VoiceSamples& sound) {
    const uint32_t dataBytes = static_cast<uint32_t>(sound.samples.size() * 2);
    std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
    // Counts what follows this field: 4 for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's head, then the samples. For 100 samples that is 236, in a file of 244 bytes.
    put32(out, 36 + dataBytes);
    for (char c : std::string("WAVEfmt ")) out.push_back(static_cast<uint8_t>(c));
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, static_cast<uint32_t>(sound.sampleRate));
    // Bytes per second: one channel of two bytes, so 16000 samples a second give 32000. It has to
    // agree with the frame size and bit depth written next.
    put32(out, static_cast<uint32_t>(sound.sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    for (char c : std::string("data")) out.push_back(static_cast<uint8_t>(c));
    put32(out, dataBytes);
    for (int16_t sample : sound.samples) put16(out, static_cast<uint16_t>(sample));
    return out;
}

bool writeWavFile(const std::string& path, const VoiceSamples& sound) {
    const std::vector<uint8_t> bytes = wavBytes(sound);
    // The reason for a failure is not asked for; the caller learns only that it failed.
    return engine::writeFileAtomically(path, std::string(bytes.begin(), bytes.end()), 0644, nullptr);
}

VoiceSamples resampled(const VoiceSamples& sound, int sampleRate) {
    // The sound comes back unchanged if either rate is not positive, so the result's own
    // sampleRate is the one to trust.
    if (sound.sampleRate == sampleRate || sound.sampleRate <= 0 || sampleRate <= 0) return sound;
    VoiceSamples out;
    out.sampleRate = sampleRate;
    // Multiplied before dividing to keep the fraction until the end, then rounded down: 5 samples
    // from 8000 to 16000 give 10. An empty sound gives 0, so the loop never reaches the size() - 1
    // below.
    const size_t count = sound.samples.size() * static_cast<size_t>(sampleRate) / static_cast<size_t>(sound.sampleRate);
    out.samples.reserve(count);
    const double step = static_cast<double>(sound.sampleRate) / sampleRate;
    for (size_t i = 0; i < count; ++i) {
        const double at = static_cast<double>(i) * step;
        const size_t left = static_cast<size_t>(at);
        // The last outputs can fall past the final sample: in that example output 9 is at 4.5, and
        // sample 4 serves as both neighbours. Output 3 is at 1.5, halfway between samples 1 and 2.
        const size_t right = std::min(left + 1, sound.samples.size() - 1);
        const double weight = at - static_cast<double>(left);
        out.samples.push_back(static_cast<int16_t>(sound.samples[left] * (1 - weight) + sound.samples[right] * weight));
    }
    return out;
}

}  // namespace platform
