// The game server's per-packet paths: a table event turned into its wire record, the play scene
// of a reconnecting seat, and the frame guard reading a client's packets.
#include <benchmark/benchmark.h>

#include <vector>

#include "net/PacketCipher.h"
#include "net/PacketCodec.h"
#include "server/game/Events.h"
#include "server/game/Scene.h"
#include "server/net/FrameGuard.h"
#include "server/net/GameRecords.h"

namespace {

using namespace server::game;

void BM_GameEndRecord(benchmark::State& state) {
    GameEnd end;
    end.wHuUser = 1;
    end.cbHuCard = 0x15;
    end.lGameScore = {3, -1, -1, -1};
    end.cbCardCount = {13, 13, 13, 14};
    EventBody body = end;
    for (auto _ : state) {
        benchmark::DoNotOptimize(server::net::gameEventPacket(body));
    }
}
BENCHMARK(BM_GameEndRecord);

void BM_DiscardRecord(benchmark::State& state) {
    EventBody body = OutCard{2, 0x23};
    for (auto _ : state) {
        benchmark::DoNotOptimize(server::net::gameEventPacket(body));
    }
}
BENCHMARK(BM_DiscardRecord);

void BM_PlayScenePackets(benchmark::State& state) {
    Scene scene;
    scene.cbGameStatus = kStatusPlay;
    StatusPlay play;
    play.cbCardCount = {13, 13, 13, 13};
    scene.status = play;
    for (auto _ : state) {
        benchmark::DoNotOptimize(server::net::scenePackets(scene));
    }
}
BENCHMARK(BM_PlayScenePackets);

// A client's stream of discards and keep-alive answers, cut and deciphered.
void BM_FrameGuardStream(benchmark::State& state) {
    net::PacketCipher client(net::CipherRole::Client, [] { return 0x2468ACE0u; });
    std::vector<uint8_t> stream;
    uint8_t buffer[net::kSendBufferSize];
    for (int i = 0; i < 64; ++i) {
        uint8_t tile = static_cast<uint8_t>(1 + i % 9);
        size_t size = i % 2 ? net::encodePacket(client, 0, 1, nullptr, 0, buffer, sizeof buffer)
                            : net::encodePacket(client, 100, 1, &tile, 1, buffer, sizeof buffer);
        stream.insert(stream.end(), buffer, buffer + size);
    }
    for (auto _ : state) {
        server::net::FrameGuard guard;
        benchmark::DoNotOptimize(guard.feed(stream.data(), stream.size()));
    }
    state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_FrameGuardStream);

}  // namespace
