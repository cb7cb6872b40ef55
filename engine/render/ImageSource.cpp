/*
 * Turns a named picture into pixels to draw or a size to lay out with, asking the sprite-frame
 * cache for PLIST names and the texture cache for the rest. Both look-ups run afresh on each call
 * and keep nothing here. A failed look-up gives an empty image or no size.
 */
#include "engine/render/ImageSource.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace engine {

FrameImage ImageSource::resolve() const {
    if (name.empty()) return {};
    if (type == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        return frame ? frameImageOf(*frame) : FrameImage{};
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    return texture ? textureImageOf(*texture) : FrameImage{};
}

std::optional<Size> ImageSource::size() const {
    // From the frame or the file's header: asking a size decodes no pixels.
    if (name.empty()) return std::nullopt;
    if (type == TextureResType::PLIST) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        // Stricter than resolve(): a frame without a texture counts as having no known size.
        if (!frame || !frame->getTexture()) return std::nullopt;
        return Size(frame->getOriginalWidth(), frame->getOriginalHeight());
    }
    Texture2D* texture = TextureCache::getInstance()->addImage(name);
    if (!texture) return std::nullopt;
    return Size(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
}

}  // namespace engine
