// Re-entering a table mid-round: the whole table (four hands, melds, 60 discards, the panels, the
// wild tile, the offer) rebuilt from the game server's status message. Target median under 5 ms.
#include <benchmark/benchmark.h>

#include "app/AppData.h"
#include "engine/scene/Director.h"
#include "gametable/NetworkProcessCenter.h"
#include "net/protocol/messages/TableMessages.h"
#include "tests/gametable/TableFixture.h"

namespace {

void BM_TableRestoredMidRound(benchmark::State& state) {
    tabletest::TableDriver table;
    table.setUp();
    // A guest's table: the panels show the packaged faces, no head picture is fetched.
    const int logonKind = AppData::GetInstance()->getLogonKind();
    AppData::GetInstance()->setLogonKind(0);
    table.session().gameType = 1;
    table.openTable(0);
    table.tableInfo(2, 4, 1, 0);
    const CMD_S_StatusPlay status = tabletest::midRoundStatus();
    for (auto _ : state) {
        table.center()->GameSceneOfStatusPlay(GameStatusPlay::createWithNoAutoRelease(status));
        state.PauseTiming();
        engine::Director::getInstance()->stepFrames(1);  // what the rebuild let go of goes
        state.ResumeTiming();
    }
    table.tearDown();
    AppData::GetInstance()->setLogonKind(logonKind);
}
BENCHMARK(BM_TableRestoredMidRound)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
