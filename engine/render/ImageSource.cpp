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
    FrameImage image = resolve();
    if (!image.valid()) return std::nullopt;
    return Size(image.originalWidth, image.originalHeight);
}

}  // namespace engine
