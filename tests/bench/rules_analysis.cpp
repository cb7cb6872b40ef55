// Hand analysis on the main thread: the win test, and the two prompt computations that run up to
// 34 win tests per tap. "Worst" hands are the slowest found by hill climbing from random hands on
// the measured time of the call; "typical" runs over a fixed sample of random hands. Wild tile
// 0x05. "FifthCopy" hands hold four of a tile, so that trying it once more leaves the tables and
// takes the direct search.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "rules/GameLogic.h"
#include "rules/SuitTables.h"

namespace {

using namespace rules;

constexpr uint8_t WILD_INDEX = 4;  // tile 0x05

// Ranks followed by a suit letter: a, b, c numbered suits, z honours.
CardIndexArray counts(const std::string& notation) {
    CardIndexArray c{};
    std::string ranks;
    for (char ch : notation) {
        if (ch >= '1' && ch <= '9') {
            ranks += ch;
            continue;
        }
        const int suit = ch == 'a' ? 0 : ch == 'b' ? 1 : ch == 'c' ? 2 : 3;
        for (char r : ranks) ++c[suit * 9 + (r - '1')];
        ranks.clear();
    }
    return c;
}

struct Setup {
    bool magic;
    int city;
};

void configure(CGameLogic& logic, const Setup& setup) {
    logic.SetGameCity(setup.city, 0, 0);
    if (setup.magic) logic.SetMagicIndex(WILD_INDEX);
}

// Random hands of a size with exactly `wilds` copies of the wild tile (wilds < 0: no wild tile).
std::vector<CardIndexArray> sample(int size, int wilds, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<CardIndexArray> hands;
    while (hands.size() < 64) {
        CardIndexArray c{};
        int held = 0;
        if (wilds > 0) held = c[WILD_INDEX] = static_cast<uint8_t>(wilds);
        while (held < size) {
            const auto i = static_cast<int>(rng() % MAX_CARD_KIND);
            if ((wilds >= 0 && i == WILD_INDEX) || c[i] == 4) continue;
            ++c[i];
            ++held;
        }
        hands.push_back(c);
    }
    return hands;
}

template <typename Run>
void runOver(benchmark::State& state, const Setup& setup, const std::vector<CardIndexArray>& hands, Run run) {
    CGameLogic logic;
    configure(logic, setup);
    size_t next = 0;
    for (auto _ : state) {
        run(logic, hands[next]);
        next = (next + 1) % hands.size();
    }
}

void winTest(const CGameLogic& logic, const CardIndexArray& hand) {
    tagChiHuResult result;
    benchmark::DoNotOptimize(logic.AnalyseChiHuCard(hand, nullptr, 0, 0, 0, result));
}

void tingCardEx(const CGameLogic& logic, const CardIndexArray& hand) {
    tagTingCardResult result;
    benchmark::DoNotOptimize(logic.AnalyseTingCardEx(hand, nullptr, 0, result));
    benchmark::DoNotOptimize(result);
}

void tingCard2(const CGameLogic& logic, const CardIndexArray& hand) {
    tagTingCardResult result;
    logic.AnalyseTingCard2(hand, nullptr, 0, result);
    benchmark::DoNotOptimize(result);
}

using Analysis = void (*)(const CGameLogic&, const CardIndexArray&);

void BM_Rules(benchmark::State& state, Analysis analysis, Setup setup, std::string hand) {
    runOver(state, setup, {counts(hand)}, analysis);
}

void BM_RulesTypical(benchmark::State& state, Analysis analysis, int size, int wilds) {
    runOver(state, Setup{wilds >= 0, 0}, sample(size, wilds, static_cast<uint32_t>(size * 10 + wilds + 1)),
            analysis);
}

// What the first win test pays once: building the block tables. Reports their size.
void BM_RulesTableBuild(benchmark::State& state) {
    size_t bytes = 0;
    for (auto _ : state) {
        const detail::WinTables tables = detail::buildWinTables();
        bytes = tables.bytes();
        benchmark::DoNotOptimize(tables.suits.data());
    }
    state.counters["table_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_RulesTableBuild)->Unit(benchmark::kMillisecond);

constexpr Setup PLAIN{false, 0};
constexpr Setup WILD{true, 0};

}  // namespace

// Win test on 14 tiles.
BENCHMARK_CAPTURE(BM_Rules, WinTest_NoWildTile_Worst, winTest, PLAIN, "888a112579b3489c6z");
BENCHMARK_CAPTURE(BM_Rules, WinTest_Wild0_Worst, winTest, WILD, "12799a223b279c145z");
BENCHMARK_CAPTURE(BM_Rules, WinTest_Wild1_Worst, winTest, WILD, "1112225a1b5566c66z");
BENCHMARK_CAPTURE(BM_Rules, WinTest_Wild2_Worst, winTest, WILD, "455678a7b17c34477z");
BENCHMARK_CAPTURE(BM_Rules, WinTest_Wild3_Worst, winTest, WILD, "1155589a8b125556c");
BENCHMARK_CAPTURE(BM_Rules, WinTest_NoWildTile_Winning, winTest, PLAIN, "123a456a789b234c55z");
BENCHMARK_CAPTURE(BM_RulesTypical, WinTest_NoWildTile, winTest, 14, -1);
BENCHMARK_CAPTURE(BM_RulesTypical, WinTest_Wild1, winTest, 14, 1);
BENCHMARK_CAPTURE(BM_RulesTypical, WinTest_Wild2, winTest, 14, 2);
BENCHMARK_CAPTURE(BM_RulesTypical, WinTest_Wild3, winTest, 14, 3);

// Which discards leave a 14-tile hand ready.
BENCHMARK_CAPTURE(BM_Rules, TingCardEx_NoWildTile_Worst, tingCardEx, PLAIN, "236a13579b1456c14z");
BENCHMARK_CAPTURE(BM_Rules, TingCardEx_Wild0_Worst, tingCardEx, WILD, "378b136789c12347z");
BENCHMARK_CAPTURE(BM_Rules, TingCardEx_Wild1_Worst, tingCardEx, WILD, "1258a35679b78c125z");
BENCHMARK_CAPTURE(BM_Rules, TingCardEx_Wild2_Worst, tingCardEx, WILD, "25568a3457b135c24z");
BENCHMARK_CAPTURE(BM_Rules, TingCardEx_Wild3_Worst, tingCardEx, WILD, "4445556a8b2368c35z");
BENCHMARK_CAPTURE(BM_RulesTypical, TingCardEx_NoWildTile, tingCardEx, 14, -1);
BENCHMARK_CAPTURE(BM_RulesTypical, TingCardEx_Wild1, tingCardEx, 14, 1);
BENCHMARK_CAPTURE(BM_RulesTypical, TingCardEx_Wild2, tingCardEx, 14, 2);
BENCHMARK_CAPTURE(BM_RulesTypical, TingCardEx_Wild3, tingCardEx, 14, 3);

// Which tiles win for a 13-tile hand.
BENCHMARK_CAPTURE(BM_Rules, TingCard2_NoWildTile_Worst, tingCard2, PLAIN, "122a157b145c2455z");
BENCHMARK_CAPTURE(BM_Rules, TingCard2_Wild0_Worst, tingCard2, WILD, "11122a11333b5c34z");
BENCHMARK_CAPTURE(BM_Rules, TingCard2_Wild1_Worst, tingCard2, WILD, "11258a125b115c26z");
BENCHMARK_CAPTURE(BM_Rules, TingCard2_Wild2_Worst, tingCard2, WILD, "344557a1137c237z");
BENCHMARK_CAPTURE(BM_Rules, TingCard2_Wild3_Worst, tingCard2, WILD, "135556a4b46778c7z");
BENCHMARK_CAPTURE(BM_Rules, TingCard2_NineGates, tingCard2, PLAIN, "1112345678999a");
BENCHMARK_CAPTURE(BM_Rules, TingCard2_Wild3_FifthCopy, tingCard2, WILD, "555a1111b234b67c9z");
BENCHMARK_CAPTURE(BM_Rules, TingCard2_Wild2_FifthCopy, tingCard2, WILD, "55a1111b2345b67c9z");
BENCHMARK_CAPTURE(BM_RulesTypical, TingCard2_NoWildTile, tingCard2, 13, -1);
BENCHMARK_CAPTURE(BM_RulesTypical, TingCard2_Wild1, tingCard2, 13, 1);
BENCHMARK_CAPTURE(BM_RulesTypical, TingCard2_Wild2, tingCard2, 13, 2);
BENCHMARK_CAPTURE(BM_RulesTypical, TingCard2_Wild3, tingCard2, 13, 3);
