/*
 * Runs a handover between two scenes by acting as a scene itself. Entering it turns event dispatch
 * off, enters the incoming scene and starts the effect; the effect flips the shown scene and then
 * calls finish, which asks the director to replace the transition. Leaving it turns dispatch back
 * on, exits the outgoing scene and settles the incoming one according to finished_.
 * takeOutgoingScene has to come before onEnter for the outgoing scene to be told.
 */
#include "engine/scene/TransitionScene.h"

#include <climits>

#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionSequence.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || !Scene::init()) {
        return false;
    }
    // A negative or NaN duration fails the comparison and becomes 0.
    duration_ = duration > 0.0f ? duration : 0.0f;
    inScene_ = inScene;
    return true;
}

void TransitionScene::takeOutgoingScene(Scene* outgoing, bool cleanupOutgoing) {
    outScene_ = outgoing;
    cleanupOutScene_ = cleanupOutgoing;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    eventDispatcher_->setEnabled(false);
    if (outScene_) {
        outScene_->onExitTransitionDidStart();
    }
    inScene_->onEnter();
    startTransition();
}

void TransitionScene::onExit() {
    Scene::onExit();
    eventDispatcher_->setEnabled(true);
    if (outScene_) {
        outScene_->onExit();
        if (cleanupOutScene_) {
            outScene_->cleanup();
        }
        // Drops the retained reference only after exit and optional cleanup have used the scene.
        outScene_ = nullptr;
    }
    if (finished_) {
        inScene_->onEnterTransitionDidFinish();
    } else {
        // Replaced by another scene before the end: the incoming scene never runs.
        inScene_->onExit();
        inScene_->cleanup();
    }
}

void TransitionScene::finish() {
    if (finished_) {
        return;
    }
    // Set before the scene is replaced because onExit reads it to choose between completing and
    // abandoning the incoming scene; it also makes a second call do nothing.
    finished_ = true;
    Director::getInstance()->replaceScene(inScene_.get());
}

void TransitionScene::visit(RenderContext& context, const AffineTransform& parentTransform) {
    if (!isVisible()) {
        return;
    }
    Scene* shown = showingInScene_ ? inScene_.get() : outScene_.get();
    if (shown) {
        shown->visit(context, parentTransform);
    }
    // The transition's own children are drawn after the shown scene, which lets the fade layer
    // cover it.
    Scene::visit(context, parentTransform);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    if (!transition->initWithDuration(duration, scene)) {
        delete transition;
        return nullptr;
    }
    transition->fadeLayer_ = LayerColor::create(Color4B(color, 0));
    transition->addChild(transition->fadeLayer_, INT_MAX);
    transition->autorelease();
    return transition;
}

void TransitionFade::startTransition() {
    // A duration of 1.0 gives 0.5 to each fade, with the scene switch between them while the layer
    // is opaque.
    float half = getDuration() / 2.0f;
    fadeLayer_->setOpacity(0);
    fadeLayer_->runAction(Sequence::create(FadeIn::create(half),
                                           CallFunc::create([this] { showInScene(); }),
                                           FadeOut::create(half),
                                           CallFunc::create([this] { finish(); }), nullptr));
}

}  // namespace engine
