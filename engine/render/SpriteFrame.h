#pragma once
// One named picture inside a texture: the rectangle it occupies, whether it is stored turned, and
// how it sits in its original (untrimmed) image.
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct FrameRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class SpriteFrame : public Ref {
public:
    // rect: the drawn pixels' place in the texture, unrotated size; offset: centre of the rect from
    // the centre of the original image, y up; originalWidth/Height: the untrimmed size.
    static SpriteFrame* create(Texture2D* texture, FrameRect rect, bool rotated = false, float offsetX = 0,
                               float offsetY = 0, float originalWidth = -1, float originalHeight = -1);
    // The whole texture as one frame.
    static SpriteFrame* createWithTexture(Texture2D* texture);

    Texture2D* getTexture() const { return texture_.get(); }
    const FrameRect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    float getOffsetX() const { return offsetX_; }
    float getOffsetY() const { return offsetY_; }
    float getOriginalWidth() const { return originalWidth_; }
    float getOriginalHeight() const { return originalHeight_; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> texture_;
    FrameRect rect_;
    bool rotated_ = false;
    float offsetX_ = 0, offsetY_ = 0;
    float originalWidth_ = 0, originalHeight_ = 0;
};

}  // namespace engine
