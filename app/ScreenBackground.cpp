/*
 * Builds the full-screen pictures and the scenes that screens are made of; both functions return
 * the node they made.
 */
#include "app/ScreenBackground.h"

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace screens {

engine::Sprite* addFullScreenPicture(engine::Node* parent, const std::string& picture, int zOrder) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    auto* sprite = engine::Sprite::create(picture);
    // The visible area need not start at (0, 0), so its origin is added to the half sizes.
    sprite->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    const engine::Size size = sprite->getContentSize();
    // A picture without a size would cause a division by zero, so it keeps its scale. Otherwise a
    // 640x720 picture on a 1280x720 area gets scales 2 and 1.
    if (size.width > 0 && size.height > 0) {
        sprite->setScaleX(visible.width / size.width);
        sprite->setScaleY(visible.height / size.height);
    }
    parent->addChild(sprite, zOrder);
    return sprite;
}

engine::Scene* sceneWith(const std::string& name, engine::Node* layer) {
    auto* scene = engine::Scene::create();
    scene->setName(name);
    if (layer != nullptr) {
        scene->addChild(layer);
    }
    return scene;
}

}  // namespace screens
