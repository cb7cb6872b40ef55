#pragma once
// An armature node shows the current image of its current movement and plays movements by name
// or index, once or looping, at a speed scale. At the end of a movement it reports COMPLETE
// (LOOP_COMPLETE at the end of each pass of a looping one). Everything played is recorded, so
// that tests can see what a screen asked for even without pictures.
#include <functional>
#include <string>
#include <vector>

#include "engine/armature/ArmatureDescriptor.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine::armature {

class Armature;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation : public Ref {
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;

    // loop: -1 the movement's own setting, 0 once, 1 looping. durationTo (blending time) has no
    // effect here: we do not blend.
    void play(const std::string& movementName, int durationTo = -1, int loop = -1);
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isComplete() const { return complete_; }

    void setSpeedScale(float scale) { speedScale_ = scale; }
    float getSpeedScale() const { return speedScale_; }
    void setMovementEventCallFunc(MovementCallback callback) { callback_ = std::move(callback); }

    const std::string& getCurrentMovementID() const { return movementName_; }
    int getMovementCount() const;
    // Frame of the current movement (at its fps) and the image shown there ("" when none).
    float getCurrentFrame() const { return frame_; }
    std::string currentImage() const;

    // Every play asked for, in order, as movement names ("" for an unknown name or index).
    const std::vector<std::string>& playedMovements() const { return played_; }

    void update(float dt);

private:
    friend class Armature;
    explicit ArmatureAnimation(Armature* owner) : owner_(owner) {}
    void emit(MovementEventType type);

    Armature* owner_;
    const MovementData* movement_ = nullptr;
    std::string movementName_;
    float frame_ = 0;
    float speedScale_ = 1;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    MovementCallback callback_;
    std::vector<std::string> played_;
};

class Armature : public Node {
public:
    // An armature of a registered name; one of an unknown name is created empty (it shows
    // nothing and records what it is asked to play).
    static Armature* create(const std::string& name);
    using Node::init;
    bool init(const std::string& name);
    ~Armature() override;

    ArmatureAnimation* getAnimation() const { return animation_.get(); }
    const std::string& getArmatureName() const { return armatureName_; }
    const ArmatureData* getArmatureData() const { return data_; }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(RenderContext& context, const AffineTransform& world) override;

private:
    friend class ArmatureAnimation;
    void fitImage();

    std::string armatureName_;
    const ArmatureData* data_ = nullptr;
    RefPtr<ArmatureAnimation> animation_;
};

}  // namespace engine::armature
