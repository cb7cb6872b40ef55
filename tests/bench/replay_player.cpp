// The replay player's step back in a long round: a recorded round of 240 steps played to its end,
// then one step back at a time (the forward play that brings it back to the end is not timed).
// Target: median under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "replay/RepProcessCenter.h"
#include "tests/replay/ReplayFixture.h"

namespace {

// Four players draw and discard in turn, with a peng, kongs and a ready hand among the steps.
std::string longRound(int steps) {
    std::string text;
    int written = 0;
    for (int turn = 0; written < steps; ++turn) {
        const int chair = turn % 4;
        char tile[8];
        std::snprintf(tile, sizeof tile, "%x", 0x01 + turn % 9 + (turn / 9 % 3) * 16);
        const std::string c = std::to_string(chair);
        text += c + ":S:" + tile + "," + c + ":O:" + tile + ",";
        written += 2;
        if (turn % 17 == 5 && written < steps) {
            text += std::to_string((chair + 1) % 4) + ":P:" + tile + ",";
            ++written;
        }
        if (turn % 23 == 9 && written < steps) {
            text += c + ":T,";
            ++written;
        }
    }
    return text + "0:F:3:-1:-1:-1";
}

const char* const kDeal =
    "A:0:1:2:3:4:5:6:7:8:9:11:12:13:14:15,A:1:21:22:23:24:25:26:27:28:29:31:32:33:34,"
    "A:2:1:2:3:4:5:6:7:8:9:11:12:13:14,A:3:21:22:23:24:25:26:27:28:29:35:36:37:31,M:1:0:0:1E";

void BM_ReplayStepBackInALongRound(benchmark::State& state) {
    replaytest::ReplayDriver driver;
    driver.setUp();
    const int steps = static_cast<int>(state.range(0));
    if (!driver.open(replaytest::replayAnswer({"0:甲", "1:乙", "2:丙", "3:丁"}, kDeal, longRound(steps)))) {
        state.SkipWithError("no replay");
        driver.tearDown();
        return;
    }
    RepProcessCenter* replay = driver.replay();
    replay->pausePlay();
    auto playToTheEnd = [replay] {
        while (!replay->getRepEnded()) replay->Processing(1.0f);
        replay->ReverseGameEndEvent();
    };
    playToTheEnd();
    for (auto _ : state) {
        if (replay->getCurStep() < 0) {
            state.PauseTiming();
            replay->BackProcessRepOrder();  // back to before the start
            playToTheEnd();
            state.ResumeTiming();
        }
        replay->BackProcessRepOrder();
    }
    state.counters["steps"] = static_cast<double>(replay->getSteps().size());
    driver.tearDown();
}
BENCHMARK(BM_ReplayStepBackInALongRound)->Arg(240)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
