// Cutting the received byte stream into packets, whatever the chunk boundaries.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/PacketAssembler.h"
#include "tests/support/TestSupport.h"

namespace {

// Packets are copied, so the record does not depend on the assembler's buffer keeping its contents
// after the call.
struct RecordingSink : net::PacketSink {
    std::vector<std::vector<uint8_t>> packets;
    void onPacket(const uint8_t* packet, size_t size) override { packets.emplace_back(packet, packet + size); }
};

// A framed (not enciphered) packet: the assembler only reads the size field.
std::vector<uint8_t> frame(size_t size, uint8_t fill) {
    // Bytes 0, 2 and 3 are overwritten below, so size must be at least 4; the others keep the fill
    // value, which tells the packets apart.
    std::vector<uint8_t> packet(size, fill);
    packet[0] = 0x66;
    net::writeUint16(packet.data() + 2, static_cast<uint16_t>(size));
    return packet;
}

std::vector<uint8_t> concat(const std::vector<std::vector<uint8_t>>& parts) {
    std::vector<uint8_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST(PacketAssembler, PacketsComeOutWhateverTheChunkBoundaries) {
    // The packets occupy bytes 0-7, 8-19, 20-8203 and 8204-8212 of a stream of 8213 bytes. A cut
    // at 20 thus falls exactly between two packets, while cuts of 30 and 4000 end at bytes 30 and
    // 4030, both inside the third.
    const std::vector<std::vector<uint8_t>> packets = {frame(8, 1), frame(12, 2), frame(8184, 3), frame(9, 4)};
    const auto stream = concat(packets);
    struct Case {
        const char* what;
        std::vector<size_t> cuts;  // chunk lengths; the rest goes in a last chunk
    };
    const std::vector<Case> cases = {
        {"all in one chunk", {}},
        {"first two packets in one chunk, then the rest", {20}},
        {"split inside the header", {2, 3}},
        {"split inside a payload", {30, 4000}},
        {"split one byte before the end", {stream.size() - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        net::PacketAssembler assembler;
        RecordingSink sink;
        size_t at = 0;
        for (size_t cut : c.cuts) {
            assembler.append(stream.data() + at, cut, sink);
            at += cut;
        }
        assembler.append(stream.data() + at, stream.size() - at, sink);
        EXPECT_EQ(sink.packets, packets);
        // Nothing may linger once the last packet is out, whichever way the stream was cut.
        EXPECT_EQ(assembler.fillLength(), 0u);
    }
}

TEST(PacketAssembler, APacketIsHandedOnOnlyWhenItsLastByteArrives) {
    net::PacketAssembler assembler;
    RecordingSink sink;
    auto packet = frame(40, 7);
    // Feeds 39 of the 40 bytes, one per call. The size field is complete after the fourth, so from
    // there on the assembler knows the length and still has to wait.
    for (size_t i = 0; i + 1 < packet.size(); ++i) {
        assembler.append(&packet[i], 1, sink);
        ASSERT_TRUE(sink.packets.empty()) << "after byte " << i;
    }
    assembler.append(&packet.back(), 1, sink);
    ASSERT_EQ(sink.packets.size(), 1u);
    EXPECT_EQ(sink.packets[0], packet);
}

TEST(PacketAssembler, DeclaredSizeBelowEightDiscardsEverythingBuffered) {
    // 7 is the largest size that cannot hold the 8-byte header; 0 would also never move the stream
    // forward if it were accepted.
    for (uint16_t declared : {0, 4, 7}) {
        SCOPED_TRACE(declared);
        testsupport::LogCapture log;
        net::PacketAssembler assembler;
        RecordingSink sink;
        auto partial = frame(100, 1);
        assembler.append(partial.data(), 50, sink);  // an incomplete packet is waiting
        auto bad = concat({frame(8, 2), frame(8, 3)});
        // Offset 8 + 2 is the size field of the second small packet; the first one stays intact.
        net::writeUint16(bad.data() + 8 + 2, declared);
        // This chunk holds the missing 50 bytes, a good 8-byte packet and the bad one. The first
        // two complete and reach the sink, which makes the two packets expected below, and only
        // the bad one is discarded.
        auto stream = concat({std::vector<uint8_t>(partial.begin() + 50, partial.end()), bad});
        assembler.append(stream.data(), stream.size(), sink);

        EXPECT_EQ(log.count("MS_INVALID"), 1u);
        EXPECT_EQ(assembler.fillLength(), 0u);
        ASSERT_EQ(sink.packets.size(), 2u) << "packets before the bad one were already handed on";
        auto next = frame(8, 9);
        assembler.append(next.data(), next.size(), sink);
        ASSERT_EQ(sink.packets.size(), 3u) << "the stream is usable again";
        EXPECT_EQ(sink.packets.back(), next);
    }
}

TEST(PacketAssembler, ALongDeclaredSizeWaitsWithinTheBuffer) {
    // A size over the largest packet is cut out whole (the decoder drops it) and the stream goes on.
    net::PacketAssembler assembler;
    RecordingSink sink;
    // 65535 is the largest value the 16-bit size field can declare.
    auto huge = frame(65535, 5);
    auto after = frame(8, 6);
    auto stream = concat({huge, after});
    // Fed in read-sized chunks, as the buffer limit is checked after each append and one big
    // append would show only the final fill.
    for (size_t at = 0; at < stream.size(); at += net::kReadChunkSize) {
        assembler.append(stream.data() + at, std::min(net::kReadChunkSize, stream.size() - at), sink);
        EXPECT_LE(assembler.fillLength(), net::SOCKET_DATA_BUFFER);
    }
    ASSERT_EQ(sink.packets.size(), 2u);
    EXPECT_EQ(sink.packets[0].size(), 65535u);
    EXPECT_EQ(sink.packets[1], after);
}

}  // namespace
