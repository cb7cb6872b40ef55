#pragma once
// The timeline of a UI scene file: key frames for position, scale, rotation, opacity and
// visibility of the nodes it was made with, at 60 frames a second. Run it on the file's root
// node, then play a frame range: the range's first frame applies at once, the timeline moves one
// frame per 1/60 s (times the speed), and on the tick that reaches the last frame it applies
// that frame and calls the last-frame callback (every pass when looping). A timeline stays on its
// node after playing, so another range can be played later.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutDocument.h"

namespace engine::timeline {

struct AnimationInfo {
    std::string name;
    int startIndex = 0;
    int endIndex = 0;
};

class ActionTimeline : public Action {
public:
    static constexpr float kFramesPerSecond = 60.0f;

    static ActionTimeline* create();

    // One node's key frames; the node is found below the target by its action tag.
    void addTrack(int actionTag, const ui::TimelineTrack& track);
    void setDuration(int frames) { duration_ = frames; }
    int getDuration() const { return duration_; }
    void addAnimationInfo(const AnimationInfo& info) { animations_.push_back(info); }
    bool IsAnimationInfoExists(const std::string& name) const;
    AnimationInfo getAnimationInfo(const std::string& name) const;

    void gotoFrameAndPlay(int startIndex);  // to the end, looping
    void gotoFrameAndPlay(int startIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, bool loop);
    void gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop);
    void gotoFrameAndPause(int frameIndex);
    // Plays a named range; false when the name is unknown.
    bool play(const std::string& animationName, bool loop);
    void pause() { playing_ = false; }
    void resume() { playing_ = true; }
    bool isPlaying() const { return playing_; }

    void setTimeSpeed(float speed) { speed_ = speed; }
    float getTimeSpeed() const { return speed_; }
    int getStartFrame() const { return start_; }
    int getEndFrame() const { return end_; }
    int getCurrentFrame() const { return current_; }

    void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }

    ActionTimeline* clone() const;

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(double dt) override;
    void update(float) override {}

private:
    struct Track {
        int actionTag = 0;
        ui::TimelineTrack frames;
        RefPtr<Node> node;
    };
    ActionTimeline() = default;
    void bind();
    void apply(int frame);

    std::vector<Track> tracks_;
    std::vector<AnimationInfo> animations_;
    int duration_ = 0;
    int start_ = 0, end_ = 0, current_ = 0;
    double time_ = 0;  // in frames
    float speed_ = 1.0f;
    bool playing_ = false;
    bool loop_ = false;
    std::function<void()> lastFrameCallback_;
};

// The value of a track at a frame: the key frame at or before it, tweened towards the next when
// that key frame tweens; the first key frame's value before it, the last one's after it.
struct TrackValue {
    float x = 0, y = 0;
};
TrackValue valueAt(const ui::TimelineTrack& track, int frame);

}  // namespace engine::timeline
