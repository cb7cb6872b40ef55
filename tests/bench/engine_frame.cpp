// The frame loop's own work on a busy table scene: one frame with many nodes running actions and
// many timers; a touch (began + ended) routed through a large scene graph; a custom event with a
// few dozen listeners. No rendering is attached.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

// A scene of `layers` layers with `perLayer` sprites each, like the table's tile layers.
Scene* tableScene(int layers, int perLayer) {
    Director* director = Director::getInstance();
    // The director is shared by the benchmarks in this process, so each scene starts from a reset
    // one.
    director->reset();
    Scene* scene = Scene::create();
    for (int l = 0; l < layers; ++l) {
        Layer* layer = Layer::create();
        scene->addChild(layer, l);
        for (int i = 0; i < perLayer; ++i) {
            Sprite* tile = Sprite::createWithSpriteFrameName("south_hand_tile_11.png");
            tile->setContentSize({60, 90});
            // x wraps after 32 tiles (32 * 40 = 1280), so tile 32 lands on the place of tile 0.
            // Each layer sits 50 higher than the one before.
            tile->setPosition(static_cast<float>(i * 40 % 1280), static_cast<float>(l * 50));
            // The z-orders cycle through 0, 1 and 2, so they differ from the order of insertion.
            layer->addChild(tile, i % 3);
        }
    }
    director->runWithScene(scene);
    // Runs one frame here, so that the new scene's first frame stays out of the measured loops.
    director->stepFrames(1);
    return scene;
}

void BM_EngineFrameWithActionsAndTimers(benchmark::State& state) {
    const int animated = static_cast<int>(state.range(0));
    // The count is spread over ten layers, 20 tiles each for 200 and 100 each for 1000. It must be
    // a multiple of ten, or the division drops tiles that the items figure below still counts.
    Scene* scene = tableScene(10, animated / 10);
    int fired = 0;
    int i = 0;
    for (Node* layer : scene->getChildren()) {
        for (Node* tile : layer->getChildren()) {
            // One cycle lasts 0.5 + 0.25 + 0.25 + 0.5 = 1.5 seconds. The two moves cancel out, so
            // tiles do not drift however long the run is. The nullptr ends the argument list.
            tile->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, {0, 10}), FadeOut::create(0.25f), FadeIn::create(0.25f),
                MoveBy::create(0.5f, {0, -10}), nullptr)));
            // The intervals cycle through seven values from 0.05 to 0.35 seconds, which spreads
            // the timers over different frames.
            tile->schedule([&fired](float) { ++fired; }, 0.05f * static_cast<float>(i++ % 7 + 1),
                           "timer");
        }
    }
    Director* director = Director::getInstance();
    for (auto _ : state) {
        director->stepFrames(1);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * animated);
    // The timers hold a reference to fired, so the director is reset while that variable still
    // exists.
    director->reset();
}
BENCHMARK(BM_EngineFrameWithActionsAndTimers)->Arg(200)->Arg(1000);

void BM_EngineTouchThroughLargeScene(benchmark::State& state) {
    // Makes 20 * 50 = 1000 tiles.
    Scene* scene = tableScene(20, 50);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    int began = 0;
    // One listener per tile of the front layer (the player's hand) and one per layer.
    for (Node* layer : scene->getChildren()) {
        for (Node* tile : layer->getChildren()) {
            auto* listener = EventListenerTouchOneByOne::create();
            listener->setSwallowTouches(true);
            listener->onTouchBegan = [tile, &began](Touch* touch, Event*) {
                ++began;
                // The touch at (5, 5) is taken into the tile's own space. Front layer tiles sit at
                // y = 950 and are 90 high, so none of those fifty can claim it.
                Vec2 local = tile->convertToNodeSpace(touch->getLocation());
                return Rect(Vec2::ZERO, tile->getContentSize()).containsPoint(local);
            };
            listener->onTouchEnded = [](Touch*, Event*) {};
            dispatcher->addEventListenerWithSceneGraphPriority(listener, tile);
            // Layers other than the last stop after their first tile, which gives 19 + 50 = 69
            // listeners.
            if (layer != scene->getChildren().back()) {
                break;
            }
        }
    }
    for (auto _ : state) {
        dispatcher->dispatchTouch(EventTouch::EventCode::BEGAN, 1, {5, 5});
        // Ends the touch with the same id, so the next iteration begins a new one.
        dispatcher->dispatchTouch(EventTouch::EventCode::ENDED, 1, {5, 5});
    }
    benchmark::DoNotOptimize(began);
    Director::getInstance()->reset();
}
BENCHMARK(BM_EngineTouchThroughLargeScene);

void BM_EngineCustomEvent(benchmark::State& state) {
    Director::getInstance()->reset();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    int calls = 0;
    // Forty listeners share ten names, four to a name: EVENT_3 reaches those added at i = 3, 13,
    // 23 and 33.
    for (int i = 0; i < 40; ++i) {
        dispatcher->addCustomEventListener("EVENT_" + std::to_string(i % 10),
                                           [&calls](EventCustom*) { ++calls; });
    }
    // Built ahead of the loop, so that making the string is not timed.
    const std::string name = "EVENT_3";
    for (auto _ : state) {
        dispatcher->dispatchCustomEvent(name, &calls);
    }
    benchmark::DoNotOptimize(calls);
    Director::getInstance()->reset();
}
BENCHMARK(BM_EngineCustomEvent);

}  // namespace
