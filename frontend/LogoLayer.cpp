/*
 * Shows the splash picture, then on the first scheduler tick initialises the game and moves on to
 * the entry scene.
 */
#include "frontend/LogoLayer.h"

#include "app/ScreenBackground.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"
#include "frontend/TAVU_EntryLayer.h"
#include "gametable/GameControl.h"

namespace {

constexpr const char* kPicture = "tavu_android_load_bg.jpg";

}  // namespace

engine::Scene* LogoLayer::createScene() {
    auto* layer = new LogoLayer();
    if (!layer->init()) {
        delete layer;
        layer = nullptr;
    } else {
        layer->autorelease();
    }
    return screens::sceneWith("LogoScene", layer);
}

// The splash picture is shown once; it need not stay decoded for the rest of the run.
LogoLayer::~LogoLayer() { engine::TextureCache::getInstance()->removeTextureForKey(kPicture); }

bool LogoLayer::init() {
    if (!Layer::init()) {
        return false;
    }
    setName("LogoLayer");
    screens::addFullScreenPicture(this, kPicture, 0);
    // Delay 0 puts the callback on a tick after init has returned, so initGame and replaceScene do
    // not run while createScene is still building this scene.
    scheduleOnce([this](float) { onFirstFrame(); }, 0, "logoFirstFrame");
    return true;
}

void LogoLayer::onFirstFrame() {
    // initGame has to return before the entry scene is created in the next statement.
    GameControl::GetInstance()->initGame();
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kEntryFade, TAVU_EntryLayer::createScene()));
}
