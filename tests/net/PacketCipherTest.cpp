// The packet cipher and framing of both ends: byte-exact client packets against the reference
// written from the wire rules, and round trips through the server side in both directions.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <vector>

#include "net/PacketCodec.h"
#include "net/ServerConnectionCodec.h"
#include "tests/net/ReferenceCipher.h"

namespace {

// A constant key makes the client's packets repeatable, so they can be compared byte for byte.
constexpr uint32_t kFixedKey = 0x5A17C3E9u;

// Steps by 31 and wraps at 256: seed 3 gives 3, 34, 65 and so on, with byte 9 being 282 - 256 =
// 26. Neighbouring bytes differ, so shifted or swapped payload bytes show up in a comparison.
std::vector<uint8_t> payloadOf(size_t size, uint8_t seed) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(seed + 31 * i);
    return bytes;
}

// Advances the cipher's send chain, so calls must be made in the order in which the receiver will
// read the packets. A refused payload gives an empty vector.
std::vector<uint8_t> encodeWith(net::PacketCipher& cipher, uint16_t mainCmd, uint16_t subCmd,
                                const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> out(net::kSendBufferSize);
    size_t size = net::encodePacket(cipher, mainCmd, subCmd, payload.data(), payload.size(), out.data(), out.size());
    out.resize(size);
    return out;
}

struct ClientDecoded {
    net::DecodeStatus status = net::DecodeStatus::WrongKind;
    uint16_t mainCmd = 0;
    uint16_t subCmd = 0;
    std::vector<uint8_t> payload;
};

// Advances the receive chain when the packet gets as far as the cipher. Command and payload are
// filled in only for Decoded; otherwise they keep their defaults.
ClientDecoded decodeWith(net::PacketCipher& cipher, const std::vector<uint8_t>& packet) {
    std::vector<uint8_t> work(net::kSendBufferSize);
    net::DecodedCommand command;
    ClientDecoded result;
    result.status = net::decodePacket(cipher, packet.data(), packet.size(), work.data(), work.size(), command);
    if (result.status == net::DecodeStatus::Decoded) {
        result.mainCmd = command.command.wMainCmdID;
        result.subCmd = command.command.wSubCmdID;
        // Copied out because the work buffer ends with this function.
        result.payload.assign(command.payload, command.payload + command.payloadSize);
    }
    return result;
}

net::PacketCipher fixedKeyClient() {
    return net::PacketCipher(net::CipherRole::Client, [] { return kFixedKey; });
}

TEST(PacketCipher, FirstPacketWithoutPayloadCarriesTheKeyInPlain) {
    auto client = fixedKeyClient();
    auto packet = encodeWith(client, 1, 2, {});

    nettest::ReferenceChain reference;
    EXPECT_EQ(packet, nettest::referenceEncipher(reference, 1, 2, {}, kFixedKey));
    // 8 bytes of header and command plus the 4-byte key, which only the client's first packet
    // carries.
    ASSERT_EQ(packet.size(), 12u);
    EXPECT_EQ(packet[0], 0x66);
    EXPECT_EQ(net::readUint16(packet.data() + 2), 12);
    EXPECT_EQ(net::readUint32(packet.data() + 8), kFixedKey);
    EXPECT_EQ(client.sendPacketCount(), 1u);
}

// Every payload length modulo 4, on a chain that carries over from packet to packet.
TEST(PacketCipher, ClientPacketsMatchTheReferenceForEveryAlignment) {
    // Each remainder modulo 4 occurs, for instance 8171 leaves 3 and 8172 leaves 0. Size 0 comes
    // first, so the packet with the key is the 12-byte one.
    const std::vector<size_t> sizes = {0, 1, 2, 3, 4, 5, 6, 7, 13, 255, 1024, 8171, 8172};
    auto client = fixedKeyClient();
    nettest::ReferenceChain reference;
    bool first = true;
    for (size_t size : sizes) {
        SCOPED_TRACE(size);
        auto payload = payloadOf(size, static_cast<uint8_t>(size));
        auto packet = encodeWith(client, 100, static_cast<uint16_t>(size), payload);
        // The reference gets the key for the first packet only, in step with the client.
        auto expected = nettest::referenceEncipher(reference, 100, static_cast<uint16_t>(size), payload,
                                                   first ? std::optional<uint32_t>(kFixedKey) : std::nullopt);
        EXPECT_EQ(packet, expected);
        // Padding to whole dwords is not sent: a 5-byte payload makes a 13-byte packet, not 16.
        EXPECT_EQ(packet.size(), 8 + size + (first ? 4 : 0));
        // Comparing the chain state after each packet shows a drift at the packet where it begins,
        // not at a later one.
        EXPECT_EQ(client.sendKey(), reference.key);
        EXPECT_EQ(client.sendMapIndex(), reference.mapIndex);
        first = false;
    }
}

TEST(PacketCipher, OversizedPayloadIsRefusedWithoutTouchingTheChain) {
    auto client = fixedKeyClient();
    // One packet goes out first so that the chain has moved from its starting state before the
    // refusal is tried.
    encodeWith(client, 1, 1, {});
    const uint32_t key = client.sendKey();
    const uint8_t index = client.sendMapIndex();
    EXPECT_TRUE(encodeWith(client, 1, 1, payloadOf(net::kMaxSendPayload + 1, 0)).empty());
    EXPECT_EQ(client.sendKey(), key);
    EXPECT_EQ(client.sendMapIndex(), index);
    // Still 1, from the packet before: the refused one is not counted.
    EXPECT_EQ(client.sendPacketCount(), 1u);
}

TEST(PacketCipher, FreshConnectionsPickDifferentKeys) {
    // The key mixes the system's random source into 16 bits; a handful of draws must not all agree.
    std::vector<uint32_t> keys;
    for (int i = 0; i < 8; ++i) keys.push_back(net::makeConnectionKey());
    // One differing draw is enough. Requiring all eight to differ would fail now and then by
    // chance.
    EXPECT_NE(std::count(keys.begin(), keys.end(), keys.front()), static_cast<long>(keys.size()));
}

// Client to server and back, with payloads of every alignment interleaved in both directions.
TEST(PacketCipher, ServerAndClientUnderstandEachOther) {
    auto client = fixedKeyClient();
    net::ServerConnectionCodec server;
    EXPECT_TRUE(server.encode(1, 100).empty()) << "the server has no key before the client speaks";

    // The reply is one byte longer than the request, so the two directions have different
    // alignments in each round. At size 3 the client sends 3 payload bytes and the server answers
    // with 4, in a packet of 12.
    for (size_t size = 0; size < 12; ++size) {
        SCOPED_TRACE(size);
        auto up = payloadOf(size, static_cast<uint8_t>(7 * size));
        auto packet = encodeWith(client, 2, static_cast<uint16_t>(size), up);
        auto commands = server.feed(packet.data(), packet.size());
        // Each packet is fed whole and must give its command at once, with nothing held back for
        // the next round.
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].command.wMainCmdID, 2);
        EXPECT_EQ(commands[0].command.wSubCmdID, size);
        EXPECT_EQ(commands[0].payload, up);
        // The server learns the key from the first packet and must keep it through the later ones,
        // which do not carry it.
        EXPECT_EQ(server.connectionKey(), kFixedKey);

        auto down = payloadOf(size + 1, static_cast<uint8_t>(size));
        auto reply = server.encode(100, static_cast<uint16_t>(size + 1), down.data(), down.size());
        ASSERT_EQ(reply.size(), 8 + down.size()) << "the server's packets carry no key";
        auto decoded = decodeWith(client, reply);
        ASSERT_EQ(decoded.status, net::DecodeStatus::Decoded);
        EXPECT_EQ(decoded.mainCmd, 100);
        EXPECT_EQ(decoded.subCmd, size + 1);
        EXPECT_EQ(decoded.payload, down);
    }
    EXPECT_EQ(server.refusedPackets(), 0u);
}

// A refused packet reaches nobody and the chain goes on as it stands. Each key of the chain comes
// from the cipher text before it, so a corrupted cipher byte also spoils the first dword of the
// next packet, and the one after that decodes again.
TEST(PacketCipher, RefusedPacketsLeaveTheChainUsable) {
    struct Case {
        const char* what;
        size_t payloadSize;
        size_t offset;         // byte to corrupt
        size_t spoiledAfter;   // following packets that cannot decode
    };
    // Offset 1 is the check code, which is no part of the cipher text, so the next packet is
    // unharmed. The other offsets lie in the packet's last dword: byte 5 in bytes 4-7 of an 8-byte
    // packet, byte 12 in bytes 12-15 of a 16-byte one, and byte 12 alone in the padded end of a
    // 13-byte one. That dword yields the key for the next packet, hence one spoiled follower.
    const std::vector<Case> cases = {
        {"wrong check code", 6, 1, 0},
        {"wrong check code, padded packet", 1, 1, 0},
        {"command byte", 0, 5, 1},
        {"payload byte, aligned packet", 8, 12, 1},
        {"last byte, padded packet", 5, 12, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto client = fixedKeyClient();
        net::ServerConnectionCodec server;
        auto hello = encodeWith(client, 1, 2, {});
        // The server needs the client's key before it can encode; without this step the packets
        // below would be empty.
        ASSERT_EQ(server.feed(hello.data(), hello.size()).size(), 1u);

        auto bad = server.encode(100, 1, payloadOf(c.payloadSize, 3).data(), c.payloadSize);
        // Flipping a bit always changes the byte, where writing a fixed value might happen to
        // match it.
        bad[c.offset] ^= 0x10;
        EXPECT_EQ(decodeWith(client, bad).status, net::DecodeStatus::BadCheck);
        // These packets arrive intact and fail only because of the key left by the bad one. Their
        // own undamaged cipher text brings both ends back into step.
        for (size_t i = 0; i < c.spoiledAfter; ++i) {
            auto spoiled = server.encode(100, 2, payloadOf(7, 1).data(), 7);
            EXPECT_EQ(decodeWith(client, spoiled).status, net::DecodeStatus::BadCheck);
        }
        // Three packets with remainders 0, 3 and 1 show that the chain stays in step, not just
        // that one packet gets through.
        for (size_t size : {0, 3, 9}) {
            auto good = server.encode(100, 3, payloadOf(size, 9).data(), size);
            auto decoded = decodeWith(client, good);
            ASSERT_EQ(decoded.status, net::DecodeStatus::Decoded) << size;
            EXPECT_EQ(decoded.subCmd, 3);
            EXPECT_EQ(decoded.payload, payloadOf(size, 9));
        }
    }
}

TEST(PacketCipher, FramingFaultsAreDroppedBeforeTheCipher) {
    auto client = fixedKeyClient();
    net::ServerConnectionCodec server;
    auto hello = encodeWith(client, 1, 2, {});
    // Gives the server the key; otherwise encode would return an empty vector and there would be
    // no byte 0 to change below.
    server.feed(hello.data(), hello.size());

    auto wrongKind = server.encode(100, 1, "abcd", 4);
    wrongKind[0] = 0x65;
    EXPECT_EQ(decodeWith(client, wrongKind).status, net::DecodeStatus::WrongKind);
    // The kind byte is set correctly below, so the length is the only reason left to refuse the
    // packet.
    std::vector<uint8_t> tooLong(net::kMaxPacketSize + 1, 0);
    tooLong[0] = 0x66;
    EXPECT_EQ(decodeWith(client, tooLong).status, net::DecodeStatus::TooLong);
    EXPECT_EQ(client.recvPacketCount(), 0u) << "neither reached the receive chain";
}

TEST(ServerConnectionCodec, FirstPacketTooShortForAKeyBreaksTheConnection) {
    // A cipher in the server role sends no key, so it can produce the keyless 8-byte packet that a
    // client never sends first.
    net::PacketCipher server(net::CipherRole::Server);
    net::ServerConnectionCodec codec;
    // An 8-byte packet from a peer that did not send the key.
    server.acceptConnectionKey(kFixedKey);
    auto keyless = encodeWith(server, 1, 2, {});
    ASSERT_EQ(keyless.size(), 8u);
    EXPECT_TRUE(codec.feed(keyless.data(), keyless.size()).empty());
    EXPECT_TRUE(codec.broken());
    // A well-formed first packet is refused as well: once broken, the codec does not start over.
    auto client = fixedKeyClient();
    auto hello = encodeWith(client, 1, 2, {});
    EXPECT_TRUE(codec.feed(hello.data(), hello.size()).empty()) << "nothing is read after the break";
}

TEST(ServerConnectionCodec, HandsKeepAliveUpAndAnswersNothingItself) {
    auto client = fixedKeyClient();
    net::ServerConnectionCodec codec;
    // Must be encoded before the probe answer, since the client puts the key into whichever packet
    // it sends first.
    auto hello = encodeWith(client, 1, 2, {});
    auto probeAnswer = encodeWith(client, 0, 1, {});
    std::vector<uint8_t> stream = hello;
    stream.insert(stream.end(), probeAnswer.begin(), probeAnswer.end());
    // Both packets, 12 and 8 bytes, go in as one feed and must come out as two commands in order.
    // The 0/1 command is handed to the caller like any other.
    auto commands = codec.feed(stream.data(), stream.size());
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].command.wMainCmdID, 0);
    EXPECT_EQ(commands[1].command.wSubCmdID, 1);
}

TEST(ServerConnectionCodec, LargeFeedsAreCutIntoPackets) {
    // The server's transport may hand over far more than one read chunk at once.
    auto client = fixedKeyClient();
    net::ServerConnectionCodec codec;
    std::vector<uint8_t> stream;
    std::vector<std::vector<uint8_t>> sent;
    for (int i = 0; i < 40; ++i) {
        // Payload sizes go 0, 197, 394 up to 39 * 197 = 7683. With 40 headers and one key the
        // single feed is 153,984 bytes long.
        sent.push_back(payloadOf(static_cast<size_t>(i * 197 % 8000), static_cast<uint8_t>(i)));
        auto packet = encodeWith(client, 100, static_cast<uint16_t>(i), sent.back());
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    auto commands = codec.feed(stream.data(), stream.size());
    // Checked as fatal because the loop below indexes commands by the number of packets sent.
    ASSERT_EQ(commands.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) EXPECT_EQ(commands[i].payload, sent[i]) << i;
}

}  // namespace
