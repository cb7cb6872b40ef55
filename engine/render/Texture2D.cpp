#include "engine/render/Texture2D.h"

namespace engine {

Texture2D::Texture2D(Bitmap bitmap, std::string key)
    : bitmap_(std::move(bitmap)), key_(std::move(key)), runs_(opaqueRunsOf(bitmap_)) {}

Texture2D* Texture2D::createWithBitmap(Bitmap bitmap, const std::string& key) {
    if (bitmap.empty()) return nullptr;
    auto* texture = new Texture2D(std::move(bitmap), key);
    texture->autorelease();
    return texture;
}

}  // namespace engine
