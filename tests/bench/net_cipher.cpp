// Enciphering and deciphering one packet, for a full 8 KB payload and a small one, beside a
// memcpy of the same bytes. Bytes processed are payload bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "net/PacketCodec.h"
#include "net/ServerConnectionCodec.h"

namespace {

std::vector<uint8_t> payloadOf(size_t size) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    return bytes;
}

net::PacketCipher connectedClient() {
    net::PacketCipher client(net::CipherRole::Client, [] { return 0x0BADC0DEu; });
    std::vector<uint8_t> out(net::kSendBufferSize);
    net::encodePacket(client, 1, 2, nullptr, 0, out.data(), out.size());
    return client;
}

void BM_NetEncipher(benchmark::State& state) {
    const auto payload = payloadOf(static_cast<size_t>(state.range(0)));
    auto client = connectedClient();
    std::vector<uint8_t> out(net::kSendBufferSize);
    for (auto _ : state) {
        size_t sent = net::encodePacket(client, 100, 1, payload.data(), payload.size(), out.data(), out.size());
        benchmark::DoNotOptimize(sent);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The client deciphers a prepared run of server packets in order, starting the run again (with the
// cipher state it began with) when it is used up, so that every packet passes its check.
void BM_NetDecipher(benchmark::State& state) {
    const auto payload = payloadOf(static_cast<size_t>(state.range(0)));
    net::PacketCipher client(net::CipherRole::Client, [] { return 0x0BADC0DEu; });
    net::ServerConnectionCodec server;
    std::vector<uint8_t> hello(net::kSendBufferSize);
    hello.resize(net::encodePacket(client, 1, 2, nullptr, 0, hello.data(), hello.size()));
    server.feed(hello.data(), hello.size());
    std::vector<std::vector<uint8_t>> packets;
    for (int i = 0; i < 64; ++i) packets.push_back(server.encode(100, 1, payload.data(), payload.size()));
    const net::PacketCipher start = client;

    std::vector<uint8_t> work(net::kSendBufferSize);
    size_t next = 0;
    bool allGood = true;
    for (auto _ : state) {
        if (next == packets.size()) {
            client = start;
            next = 0;
        }
        net::DecodedCommand command;
        const auto& packet = packets[next++];
        allGood &= net::decodePacket(client, packet.data(), packet.size(), work.data(), work.size(), command) ==
                   net::DecodeStatus::Decoded;
        benchmark::DoNotOptimize(command);
    }
    if (!allGood) state.SkipWithError("a packet failed its check");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_NetMemcpy(benchmark::State& state) {
    const auto payload = payloadOf(static_cast<size_t>(state.range(0)));
    std::vector<uint8_t> out(payload.size());
    for (auto _ : state) {
        std::memcpy(out.data(), payload.data(), payload.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_NetEncipher)->Arg(net::kMaxSendPayload)->Arg(64);
BENCHMARK(BM_NetDecipher)->Arg(net::kMaxSendPayload)->Arg(64);
BENCHMARK(BM_NetMemcpy)->Arg(net::kMaxSendPayload)->Arg(64);
