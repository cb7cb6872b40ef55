/*
 * Assembles a looping-style loading picture from a still backdrop and an armature animation, both
 * under one holder node. The holder is returned without a parent, so the caller has to add it to a
 * scene.
 */
#include "frontend/LoadingAnimation.h"

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

namespace frontend {

namespace {

constexpr const char* kAnimationFile = "WeChat_Lroding/QE_Lording.ExportJson";
constexpr const char* kArmatureName = "QE_Lording";  // the file's name without folder and extension
constexpr const char* kMovement = "Animation1";
constexpr const char* kAnimationNodeName = "LoadingAnimation";
constexpr const char* kBackdropSheet = "loading_animation.plist";
constexpr const char* kBackdropFrame = "loading_backdrop.png";

}  // namespace

engine::Node* createLoadingAnimation() {
    // The armature file and the sprite sheet are loaded first because the nodes below are created
    // from them by name.
    engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(kAnimationFile);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kBackdropSheet);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    auto* holder = engine::Node::create();
    holder->setName(kAnimationNodeName);
    // The origin is added because the visible area need not start at 0: with an origin x of 40 and
    // a width of 1200, the centre is at 640. The children stay at the holder's own origin and so
    // share that centre.
    holder->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    // The order of -1 draws the backdrop behind the animation, which is added at the default
    // order.
    holder->addChild(engine::Sprite::createWithSpriteFrameName(kBackdropFrame), -1);
    auto* animation = engine::armature::Armature::create(kArmatureName);
    animation->getAnimation()->setSpeedScale(1.0f);
    animation->getAnimation()->play(kMovement, -1, 1);
    holder->addChild(animation);
    return holder;
}

}  // namespace frontend
