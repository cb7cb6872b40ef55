#include "engine/render/Texture2D.h"

namespace engine {

Texture2D::Texture2D(Bitmap bitmap, std::string key)
    : bitmap_(std::move(bitmap)), key_(std::move(key)), runs_(static_cast<size_t>(bitmap_.height())) {
    for (int y = 0; y < bitmap_.height(); ++y) {
        const uint32_t* row = bitmap_.row(y);
        OpaqueRun best;
        for (int x = 0; x < bitmap_.width();) {
            if (alphaOf(row[x]) != 255) {
                ++x;
                continue;
            }
            int start = x;
            while (x < bitmap_.width() && alphaOf(row[x]) == 255) ++x;
            if (x - start > best.end - best.start) best = {start, x};
        }
        runs_[static_cast<size_t>(y)] = best;
    }
}

Texture2D* Texture2D::createWithBitmap(Bitmap bitmap, const std::string& key) {
    if (bitmap.empty()) return nullptr;
    auto* texture = new Texture2D(std::move(bitmap), key);
    texture->autorelease();
    return texture;
}

}  // namespace engine
