// The game-server dispatcher on the hot path: the largest records of a round and a text message
// converted from GBK, each from payload to the table receiver.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "net/protocol/room/RoomClientResponse.h"
#include "tests/net_protocol/RecordingReceivers.h"

namespace {

// Sends one fixed payload through a RoomClientResponse over and over, with a recording receiver at
// the far end. The size is passed as 16 bits, so a payload must stay below 65536 bytes; the
// largest here is 1005.
void dispatch(benchmark::State& state, uint16_t main, uint16_t sub, std::vector<uint8_t> payload,
              uint8_t gameStatus) {
    testsupport::CallLog log;
    testsupport::RecordingTableReceiver table(log);
    RoomClientResponse response;
    uint8_t option[2] = {gameStatus, 0};
    // Sent once before the timed loop, so this command's cost stays out of the figure.
    response.OnEventTCPSocketReadWithCommand({101, 100}, option, 2);
    for (auto _ : state) {
        benchmark::DoNotOptimize(response.OnEventTCPSocketReadWithCommand(
            {main, sub}, payload.data(), static_cast<uint16_t>(payload.size())));
        // Emptied each iteration, otherwise recorded calls would pile up and memory growth would
        // enter the timing.
        log.clear();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(payload.size()));
}

void BM_ProtocolSceneStatusPlay(benchmark::State& state) {
    dispatch(state, 101, 101, std::vector<uint8_t>(524, 0x11), 102);
}
BENCHMARK(BM_ProtocolSceneStatusPlay);

void BM_ProtocolGameEnd(benchmark::State& state) { dispatch(state, 100, 105, std::vector<uint8_t>(640, 0x11), 0); }
BENCHMARK(BM_ProtocolGameEnd);

void BM_ProtocolTableMessageGbk(benchmark::State& state) {
    std::vector<uint8_t> payload(4);
    for (int i = 0; i < 500; ++i) {
        payload.push_back(0xC4);  // "你"
        payload.push_back(0xE3);
    }
    payload.push_back(0);
    // Counts the text with its final zero but not the 4 bytes before it: 500 * 2 + 1 = 1001, in a
    // payload of 1005.
    uint16_t length = static_cast<uint16_t>(payload.size() - 4);
    payload[0] = 1;
    std::memcpy(payload.data() + 2, &length, 2);
    dispatch(state, 101, 300, payload, 0);
}
BENCHMARK(BM_ProtocolTableMessageGbk);

}  // namespace
