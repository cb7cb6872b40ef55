#pragma once
// A scene that stands in while one scene hands over to another over a given time. The incoming
// scene enters (onEnter) when the transition starts, so its own timers run during it; the
// outgoing scene exits when the transition ends, and the director then runs the incoming scene.
// Touches are off during a transition.
#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }
    // Whether the picture has switched to the incoming scene yet.
    bool isShowingInScene() const { return showingInScene_; }

    // Called by the director just before the transition enters.
    void takeOutgoingScene(Scene* outgoing, bool cleanupOutgoing);

    void onEnter() override;
    void onExit() override;
    void visit(RenderContext& context, const AffineTransform& parentTransform) override;

protected:
    bool initWithDuration(float duration, Scene* inScene);
    // Starts the visible part; it calls showInScene() and finish() when due.
    virtual void startTransition() = 0;
    void showInScene() { showingInScene_ = true; }
    void finish();

private:
    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0.0f;
    bool cleanupOutScene_ = true;
    bool finished_ = false;
    bool showingInScene_ = false;
};

// Fades to a colour (black by default) over the first half, then from it to the new scene.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    LayerColor* getFadeLayer() const { return fadeLayer_; }

protected:
    void startTransition() override;

private:
    LayerColor* fadeLayer_ = nullptr;
};

}  // namespace engine
