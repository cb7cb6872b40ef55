/*
 * Builds autoreleased frames over a texture, with the whole-texture form supplying a full-size
 * rectangle to the general one.
 */
#include "engine/render/SpriteFrame.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, FrameRect rect, bool rotated, float offsetX, float offsetY,
                                 float originalWidth, float originalHeight) {
    if (!texture) return nullptr;
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offsetX_ = offsetX;
    frame->offsetY_ = offsetY;
    // A negative size, the default, means untrimmed: a 40 x 20 rect then reports 40 x 20. Each
    // side is decided separately.
    frame->originalWidth_ = originalWidth < 0 ? rect.width : originalWidth;
    frame->originalHeight_ = originalHeight < 0 ? rect.height : originalHeight;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    // Checked before create() can do so, because the texture's size is read here.
    if (!texture) return nullptr;
    return create(texture, {0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())});
}

}  // namespace engine
