// The table scene's hot paths: a whole table frame mid-round (four hands, melds, 60 discards,
// the seat panels, an offer, the room labels) rendered in software, target median under 2 ms; one
// game-server message handled up to the updated scene graph, the ready-hand analysis included,
// target median under 200 us; and the peak memory of a runner playing a whole match with its
// robot against the local server stack, target under 60 MB.
#include <benchmark/benchmark.h>

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gametable/NetworkProcessCenter.h"
#include "net/protocol/messages/TableMessages.h"
#include "tests/gametable/TableFixture.h"
#include "tests/support/FrontEndScripts.h"
#include "tests/support/RunnerHarness.h"

namespace {

class BenchTable : public tabletest::TableDriver {
public:
    BenchTable() {
        setUp();
        session().gameType = 1;
        openTable(0);
        tableInfo(2, 4, 1, 0);
        center()->GameSceneOfStatusPlay(GameStatusPlay::createWithNoAutoRelease(tabletest::midRoundStatus()));
        step(0.5);
    }
    ~BenchTable() { tearDown(); }
};

void BM_TableFrameMidRound(benchmark::State& state) {
    BenchTable table;
    engine::Renderer renderer;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    for (auto _ : state) renderer.render(*scene);
    state.counters["draw_calls"] = renderer.lastDrawCalls();
}
BENCHMARK(BM_TableFrameMidRound)->Unit(benchmark::kMillisecond);

// The local player draws (its ready-hand marks are worked out) and the drawn tile goes out
// again: two messages per iteration, the figure "per_message" their mean.
void BM_TableHandlesAMessage(benchmark::State& state) {
    BenchTable table;
    CMD_S_SendCard draw{};
    draw.wCurrentUser = 0;
    draw.cbCardData = 0x26;
    CMD_S_OutCard discard{};
    discard.wOutCardUser = 0;
    discard.cbOutCardData = 0x26;
    // The drawn 0x29 of the restored round leaves first, so that every draw makes 14 tiles.
    CMD_S_OutCard first{};
    first.wOutCardUser = 0;
    first.cbOutCardData = 0x29;
    table.center()->OutCardEvent(GameOutCard::createWithNoAutoRelease(first));
    for (auto _ : state) {
        table.center()->SendCardEvent(GameSendCard::createWithNoAutoRelease(draw));
        table.center()->OutCardEvent(GameOutCard::createWithNoAutoRelease(discard));
    }
    state.counters["per_message"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 2, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TableHandlesAMessage)->Unit(benchmark::kMicrosecond);

// One whole match, the runner's robot against three server robots; reports the peak resident
// memory of the runner process.
void BM_RunnerMemoryThroughAMatch(benchmark::State& state) {
    for (auto _ : state) {
        testsupport::LocalServerStack server({"--robot-wait-ms", "200"});
        testsupport::RunnerHarness harness;
        testsupport::RunnerRun run;
        run.configFile = server.clientConfig();
        run.speed = 50;
        run.timeoutMs = 120000;
        run.arguments = {"--robot"};
        run.script = testsupport::kFirstSignInScript +
                     "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\nwait roomNumberLabel 20\n"
                     "wait kLobbyLayerName 120\nquit\n";
        testsupport::RunnerOutcome outcome = harness.run(run);
        if (outcome.exitCode != 0) state.SkipWithError("the runner did not finish the match");
        state.counters["peak_rss_mb"] = static_cast<double>(outcome.peakRssKb) / 1024.0;
        state.counters["rounds"] = static_cast<double>(outcome.logCount("table: round "));
    }
}
BENCHMARK(BM_RunnerMemoryThroughAMatch)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
