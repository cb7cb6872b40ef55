// The desktop robot's discard choice, once per turn of a watched match: a hand of three suits with
// lone honours (every discard weighed against every draw), one whose tiles are all of one suit
// (the deepest split search), and one with the wild tile under the missing-suit rule.
#include <benchmark/benchmark.h>

#include <vector>

#include "apps/tavuan/RobotDiscard.h"

namespace {

void robotDiscard(benchmark::State& state, std::vector<uint8_t> tiles, uint16_t queMen, uint8_t wild) {
    uint16_t rule[rules::TABLE_RULE_WORDS] = {};
    rule[3] = queMen;
    runner::RobotHand hand;
    hand.tiles = std::move(tiles);
    hand.tableRule = rule;
    hand.magicCard = wild;
    hand.cardLeft = [](uint8_t) { return 3; };
    for (auto _ : state) benchmark::DoNotOptimize(runner::chooseRobotDiscard(hand, {}));
}

BENCHMARK_CAPTURE(robotDiscard, LoneHonours,
                  std::vector<uint8_t>{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x17, 0x18, 0x19, 0x22, 0x26, 0x31, 0x33, 0x35},
                  0, 0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(robotDiscard, OneSuit,
                  std::vector<uint8_t>{0x01, 0x01, 0x02, 0x03, 0x03, 0x04, 0x05, 0x05, 0x06, 0x07, 0x08, 0x08, 0x09, 0x09},
                  0, 0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(robotDiscard, WildMissingSuit,
                  std::vector<uint8_t>{0x01, 0x03, 0x05, 0x05, 0x12, 0x14, 0x16, 0x17, 0x21, 0x24, 0x27, 0x29, 0x32, 0x36},
                  1, 0x05)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
