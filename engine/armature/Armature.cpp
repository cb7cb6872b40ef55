/*
 * Plays image-by-image animations on a node. The node looks up its data by name at init and owns
 * an animation object, which points back at it without owning it. Between onEnter and onExit the
 * node's update advances the animation's fractional frame counter, and draw paints the image that
 * belongs to that frame. The start and end of a movement are reported through the callback.
 */
#include "engine/armature/Armature.h"

#include <cmath>

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/render/ImageDrawing.h"
#include "engine/render/ImageSource.h"

namespace engine::armature {

void ArmatureAnimation::play(const std::string& movementName, int, int loop) {
    played_.push_back(movementName);
    const ArmatureData* data = owner_ ? owner_->getArmatureData() : nullptr;
    movement_ = data ? data->movement(movementName) : nullptr;
    movementName_ = movementName;
    frame_ = 0;
    paused_ = false;
    complete_ = false;
    if (!movement_) {
        if (data) ENGINE_LOG_WARN("armature %s has no movement %s", data->name.c_str(), movementName.c_str());
        playing_ = false;
        return;
    }
    loop_ = loop < 0 ? movement_->loop : loop > 0;
    playing_ = true;
    // Done before START is sent, so the callback already sees the content size fitted to the new
    // movement.
    if (owner_) owner_->fitImage();
    emit(MovementEventType::START);
}

void ArmatureAnimation::playWithIndex(int index, int durationTo, int loop) {
    const ArmatureData* data = owner_ ? owner_->getArmatureData() : nullptr;
    if (!data || index < 0 || index >= static_cast<int>(data->movements.size())) {
        played_.push_back("");
        movement_ = nullptr;
        playing_ = false;
        return;
    }
    play(data->movements[static_cast<size_t>(index)].name, durationTo, loop);
}

void ArmatureAnimation::stop() {
    playing_ = false;
    paused_ = false;
}

int ArmatureAnimation::getMovementCount() const {
    const ArmatureData* data = owner_ ? owner_->getArmatureData() : nullptr;
    return data ? static_cast<int>(data->movements.size()) : 0;
}

std::string ArmatureAnimation::currentImage() const {
    if (!movement_ || movement_->frames.empty()) return "";
    // A movement may last longer than its list of images, and then the last one is held: with 3
    // images, frame 7.4 shows index 2.
    size_t index = static_cast<size_t>(std::max(0.0f, std::floor(frame_)));
    return movement_->frames[std::min(index, movement_->frames.size() - 1)];
}

void ArmatureAnimation::emit(MovementEventType type) {
    // Calls a copy, so that a callback that replaces itself does not destroy the function while it
    // runs.
    if (auto callback = callback_) callback(owner_, type, movementName_);
}

void ArmatureAnimation::update(float dt) {
    if (!playing_ || paused_ || !movement_) return;
    RefPtr<Armature> keep(owner_);  // the callback may remove the armature
    // At 24 fps and a speed scale of 0.5, a dt of 0.25 s adds 3 frames.
    frame_ += dt * movement_->fps * speedScale_;
    auto duration = static_cast<float>(movement_->duration);
    // Within a hair of the end counts as the end, so a whole number of frames ends on time.
    if (frame_ + 1e-4f < duration) return;
    if (loop_) {
        frame_ = std::fmod(frame_, duration);
        // A frame just short of the end, such as 9.99995 of 10, survives the fmod and would end
        // the same pass again on the next update.
        if (frame_ + 1e-4f >= duration) frame_ = 0;
        emit(MovementEventType::LOOP_COMPLETE);
        return;
    }
    frame_ = duration - 1;  // rest on the last image
    // The state is settled before the callback runs, since the callback may play another movement
    // that later writes would spoil.
    playing_ = false;
    complete_ = true;
    emit(MovementEventType::COMPLETE);
}

Armature* Armature::create(const std::string& name) {
    auto* armature = new Armature();
    armature->init(name);
    armature->autorelease();
    return armature;
}

bool Armature::init(const std::string& name) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    armatureName_ = name;
    data_ = ArmatureDataManager::getInstance()->getArmatureData(name);
    if (!data_) ENGINE_LOG_WARN("armature %s is not registered", name.c_str());
    animation_ = RefPtr<ArmatureAnimation>::adopt(new ArmatureAnimation(this));
    setName(name);
    return true;
}

Armature::~Armature() {
    // Others may still hold the animation; with owner_ null, play and the movement count find no
    // data instead of reaching for a destroyed node.
    if (animation_) animation_->owner_ = nullptr;
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void Armature::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void Armature::update(float dt) { animation_->update(dt); }

void Armature::fitImage() {
    std::string image = animation_->currentImage();
    if (image.empty()) return;
    if (auto size = ImageSource(image, TextureResType::PLIST).size()) setContentSize(*size);
}

void Armature::draw(RenderContext& context, const AffineTransform& world) {
    std::string image = animation_->currentImage();
    if (image.empty()) return;
    FrameImage frame = ImageSource(image, TextureResType::PLIST).resolve();
    drawImageAsSprite(context, frame, Size(frame.originalWidth, frame.originalHeight), world, paintOf(*this), false, false);
}

}  // namespace engine::armature
