// Opening the match history with 200 matches, all under the first tab: the screen built, the list
// answer handed to it and the first frame rendered in software. Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "app/AppData.h"
#include "app/GlobalUserData.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "replay/TAVU_HistoryScoreLayer.h"
#include "services/MallNetResultParser.h"
#include "services/WebServiceEvents.h"
#include "tests/replay/ReplayFixture.h"

namespace {

// Builds the list answer as JSON text, with four seats per match; zero matches give an empty list.
// User ids are 1001 to 1004 in each match, so the user 1002 set by the benchmark sits in seat 2
// throughout.
std::string historyAnswer(int matches) {
    std::string json = R"({"Retcode":1,"Messagee":"","list":[)";
    for (int i = 0; i < matches; ++i) {
        json += (i ? "," : "") + std::string("{\"GameNum\":\"") + std::to_string(1000 + i) + "\",\"RoomNum\":" +
                std::to_string(100000 + i) + ",\"CityType\":" + std::string("0") +
                ",\"Time1\":\"2026-12-20 20:15\",\"Time2\":\"2026-12-20 20:40\",\"PlayCount\":4";
        for (int seat = 1; seat <= 4; ++seat) {
            const std::string s = std::to_string(seat);
            // Scores stay within -8 to 8: match 5, seat 4 gives 20 % 17 - 8 = -5.
            json += ",\"UserID_" + s + "\":" + std::to_string(1000 + seat) + ",\"UserName_" + s + "\":\"玩家" + s +
                    "号的名字\",\"UserScore_" + s + "\":" + std::to_string((i * seat) % 17 - 8);
        }
        json += "}";
    }
    return json + "]}";
}

void BM_HistoryOpensWithManyMatches(benchmark::State& state) {
    replaytest::ReplayDriver driver;
    driver.setUp();
    AppData::GetInstance()->getUserData()->dwUserID = 1002;
    // Parsed once ahead of the loop, so JSON parsing is not part of the measured time; each
    // iteration posts this same answer.
    ResultDictionaryPtr answer = MallNetResultParser::ResponseGetRecordRoomGameList(historyAnswer(static_cast<int>(state.range(0))));
    engine::Director* director = engine::Director::getInstance();
    engine::Renderer renderer;
    size_t rows = 0;
    for (auto _ : state) {
        engine::Scene* lobby = engine::Scene::create();
        director->runWithScene(lobby);
        director->stepFrames(1);
        TAVU_HistoryScoreLayer* history = TAVU_HistoryScoreLayer::create();
        lobby->addChild(history);
        // Posted only after the layer is created and in the scene, because a notification reaches
        // just the observers registered by then. The frame stepped next runs before the render.
        engine::NotificationCenter::getInstance()->postNotification(services::GET_RECORD_ROOMGAME_LIST_EVENT, answer.get());
        director->stepFrames(1);
        renderer.render(*lobby);
        // Read before the reset below, while the scene still holds the layer. A missing list view
        // counts as 0 rows, which shows up in the reported counter.
        rows = history->getListView() ? history->getListView()->getItems().size() : 0;
        // Tearing down the old scene is left untimed, and the next iteration starts from a reset
        // director.
        state.PauseTiming();
        director->reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = static_cast<double>(rows);
    driver.tearDown();
}
BENCHMARK(BM_HistoryOpensWithManyMatches)->Arg(200)->Unit(benchmark::kMillisecond)->Repetitions(3);

}  // namespace
