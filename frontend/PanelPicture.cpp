#include "frontend/PanelPicture.h"

#include "engine/render/Scale9Sprite.h"

namespace frontend {

namespace {

// The panel art is 160 x 160; 56 pixels on every side are corner and border.
const engine::Rect kPanelCentre(56, 56, 48, 48);

}  // namespace

engine::Scale9Sprite* createPanelPicture(const std::string& frame, const engine::Size& size) {
    auto* picture = engine::Scale9Sprite::createWithSpriteFrameName(frame, kPanelCentre);
    picture->setPreferredSize(size);
    return picture;
}

}  // namespace frontend
