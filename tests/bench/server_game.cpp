// The game server's hot paths: a table driven by robots (every action asks the rules library for
// wins, kongs and ready hands), a seat's view on its own turn, and storing a finished round.
#include <benchmark/benchmark.h>

#include "server/game/Table.h"
#include "server/robots/RobotSeats.h"
#include "server/store/Store.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace server::game;

TableRule benchRule(uint16_t city, uint16_t type) {
    TableRule rule;
    rule.wGameCity = city;
    rule.wGameType = type;
    rule.wPlayCount = 4;
    rule.wKaZi = rule.wLianJiu = rule.wBanBanGao = rule.wDaJiangMo = city;
    return rule;
}

// Plays a whole four-round match of robots; returns the number of actions taken.
int playMatch(const TableRule& rule, uint64_t seed) {
    ManualClock clock;
    TableConfig config;
    config.rule = rule;
    config.seed = seed;
    Table table(config, clock);
    server::robots::RobotSeats robots(seed);
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        table.sit(chair, SeatInfo{chair + 1u, "robot"});
        robots.assign(chair);
    }
    int actions = 0;
    for (int guard = 0; guard < 1000 && table.phase() != TablePhase::MatchOver; ++guard) {
        actions += robots.run(table);
        table.takeEvents();
        if (std::optional<int64_t> next = table.nextDeadlineMs()) {
            clock.setMs(*next);
            table.poll();
        }
    }
    return actions;
}

void BM_ServerRobotMatch(benchmark::State& state) {
    TableRule rule = benchRule(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    uint64_t seed = 1;
    int64_t actions = 0;
    for (auto _ : state) {
        actions += playMatch(rule, seed++);
    }
    state.counters["actions/s"] = benchmark::Counter(static_cast<double>(actions), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ServerRobotMatch)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})->Unit(benchmark::kMillisecond);

// What a robot (or a reconnecting client's scene) asks of the table on the dealer's first turn.
void BM_ServerTurnView(benchmark::State& state) {
    ManualClock clock;
    TableConfig config;
    config.rule = benchRule(static_cast<uint16_t>(state.range(0)), static_cast<uint16_t>(state.range(1)));
    Table table(config, clock);
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        table.sit(chair, SeatInfo{chair + 1u, "p"});
        table.ready(chair);
    }
    for (uint16_t chair = 0; chair < kChairs && config.rule.hasPaoStage(); ++chair) {
        table.choosePao(chair, 1, 0);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.viewFor(0));
    }
}
BENCHMARK(BM_ServerTurnView)->Args({0, 0})->Args({1, 1});

void BM_ServerStoreRound(benchmark::State& state) {
    testsupport::TempDir dir;
    server::store::Store store;
    store.open(server::store::Store::fileIn(dir.path()));
    std::array<server::store::SeatedPlayer, 4> players;
    for (auto& player : players) {
        player.userId = store.accounts().registerGuest("bench")->account.userId;
        player.nickname = "bench";
    }
    int64_t roomId = store.rooms().createRoom(players[0].userId, {0, 4, 0, 0, 0, 0, 0, 0}, 1)->roomId;
    int64_t matchId = *store.records().beginMatch(roomId, players);
    server::store::RoundRecord round;
    round.matchId = matchId;
    round.dealText = std::string(180, '1');
    round.stepText = std::string(900, '2');
    for (auto _ : state) {
        ++round.roundIndex;
        benchmark::DoNotOptimize(store.records().recordRound(round, {}));
    }
}
BENCHMARK(BM_ServerStoreRound)->Unit(benchmark::kMicrosecond);

}  // namespace
