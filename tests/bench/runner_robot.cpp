// The desktop robot's discard choice, once per turn of a watched match: a hand of three suits with
// lone honours (every discard weighed against every draw), one of a single suit that a discard
// leaves ready (the ready-hand path), one with the wild tile under the missing-suit rule, and a
// fixed sample of hands crowded into one suit (the deepest split searches).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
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
                  std::vector<uint8_t>{0x01, 0x01, 0x01, 0x02, 0x02, 0x04, 0x04, 0x05, 0x05, 0x07, 0x07, 0x08, 0x09, 0x09},
                  0, 0)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(robotDiscard, WildMissingSuit,
                  std::vector<uint8_t>{0x01, 0x03, 0x05, 0x05, 0x12, 0x14, 0x16, 0x17, 0x21, 0x24, 0x27, 0x29, 0x32, 0x36},
                  1, 0x05)
    ->Unit(benchmark::kMicrosecond);

// Eleven tiles of one suit and three of the others.
void robotDiscardTypical(benchmark::State& state) {
    std::mt19937 random(7);
    std::vector<std::vector<uint8_t>> hands;
    while (hands.size() < 64) {
        std::vector<uint8_t> wall;
        for (uint8_t rank = 1; rank <= 9; ++rank) wall.insert(wall.end(), 4, rank);
        std::shuffle(wall.begin(), wall.end(), random);
        std::vector<uint8_t> tiles(wall.begin(), wall.begin() + 11);
        for (int i = 0; i < 3; ++i) tiles.push_back(static_cast<uint8_t>(0x11 + random() % 9 + (i == 2 ? 0x10 : 0)));
        hands.push_back(tiles);
    }
    runner::RobotHand hand;
    hand.cardLeft = [](uint8_t) { return 3; };
    size_t next = 0;
    for (auto _ : state) {
        hand.tiles = hands[next++ % hands.size()];
        benchmark::DoNotOptimize(runner::chooseRobotDiscard(hand, {}));
    }
}
BENCHMARK(robotDiscardTypical)->Unit(benchmark::kMicrosecond);

}  // namespace
