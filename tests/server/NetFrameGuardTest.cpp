// The server's reading side of a connection: packets cut from any pieces, and every kind of
// garbage refused for good.
#include <gtest/gtest.h>

#include <vector>

#include "net/PacketCipher.h"
#include "net/PacketCodec.h"
#include "server/net/FrameGuard.h"

namespace {

// Packets as a client enciphers them, one after the other on one connection.
class ClientStream {
public:
    // The cipher's state carries on from one call to the next, so packets must reach the guard in
    // the order they were made, beginning with the first, which carries the key. The buffer starts
    // at the largest send size and is cut to what was encoded.
    std::vector<uint8_t> packet(uint16_t main, uint16_t sub, std::vector<uint8_t> payload = {}) {
        std::vector<uint8_t> out(net::kSendBufferSize);
        size_t size = net::encodePacket(cipher_, main, sub, payload.data(), payload.size(), out.data(), out.size());
        out.resize(size);
        return out;
    }

private:
    // The callback returns a fixed number, so the enciphered bytes are the same on every run.
    net::PacketCipher cipher_{net::CipherRole::Client, [] { return 0x12345678u; }};
};

std::vector<uint8_t> joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

TEST(NetFrameGuard, PacketsArriveWholeFromAnyPieces) {
    ClientStream client;
    // Elements of a braced list are evaluated from left to right, so the four packets are
    // enciphered in the order in which they are joined.
    std::vector<uint8_t> stream = joined({client.packet(1, 2, {1, 2, 3}), client.packet(100, 1, {0x11}),
                                          client.packet(0, 1), client.packet(101, 2)});
    // One byte at a time cuts at every possible place, five cuts inside the eight-byte header, and
    // the full length delivers all four packets in one call.
    for (size_t piece : {size_t{1}, size_t{5}, size_t{13}, stream.size()}) {
        SCOPED_TRACE(piece);
        // A fresh guard for each size, because the stream begins again with the packet that
        // carries the key.
        server::net::FrameGuard guard;
        std::vector<net::ServerCommand> commands;
        for (size_t at = 0; at < stream.size(); at += piece) {
            // The last piece may be shorter than the others. A call returns the packets it
            // completed, which may be none or several.
            auto decoded = guard.feed(stream.data() + at, std::min(piece, stream.size() - at));
            commands.insert(commands.end(), decoded.begin(), decoded.end());
        }
        EXPECT_FALSE(guard.refused());
        ASSERT_EQ(commands.size(), 4u);
        EXPECT_EQ(commands[0].command.wMainCmdID, 1);
        EXPECT_EQ(commands[0].payload, (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_EQ(commands[1].payload, (std::vector<uint8_t>{0x11}));
        EXPECT_EQ(commands[2].command.wMainCmdID, 0);
        EXPECT_EQ(commands[3].command.wSubCmdID, 2);
    }
}

TEST(NetFrameGuard, GarbageIsRefusedAndNothingAfterItIsRead) {
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>(ClientStream&)> bytes;
        const char* reason;
    };
    // In the header, byte 0 is the kind, byte 1 the check code, and bytes 2 and 3 the size with
    // its low byte first: 00 30 declares 0x3000, or 12288 bytes. Byte 13 lies past the eight-byte
    // header, so changing it leaves the header intact and only the check can notice.
    const Case cases[] = {
        {"wrong kind byte", [](ClientStream& c) { auto p = c.packet(1, 2); p[0] = 0x65; return p; }, "kind"},
        {"declared size below a header",
         [](ClientStream& c) { auto p = c.packet(1, 2); p[2] = 4; p[3] = 0; return p; }, "size"},
        {"declared size over the limit",
         [](ClientStream& c) { auto p = c.packet(1, 2); p[2] = 0x00; p[3] = 0x30; return p; }, "size"},
        {"first packet without its key",
         [](ClientStream&) { return std::vector<uint8_t>{0x66, 0, 8, 0, 1, 0, 2, 0}; }, "key"},
        {"enciphered byte changed", [](ClientStream& c) { auto p = c.packet(1, 2, {1, 2, 3, 4}); p[13] ^= 0x40; return p; },
         "check"},
        {"second packet tampered",
         [](ClientStream& c) {
             // Two separate statements fix the enciphering order. The first packet stays intact,
             // so the refusal has to come from a connection that has already accepted one.
             auto first = c.packet(1, 2);
             auto second = c.packet(100, 1, {9});
             second[1] ^= 1;
             return joined({first, second});
         },
         "check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClientStream client;
        server::net::FrameGuard guard;
        std::vector<uint8_t> bytes = c.bytes(client);
        guard.feed(bytes.data(), bytes.size());
        EXPECT_TRUE(guard.refused());
        EXPECT_NE(guard.reason().find(c.reason), std::string::npos) << guard.reason();
        // This packet is properly enciphered, so an empty result shows that a refusal lasts and
        // that the guard does not look for a new start in later bytes.
        std::vector<uint8_t> more = client.packet(1, 2);
        EXPECT_TRUE(guard.feed(more.data(), more.size()).empty());
    }
}

}  // namespace
