/*
 * Starts the engine on the scene made by a registered factory. setLoginSceneFactory has to run
 * before runWithLoginScene, which reads the factory once and does not look again.
 */
#include "app/StartLayer.h"

#include "engine/core/Log.h"
#include "engine/scene/Director.h"

namespace {

StartLayer::SceneFactory& loginSceneFactory() {
    static StartLayer::SceneFactory factory;
    return factory;
}

}  // namespace

StartLayer* StartLayer::create() {
    return engine::autoreleasedIfInitialised(new StartLayer());
}

void StartLayer::setLoginSceneFactory(SceneFactory factory) { loginSceneFactory() = std::move(factory); }

void StartLayer::runWithLoginScene() {
    // An unset factory and one that returns null both end in the fallback below.
    engine::Scene* scene = loginSceneFactory() ? loginSceneFactory()() : nullptr;
    if (scene == nullptr) {
        ENGINE_LOG_WARN("StartLayer: no logo scene registered, starting with an empty scene");
        scene = engine::Scene::create();
        scene->addChild(StartLayer::create());
    }
    engine::Director::getInstance()->runWithScene(scene);
}
