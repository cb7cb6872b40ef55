/*
 * Plays key-framed property changes on a tree of nodes. Tracks name their nodes by action tag;
 * starting the timeline on a target resolves the tags to nodes, and until then applying a frame
 * changes nothing. The goto methods set the range and the position, and each step turns elapsed
 * time into a whole frame, whose track values are computed and written to the nodes. The position
 * is kept twice, as fractional time and as the whole frame last reached, and the two must be
 * changed together.
 */
#include "engine/ui/ActionTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/Widget.h"

namespace engine::timeline {
namespace {

// Maps progress 0..1 to eased progress with quadratic curves. At t = 0.5 EaseIn gives 0.25 and
// EaseOut 0.75; EaseInOut gives 0.125 at 0.25 and 0.875 at 0.75, its halves meeting at 0.5.
float ease(ui::Easing easing, float t) {
    switch (easing) {
        case ui::Easing::Linear: return t;
        case ui::Easing::EaseIn: return t * t;
        case ui::Easing::EaseOut: return 1 - (1 - t) * (1 - t);
        case ui::Easing::EaseInOut: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

// The node below (or at) `root` carrying the action tag, depth first.
Node* findTagged(Node* root, int tag) {
    // A node is tested before its children, so the first match in that order wins when a tag
    // occurs twice. root must not be null.
    if (auto* target = dynamic_cast<ui::TimelineTarget*>(root); target && target->getActionTag() == tag) return root;
    for (Node* child : root->getChildren()) {
        if (Node* found = findTagged(child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

TrackValue valueAt(const ui::TimelineTrack& track, int frame) {
    const auto& keys = track.frames;
    if (keys.empty()) return {};
    if (frame <= keys.front().frame) return {keys.front().x, keys.front().y};
    // Expects the keys in ascending frame order. The first pair whose later key lies beyond the
    // frame encloses it, so the divisor below is above zero. With x = 0 at frame 0 and x = 100 at
    // frame 10, frame 5 gives 50 when linear, and 0 when the first key does not tween.
    for (size_t i = 0; i + 1 < keys.size(); ++i) {
        const ui::KeyFrame& from = keys[i];
        const ui::KeyFrame& to = keys[i + 1];
        if (frame >= to.frame) continue;
        if (!from.tween) return {from.x, from.y};
        float t = ease(from.easing, static_cast<float>(frame - from.frame) / static_cast<float>(to.frame - from.frame));
        return {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
    }
    return {keys.back().x, keys.back().y};
}

ActionTimeline* ActionTimeline::create() {
    auto* timeline = new ActionTimeline();
    timeline->autorelease();
    return timeline;
}

void ActionTimeline::addTrack(int actionTag, const ui::TimelineTrack& track) {
    tracks_.push_back({actionTag, track, nullptr});
    // The duration only grows here, so a shorter one has to be set after the tracks are added.
    for (const auto& key : track.frames) duration_ = std::max(duration_, key.frame);
}

bool ActionTimeline::IsAnimationInfoExists(const std::string& name) const {
    return std::any_of(animations_.begin(), animations_.end(), [&](const AnimationInfo& a) { return a.name == name; });
}

AnimationInfo ActionTimeline::getAnimationInfo(const std::string& name) const {
    for (const auto& a : animations_) {
        if (a.name == name) return a;
    }
    return {};
}

void ActionTimeline::gotoFrameAndPlay(int startIndex) { gotoFrameAndPlay(startIndex, duration_, startIndex, true); }
void ActionTimeline::gotoFrameAndPlay(int startIndex, bool loop) { gotoFrameAndPlay(startIndex, duration_, startIndex, loop); }
void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, bool loop) {
    gotoFrameAndPlay(startIndex, endIndex, startIndex, loop);
}

void ActionTimeline::gotoFrameAndPlay(int startIndex, int endIndex, int currentFrameIndex, bool loop) {
    // Forces 0 <= start_ <= current_ <= end_: a range of 10 to 5 becomes 10 to 10, and a current
    // frame of 50 in 20 to 40 becomes 40.
    start_ = std::max(0, startIndex);
    end_ = std::max(start_, endIndex);
    current_ = std::clamp(currentFrameIndex, start_, end_);
    time_ = current_;
    loop_ = loop;
    playing_ = true;
    apply(current_);
}

void ActionTimeline::gotoFrameAndPause(int frameIndex) {
    // The range stays as it was, so resume() goes on from this frame towards the earlier end_.
    current_ = std::max(0, frameIndex);
    time_ = current_;
    playing_ = false;
    apply(current_);
}

bool ActionTimeline::play(const std::string& animationName, bool loop) {
    if (!IsAnimationInfoExists(animationName)) return false;
    AnimationInfo info = getAnimationInfo(animationName);
    gotoFrameAndPlay(info.startIndex, info.endIndex, loop);
    return true;
}

ActionTimeline* ActionTimeline::clone() const {
    ActionTimeline* copy = create();
    // Nodes are left unbound, and the range, the play state and the callback are not copied; the
    // copy finds its own nodes when it is started.
    for (const auto& track : tracks_) copy->tracks_.push_back({track.actionTag, track.frames, nullptr});
    copy->animations_ = animations_;
    copy->duration_ = duration_;
    copy->speed_ = speed_;
    return copy;
}

void ActionTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    bind();
    // A range chosen before the timeline had a node shows now.
    if (playing_ || current_ > 0) apply(current_);
}

void ActionTimeline::stop() {
    for (auto& track : tracks_) track.node.reset();
    Action::stop();
}

void ActionTimeline::bind() {
    // A tag that is not found leaves a null node, which apply() skips.
    for (auto& track : tracks_) track.node = target_ ? findTagged(target_, track.actionTag) : nullptr;
}

void ActionTimeline::apply(int frame) {
    for (const auto& track : tracks_) {
        Node* node = track.node.get();
        if (!node) continue;
        TrackValue v = valueAt(track.frames, frame);
        switch (track.frames.property) {
            case ui::TimelineProperty::Position: node->setPosition(v.x, v.y); break;
            case ui::TimelineProperty::Scale: node->setScale(v.x, v.y); break;
            case ui::TimelineProperty::Rotation: node->setRotation(v.x); break;
            case ui::TimelineProperty::Opacity:
                // Clamped before the narrowing, since 300 would otherwise wrap to 44.
                node->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(v.x), 0L, 255L)));
                break;
            case ui::TimelineProperty::Visible: node->setVisible(v.x != 0); break;
        }
    }
}

void ActionTimeline::step(double dt) {
    if (!playing_ || !target_) return;
    RefPtr<ActionTimeline> keep(this);  // the callback may remove the node and with it this timeline
    time_ += dt * kFramesPerSecond * speed_;
    // A tick that lands within a hair of a frame counts as reaching it.
    int frame = static_cast<int>(std::floor(time_ + 1e-6));
    if (frame < end_) {
        current_ = frame;
        apply(current_);
        return;
    }
    // Time past the end is dropped, so a long tick still applies end_ and calls back only once.
    current_ = end_;
    apply(end_);
    if (loop_) {
        // The nodes keep showing end_ until the next tick, as the start frame is not applied here.
        time_ = start_;
        current_ = start_;
    } else {
        playing_ = false;
    }
    // The callback runs last, so a range it starts is not overwritten, and from a copy, so it may
    // replace or clear itself.
    if (auto callback = lastFrameCallback_) callback();
}

}  // namespace engine::timeline
