/*
 * Turns 16-bit samples into a complete Ogg Opus byte string and back, each in one call with
 * nothing kept between calls. Encoding writes two header packets, then frames padded with silence,
 * and gathers the pages through OggWriter. Decoding has libogg split the bytes into pages and
 * packets, reads the first two packets as headers and the rest as audio, then cuts the encoder's
 * delay off the front and the padding off the end. A refusal returns a fresh clip holding just the
 * error, so samples decoded up to then are dropped.
 */
#include "platform/OggOpusClip.h"

#include <ogg/ogg.h>
#include <opus/opus.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace platform {

namespace {

constexpr int kGranuleRate = 48000;  // Ogg Opus counts granules at 48 kHz whatever the input
constexpr int kFrameMs = 20;
constexpr int kMaxPacketBytes = 1275;
constexpr int kMaxFrameSamples48k = 5760;  // 120 ms, the longest Opus packet

// These are the rates this code hands to libopus; each divides 48000, so the scale in
// encodeOggOpus is a whole number, such as 3 at 16 kHz.
bool opusRate(int rate) { return rate == 8000 || rate == 12000 || rate == 16000 || rate == 24000 || rate == 48000; }

// Low byte first, as the Ogg Opus headers want: 312 is written as 0x38, 0x01.
void put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

uint16_t get16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t get32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct EncoderDeleter {
    void operator()(OpusEncoder* encoder) const { opus_encoder_destroy(encoder); }
};
struct DecoderDeleter {
    void operator()(OpusDecoder* decoder) const { opus_decoder_destroy(decoder); }
};

// One Ogg stream being written; pages are appended to `out`.
class OggWriter {
public:
    explicit OggWriter(uint32_t serial) { ogg_stream_init(&stream_, static_cast<int>(serial)); }
    ~OggWriter() { ogg_stream_clear(&stream_); }
    OggWriter(const OggWriter&) = delete;
    OggWriter& operator=(const OggWriter&) = delete;

    // libogg copies the bytes on packetin, so the caller may drop its buffer at once, and the
    // const_cast only satisfies a non-const field. With flushAfter the pending packets are forced
    // onto a page; without it a page comes out when libogg has gathered enough, which keeps the
    // page overhead low.
    void packet(const std::vector<uint8_t>& bytes, int64_t granule, bool first, bool last, bool flushAfter) {
        ogg_packet packet{};
        packet.packet = const_cast<unsigned char*>(bytes.data());
        packet.bytes = static_cast<long>(bytes.size());
        packet.b_o_s = first ? 1 : 0;
        packet.e_o_s = last ? 1 : 0;
        packet.granulepos = granule;
        packet.packetno = packetNumber_++;
        ogg_stream_packetin(&stream_, &packet);
        ogg_page page;
        while (flushAfter ? ogg_stream_flush(&stream_, &page) : ogg_stream_pageout(&stream_, &page)) append(page);
    }
    const std::vector<uint8_t>& bytes() const { return out_; }

private:
    void append(const ogg_page& page) {
        out_.insert(out_.end(), page.header, page.header + page.header_len);
        out_.insert(out_.end(), page.body, page.body + page.body_len);
    }
    ogg_stream_state stream_;
    int64_t packetNumber_ = 0;
    std::vector<uint8_t> out_;
};

}  // namespace

std::vector<uint8_t> encodeOggOpus(const VoiceSamples& sound, uint32_t serialNumber) {
    if (!opusRate(sound.sampleRate)) return {};
    int error = 0;
    std::unique_ptr<OpusEncoder, EncoderDeleter> encoder(
        opus_encoder_create(sound.sampleRate, 1, OPUS_APPLICATION_VOIP, &error));
    if (error != OPUS_OK || !encoder) return {};
    opus_encoder_ctl(encoder.get(), OPUS_SET_BITRATE(kVoiceBitrate));
    opus_int32 lookahead = 0;
    opus_encoder_ctl(encoder.get(), OPUS_GET_LOOKAHEAD(&lookahead));
    const int scale = kGranuleRate / sound.sampleRate;
    // The lookahead is the encoder's delay in samples at the input rate, but the header states it
    // at 48 kHz: 104 samples at 16 kHz become a pre-skip of 312.
    const uint16_t preSkip = static_cast<uint16_t>(lookahead * scale);

    OggWriter ogg(serialNumber);
    std::vector<uint8_t> head = {'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 1};
    put16(head, preSkip);
    put32(head, static_cast<uint32_t>(sound.sampleRate));
    put16(head, 0);   // output gain
    head.push_back(0);  // mapping family: mono or stereo
    // The identification header must sit alone on the first page, hence the flush; the comment
    // header below is flushed too, so that audio begins on a new page.
    ogg.packet(head, 0, true, false, true);
    const std::string vendor = opus_get_version_string();
    std::vector<uint8_t> tags = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's'};
    put32(tags, static_cast<uint32_t>(vendor.size()));
    tags.insert(tags.end(), vendor.begin(), vendor.end());
    put32(tags, 0);
    ogg.packet(tags, 0, false, false, true);

    const size_t frame = static_cast<size_t>(sound.sampleRate * kFrameMs / 1000);
    // The lookahead is flushed out with silence so that the last samples are decoded too.
    const size_t total = sound.samples.size();
    const size_t padded = total + static_cast<size_t>(lookahead);
    // Rounds up to whole frames. At 16 kHz a frame is 320 samples, so 1000 samples with a
    // lookahead of 104 need 1104, which makes 4 frames. At least one frame is written, so that the
    // stream has a last packet to carry the end mark.
    const size_t frames = std::max<size_t>(1, (padded + frame - 1) / frame);
    std::vector<opus_int16> pcm(frame);
    std::vector<uint8_t> packet(kMaxPacketBytes);
    for (size_t f = 0; f < frames; ++f) {
        const size_t start = f * frame;
        for (size_t i = 0; i < frame; ++i) pcm[i] = start + i < total ? sound.samples[start + i] : 0;
        const opus_int32 bytes = opus_encode(encoder.get(), pcm.data(), static_cast<int>(frame), packet.data(),
                                             static_cast<opus_int32>(packet.size()));
        if (bytes < 0) return {};
        const bool last = f + 1 == frames;
        // The last page's granule trims the padding: the decoder ends at the clip's own length.
        const int64_t granule = last ? static_cast<int64_t>(preSkip) + static_cast<int64_t>(total) * scale
                                     : static_cast<int64_t>(preSkip) + static_cast<int64_t>((f + 1) * frame) * scale;
        ogg.packet(std::vector<uint8_t>(packet.begin(), packet.begin() + bytes), granule, false, last, last);
    }
    return ogg.bytes();
}

namespace {

DecodedClip refuse(const std::string& why) {
    DecodedClip clip;
    clip.error = why;
    return clip;
}

// Ogg state released on every path out.
struct OggReader {
    OggReader() { ogg_sync_init(&sync); }
    ~OggReader() {
        // The stream is initialised only once the first page has given its serial number, so it
        // may be cleared only then.
        if (streamOpen) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
    OggReader(const OggReader&) = delete;
    OggReader& operator=(const OggReader&) = delete;
    ogg_sync_state sync;
    ogg_stream_state stream;
    bool streamOpen = false;
};

}  // namespace

DecodedClip decodeOggOpus(const uint8_t* data, size_t size) {
    if (!data || size == 0) return refuse("empty clip");
    OggReader ogg;
    char* buffer = ogg_sync_buffer(&ogg.sync, static_cast<long>(size));
    if (!buffer) return refuse("clip too large");
    std::memcpy(buffer, data, size);
    ogg_sync_wrote(&ogg.sync, static_cast<long>(size));

    std::unique_ptr<OpusDecoder, DecoderDeleter> decoder;
    int channels = 0;
    int rate = 0;
    int64_t preSkip = 0;  // at the decoding rate
    int64_t lastGranule = -1;
    int packets = 0;
    bool ended = false;
    DecodedClip clip;
    std::vector<opus_int16> pcm;
    ogg_page page;
    while (!ended) {
        // The whole clip was handed over at once, so 0 means that no further page can come, and a
        // negative result means that libogg had to skip bytes to find a page.
        const int got = ogg_sync_pageout(&ogg.sync, &page);
        if (got == 0) break;          // no more whole pages
        if (got < 0) return refuse("damaged page");
        if (!ogg.streamOpen) {
            if (!ogg_page_bos(&page)) return refuse("no stream start");
            ogg_stream_init(&ogg.stream, ogg_page_serialno(&page));
            ogg.streamOpen = true;
        } else if (ogg_page_serialno(&page) != ogg.stream.serialno) {
            return refuse("more than one stream");
        }
        if (ogg_stream_pagein(&ogg.stream, &page) != 0) return refuse("page out of its stream");
        ogg_packet packet;
        int out;
        while ((out = ogg_stream_packetout(&ogg.stream, &packet)) != 0) {
            if (out < 0) return refuse("packets missing");
            const auto* bytes = packet.packet;
            const long length = packet.bytes;
            if (packets == 0) {
                // The fixed fields up to and including the mapping family at offset 18 take 19
                // bytes, so the reads below stay within the packet.
                if (length < 19 || std::memcmp(bytes, "OpusHead", 8) != 0) return refuse("not an Opus stream");
                if ((bytes[8] & 0xF0) != 0) return refuse("unknown Opus header version");
                channels = bytes[9];
                if (channels < 1 || channels > 2 || bytes[18] != 0) return refuse("unsupported channel layout");
                const int inputRate = static_cast<int>(get32(bytes + 12));
                rate = opusRate(inputRate) ? inputRate : kGranuleRate;
                preSkip = static_cast<int64_t>(get16(bytes + 10)) * rate / kGranuleRate;
                int error = 0;
                decoder.reset(opus_decoder_create(rate, channels, &error));
                if (error != OPUS_OK || !decoder) return refuse("decoder does not start");
                // opus_decode counts samples per channel, so stereo needs twice the room.
                pcm.resize(static_cast<size_t>(kMaxFrameSamples48k * channels));
                clip.sound.sampleRate = rate;
            } else if (packets == 1) {
                if (length < 8 || std::memcmp(bytes, "OpusTags", 8) != 0) return refuse("no comment header");
            } else {
                const int samples = opus_decode(decoder.get(), bytes, static_cast<opus_int32>(length), pcm.data(),
                                                kMaxFrameSamples48k, 0);
                if (samples < 0) return refuse("damaged audio packet");
                for (int i = 0; i < samples; ++i) {
                    // The sum is formed in int, so two loud channels cannot overflow before the
                    // halving.
                    const int value = channels == 1 ? pcm[static_cast<size_t>(i)]
                                                    : (pcm[static_cast<size_t>(2 * i)] + pcm[static_cast<size_t>(2 * i + 1)]) / 2;
                    clip.sound.samples.push_back(static_cast<int16_t>(value));
                }
                // Checked after each audio packet, so an overlong clip is given up within one
                // packet of the limit. The pre-skip is still in the buffer here and is allowed for
                // on top.
                if (clip.sound.samples.size() > static_cast<size_t>(kMaxClipSeconds) * static_cast<size_t>(rate) + static_cast<size_t>(preSkip)) {
                    return refuse("clip too long");
                }
                // libogg gives -1 for a packet that does not carry its page's position, so only
                // real positions are kept.
                if (packet.granulepos >= 0) lastGranule = packet.granulepos;
            }
            ++packets;
            if (packet.e_o_s) ended = true;
        }
    }
    // The end mark is required, so a stream cut off at a page border is refused even though each
    // page in it was whole. Two packets suffice: headers alone give an empty clip that is ok.
    if (packets < 2 || !ended) return refuse("clip cut short");
    std::vector<int16_t>& samples = clip.sound.samples;
    const size_t skip = static_cast<size_t>(std::min<int64_t>(preSkip, static_cast<int64_t>(samples.size())));
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(skip));
    // Take 1000 samples at 16 kHz with a pre-skip of 104: 4 frames decode to 1280, of which 1176
    // remain after the skip. The last granule, 3312, gives 1104 - 104 = 1000, so 176 are cut. The
    // granule can shorten the clip but not lengthen it.
    if (ended && lastGranule >= 0) {
        // End trimming: the last granule says how long the clip really is.
        const int64_t length = std::max<int64_t>(0, lastGranule * rate / kGranuleRate - preSkip);
        if (length < static_cast<int64_t>(samples.size())) samples.resize(static_cast<size_t>(length));
    }
    clip.ok = true;
    return clip;
}

}  // namespace platform
