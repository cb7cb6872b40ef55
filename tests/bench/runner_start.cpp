// The desktop runner as a person starts it, headless, against the local server stack: a cold
// start of the process until the entry screen is shown, and the peak resident memory of a first
// start signed in up to the lobby; and the scene queries a UI script makes on every frame (a
// visible node by name) and a dump, on a scene the size of a busy table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "apps/tavuan/SceneDump.h"
#include "apps/tavuan/SceneQuery.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/RunnerHarness.h"
#include "tests/support/TestSupport.h"

namespace {

// A runner on `script` against the local stack; its wall time and peak memory.
struct RunnerRunFigures {
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
};

RunnerRunFigures runRunner(const testsupport::LocalServerStack& server, const std::filesystem::path& data,
                           const std::filesystem::path& script, const std::string& speed) {
    testsupport::ChildOptions options;
    options.environment = {"SDL_AUDIODRIVER=dummy"};
    const auto started = std::chrono::steady_clock::now();
    testsupport::ChildProcess runner({testsupport::runnerPath().string(), "--headless", "--res",
                                      testsupport::packagedResourceDir().string(), "--data", data.string(),
                                      "--config", server.clientConfig().string(), "--script", script.string(),
                                      "--log", data.string() + ".log", "--speed", speed},
                                     options);
    RunnerRunFigures figures;
    figures.ok = runner.wait(60000) == 0;
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    figures.peakKb = runner.peakRssKb();
    return figures;
}

// From the process start to the entry screen shown (its layer in the running scene), then quit.
// At --speed 1 a person also waits for the 1 s fade from the logo; at --speed 100 the fade takes
// 10 ms and the figure is the start's own work, which is what is measured here.
void BM_RunnerColdStartToEntryScreen(benchmark::State& state) {
    const std::string speed = std::to_string(state.range(0));
    testsupport::LocalServerStack server;
    testsupport::TempDir folder;
    testsupport::writeFile(folder / "entry.ui", "wait kEntryLayerName 15\nquit\n");
    for (auto _ : state) {
        const RunnerRunFigures figures = runRunner(server, folder / "data", folder / "entry.ui", speed);
        if (!figures.ok) state.SkipWithError("the runner did not reach the entry screen");
        state.SetIterationTime(figures.seconds);
    }
}
BENCHMARK(BM_RunnerColdStartToEntryScreen)->ArgName("speed")->Arg(100)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1)
    ->Repetitions(9)->ReportAggregatesOnly(true);

// A first start signed in with WeChat up to the lobby: the peak resident memory of the process.
void BM_RunnerPeakMemoryToLobby(benchmark::State& state) {
    testsupport::LocalServerStack server;
    testsupport::TempDir folder;
    testsupport::writeFile(folder / "lobby.ui",
                           "wait comformButton 15\ntap comformButton\ngone DisclaimerLayer\nwait closeButton 15\n"
                           "tap closeButton\ngone TextAnnouncementLayer\ntap weChatLoginButton\n"
                           "wait kLobbyLayerName 20\nquit\n");
    long peakKb = 0;
    int run = 0;
    for (auto _ : state) {
        const RunnerRunFigures figures =
            runRunner(server, folder / ("data-" + std::to_string(++run)), folder / "lobby.ui", "20");
        if (!figures.ok) state.SkipWithError("the runner did not reach the lobby");
        peakKb = std::max(peakKb, figures.peakKb);
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_RunnerPeakMemoryToLobby)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

// Four layers of 34 tiles with a label each, a few panels: about 300 nodes.
engine::Scene* busyScene() {
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    engine::Scene* scene = engine::Scene::create();
    for (int seat = 0; seat < 4; ++seat) {
        engine::Layer* layer = engine::Layer::create();
        layer->setName("Seat_" + std::to_string(seat));
        scene->addChild(layer, seat);
        for (int i = 0; i < 34; ++i) {
            engine::Sprite* tile = engine::Sprite::createWithSpriteFrameName("south_hand_tile_11.png");
            tile->setContentSize({60, 90});
            tile->setPosition(static_cast<float>(i * 36), static_cast<float>(seat * 150));
            tile->setName("Tile");
            auto* mark = engine::Label::createWithSystemFont("1", "Arial", 12);
            tile->addChild(mark);
            layer->addChild(tile);
        }
    }
    auto* button = engine::LayerColor::create(engine::Color4B(1, 2, 3, 255), 100, 40);
    button->setName("Button_Continue");
    scene->addChild(button, 10);
    director->runWithScene(scene);
    director->stepFrames(1);
    return scene;
}

void BM_ScriptWaitLooksUpANode(benchmark::State& state) {
    engine::Scene* scene = busyScene();
    for (auto _ : state) benchmark::DoNotOptimize(runner::frontmostVisibleNode(scene, "Button_Continue"));
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_ScriptWaitLooksUpANode)->Unit(benchmark::kMicrosecond);

void BM_ScriptDumpsTheScene(benchmark::State& state) {
    engine::Scene* scene = busyScene();
    for (auto _ : state) benchmark::DoNotOptimize(runner::dumpSceneJson(*scene));
    engine::Director::getInstance()->reset();
}
BENCHMARK(BM_ScriptDumpsTheScene)->Unit(benchmark::kMicrosecond);

}  // namespace
