/*
 * Runs frames and carries out scene changes at one fixed point inside them. The scene calls edit
 * the stack and record nextScene_, and switchToNextScene later sends the exit and enter callbacks,
 * so a scene is not swapped out in the middle of its own update. sendCleanupToScene_ travels with
 * the request and tells that step whether the outgoing scene is finished or merely covered. Ending
 * is deferred too: end() sets a flag, and the next mainLoop does the teardown in purge().
 */
#include "engine/scene/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

namespace engine {
namespace {

constexpr Size kDefaultDesignSize{1280.0f, 720.0f};

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes released during static teardown still reach their scheduler.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()),
      clock_(std::make_unique<ManualClock>()) {
    // The root is looked up on each call, so a scene change needs no new registration.
    eventDispatcher_->setSceneGraphRoot([this]() -> Node* { return runningScene_.get(); });
}

// --- time -----------------------------------------------------------------------------------

void Director::setClock(std::unique_ptr<Clock> clock) {
    if (!clock) {
        return;
    }
    clock_ = std::move(clock);
    // Clocks need not share a starting point; without this the next frame would measure the gap
    // between the two.
    lastFrameTime_ = clock_->now();
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0.0) {
        animationInterval_ = seconds;
    }
}

ManualClock* Director::manualClock() const { return dynamic_cast<ManualClock*>(clock_.get()); }

void Director::mainLoop() {
    double now = clock_->now();
    // Comes before the animation check, so a requested end is carried out even while stopped.
    // purge() clears animating_, so no frame follows it.
    if (purgeRequested_) {
        purge();
    }
    if (!animating_) {
        // Keeps up with the clock while stopped, so the idle time does not arrive as one large
        // step.
        lastFrameTime_ = now;
        return;
    }
    double dt = now - lastFrameTime_;
    lastFrameTime_ = now;
    // A clock that went backwards counts as no time passed.
    runFrame(dt > 0.0 ? dt : 0.0);
}

void Director::runFrame(double dt) {
    ++totalFrames_;
    deltaTime_ = dt;
    actionManager_->beginFrame();
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    // Placed after the updates and before drawing, so a change requested by a timer or action is
    // drawn in the same frame.
    if (nextScene_) {
        switchToNextScene();
    }
    if (renderer_ && runningScene_) {
        renderer_->renderFrame(*runningScene_);
    }
    actionManager_->endFrame();
    // Drained last, so objects autoreleased during the frame live until it has been drawn.
    AutoreleasePool::current().clear();
}

double Director::secondsUntilNextFrame() const {
    // With the last frame at 2.0, an interval of 0.1 and the clock at 2.04, the wait is 0.06.
    double wait = lastFrameTime_ + animationInterval_ - clock_->now();
    return wait > 0.0 ? wait : 0.0;
}

int Director::step(double seconds) {
    ManualClock* clock = manualClock();
    if (!clock) {
        ENGINE_LOG_ERROR("director: step needs the manual clock");
        return 0;
    }
    return clock->step(seconds, animationInterval_, [this] { mainLoop(); });
}

int Director::stepFrames(int frames) {
    ManualClock* clock = manualClock();
    if (!clock) {
        ENGINE_LOG_ERROR("director: stepFrames needs the manual clock");
        return 0;
    }
    for (int i = 0; i < frames; ++i) {
        clock->advance(animationInterval_);
        mainLoop();
    }
    return frames > 0 ? frames : 0;
}

void Director::stopAnimation() { animating_ = false; }

void Director::startAnimation() {
    // After the end this does nothing until reset() clears ended_.
    if (!animating_ && !ended_) {
        animating_ = true;
        lastFrameTime_ = clock_->now();
    }
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

// --- scenes ---------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (!sceneStack_.empty()) {
        ENGINE_LOG_WARN("director: runWithScene with a scene running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        return;
    }
    // The covered scene still gets its exit callbacks at the switch, but no cleanup, so it can
    // come back.
    sendCleanupToScene_ = false;
    sceneStack_.emplace_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (sceneStack_.empty()) {
        return;
    }
    sceneStack_.pop_back();
    // The running scene survives the pop through runningScene_ and is exited by the purge that
    // end() requests.
    if (sceneStack_.empty()) {
        end();
        return;
    }
    sendCleanupToScene_ = true;
    nextScene_ = sceneStack_.back();
}

void Director::popToRootScene() {
    if (sceneStack_.size() <= 1) {
        return;
    }
    // The scenes between the root and the running one never show again.
    while (sceneStack_.size() > 1) {
        RefPtr<Scene> dropped = sceneStack_.back();
        sceneStack_.pop_back();
        // The running scene is left to the switch, which must send its exit callbacks before the
        // cleanup.
        if (dropped != runningScene_) {
            dropped->cleanup();
        }
    }
    sendCleanupToScene_ = true;
    nextScene_ = sceneStack_.back();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        return;
    }
    if (sceneStack_.empty()) {
        pushScene(scene);
        return;
    }
    sendCleanupToScene_ = true;
    sceneStack_.back() = scene;
    // Only one change is pending at a time: a later request before the switch overwrites this one.
    nextScene_ = scene;
}

void Director::switchToNextScene() {
    // Taken out first, so a scene change requested by the callbacks below is kept for the next
    // frame. Both local references keep the scenes alive throughout.
    RefPtr<Scene> next = std::move(nextScene_);
    RefPtr<Scene> previous = runningScene_;
    auto* runningTransition = dynamic_cast<TransitionScene*>(previous.get());
    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());
    // The incoming scene of a finished transition has entered already.
    bool alreadyEntered = runningTransition && runningTransition->isFinished() &&
                          runningTransition->getInScene() == next.get();
    // Pushing a scene and popping it before the switch leads back to the running one, which then
    // gets neither exit nor enter callbacks.
    if (previous && previous != next) {
        if (nextTransition) {
            // The transition exits the outgoing scene itself when it ends.
            nextTransition->takeOutgoingScene(previous.get(), sendCleanupToScene_);
        } else {
            previous->onExitTransitionDidStart();
            previous->onExit();
            if (sendCleanupToScene_) {
                previous->cleanup();
            }
        }
    }
    // Set before onEnter, so the entering scene already finds itself as the running scene.
    runningScene_ = next;
    if (next && next != previous && !alreadyEntered) {
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

void Director::end() { purgeRequested_ = true; }

void Director::purge() {
    purgeRequested_ = false;
    // A scene still pending is dropped without ever entering.
    nextScene_ = nullptr;
    RefPtr<Scene> running = std::move(runningScene_);
    if (running) {
        running->onExitTransitionDidStart();
        running->onExit();
        running->cleanup();
    }
    for (const RefPtr<Scene>& scene : sceneStack_) {
        // The running scene is normally in the stack as well and must not be cleaned up twice.
        if (scene != running) {
            scene->cleanup();
        }
    }
    sceneStack_.clear();
    // Cleared after the scene callbacks, so whatever those schedule or register goes too.
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    eventDispatcher_->setEnabled(true);
    AutoreleasePool::current().clear();
    animating_ = false;
    ended_ = true;
}

// --- view -----------------------------------------------------------------------------------

void Director::setOpenGLView(GLView* view) { view_ = view; }

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : kDefaultDesignSize;
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : kDefaultDesignSize;
}

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2::ZERO; }

void Director::reset() {
    // Must come first: it leaves ended_ set and animating_ cleared, which the lines below put
    // back.
    purge();
    // After the purge, so work queued by the scenes' exit callbacks is discarded as well.
    MainThreadQueue::instance().discardPending();
    ended_ = false;
    view_ = nullptr;
    renderer_ = nullptr;
    sendCleanupToScene_ = false;
    clock_ = std::make_unique<ManualClock>();
    animationInterval_ = 1.0 / 60.0;
    lastFrameTime_ = 0.0;
    deltaTime_ = 0.0;
    totalFrames_ = 0;
    animating_ = true;
    paused_ = false;
}

}  // namespace engine
