// What a UI script asks of the running scene: a visible node by name (every frame of a wait) and
// a dump, on a scene the size of a busy table. The runner's cold start and its memory up to the
// lobby are measured by the front end's benchmarks, with its screens.
#include <benchmark/benchmark.h>

#include <string>

#include "apps/tavuan/SceneDump.h"
#include "apps/tavuan/SceneQuery.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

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
