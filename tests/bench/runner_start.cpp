// The desktop runner as a person starts it, headless: a cold start of the process until its
// script has seen the first screen and quit, with the process's peak resident memory; and the
// scene queries a UI script makes on every frame (a visible node by name) and a dump, on a scene
// the size of a busy table.
#include <benchmark/benchmark.h>

#include <algorithm>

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

void BM_RunnerColdStartHeadless(benchmark::State& state) {
    testsupport::TempDir folder;
    // Start-up, launch, the first frame of the first scene, teardown.
    testsupport::writeFile(folder / "start.ui", "quit\n");
    long peakKb = 0;
    for (auto _ : state) {
        testsupport::ChildOptions options;
        options.environment = {"SDL_AUDIODRIVER=dummy"};
        testsupport::ChildProcess runner({testsupport::runnerPath().string(), "--headless", "--res",
                                          testsupport::packagedResourceDir().string(), "--data",
                                          (folder / "data").string(), "--script", (folder / "start.ui").string(),
                                          "--log", (folder / "log.txt").string()},
                                         options);
        if (runner.wait(30000) != 0) state.SkipWithError("the runner did not end with 0");
        peakKb = std::max(peakKb, runner.peakRssKb());
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_RunnerColdStartHeadless)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)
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
