#pragma once
// The frame loop and what it drives: the scheduler, the action manager, the event dispatcher,
// the running scene with its scene stack, and the view.
//
// One frame (mainLoop): time since the last frame from the clock; the scheduler update (which
// first runs the work other threads handed over); the actions; a pending scene change; drawing,
// when a renderer is attached; then the autorelease pool is drained. Scene changes asked for
// during or between frames take effect in the next scene-change step.
//
// Tests install nothing: the director starts on a manual clock, and step(seconds) runs frames of
// the frame interval over virtual time.
#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class FrameRenderer;
class GLView;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // --- time -------------------------------------------------------------------------------
    // The runner installs a WallClock; the director starts with a ManualClock.
    void setClock(std::unique_ptr<Clock> clock);
    Clock& getClock() const { return *clock_; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return animationInterval_; }
    // Duration of the last frame, in seconds.
    double getDeltaTime() const { return deltaTime_; }
    unsigned long long getTotalFrames() const { return totalFrames_; }

    // One frame, timed by the clock. Does nothing while the animation is stopped.
    void mainLoop();
    // How long the runner may wait before the next frame is due (0 when it is due now).
    double secondsUntilNextFrame() const;

    // Test helpers over the manual clock: run frames of the frame interval covering `seconds`
    // (a remainder shorter than a frame carries into the next call), or exactly `frames` frames.
    // Both return the number of frames run (0 when the clock is not a ManualClock).
    int step(double seconds);
    int stepFrames(int frames);

    // Frame loop stopped (application in the background): frames do nothing and time spent
    // stopped is not counted by anything. Starting again resumes from the current time.
    void stopAnimation();
    void startAnimation();
    bool isAnimating() const { return animating_; }

    // Paused: frames still run (scene changes, drawing) but timers and actions get no time.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // --- scenes -----------------------------------------------------------------------------
    // The first scene; with a scene already there it replaces it.
    void runWithScene(Scene* scene);
    // Over the running scene, which waits (not cleaned up) in the stack.
    void pushScene(Scene* scene);
    // Back to the scene below; popping the last scene ends the director.
    void popScene();
    void popToRootScene();
    // Instead of the running scene, which is cleaned up. A TransitionScene (such as
    // TransitionFade) replaces through a timed hand-over.
    void replaceScene(Scene* scene);

    Scene* getRunningScene() const { return runningScene_.get(); }
    size_t getSceneStackDepth() const { return sceneStack_.size(); }
    // Whether the scene being replaced or popped is cleaned up (false for a push).
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    // Ends at the next frame: every scene exits and is cleaned up, nothing stays scheduled,
    // the frame loop stops. The runner quits when isEnded().
    void end();
    bool isEnded() const { return ended_; }

    // --- view -------------------------------------------------------------------------------
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_.get(); }
    // The design size (1280 x 720 until a view says otherwise).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Not owned; null for headless runs.
    void setFrameRenderer(FrameRenderer* renderer) { renderer_ = renderer; }
    FrameRenderer* getFrameRenderer() const { return renderer_; }

    // Back to the initial state: no scenes, no view, no renderer, nothing scheduled or running,
    // no listeners, no work waiting from other threads, a fresh manual clock at time 0, frame
    // interval 1/60. Tests call it between cases.
    void reset();

private:
    Director();
    void runFrame(double dt);
    void switchToNextScene();
    void purge();
    ManualClock* manualClock() const;

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<Clock> clock_;
    double animationInterval_ = 1.0 / 60.0;
    double lastFrameTime_ = 0.0;
    double deltaTime_ = 0.0;
    unsigned long long totalFrames_ = 0;
    bool animating_ = true;
    bool paused_ = false;

    std::vector<RefPtr<Scene>> sceneStack_;
    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    bool sendCleanupToScene_ = false;
    bool purgeRequested_ = false;
    bool ended_ = false;

    RefPtr<GLView> view_;
    FrameRenderer* renderer_ = nullptr;
};

}  // namespace engine
