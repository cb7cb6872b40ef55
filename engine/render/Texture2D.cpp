/*
 * Holds a picture either as ready pixels or as a path and a size, decoding the latter on demand.
 * Both accessors go through decode(), which fills the bitmap and the opaque runs together, so the
 * two stay in step. These fields are mutable because the accessors are const.
 */
#include "engine/render/Texture2D.h"

#include "engine/core/Log.h"
#include "engine/media/ImageCodec.h"
#include "engine/system/FileUtils.h"

namespace engine {

// The sizes and runs read the member, not the parameter, which has been moved from by then. This
// relies on bitmap_ being declared before them.
Texture2D::Texture2D(Bitmap bitmap, std::string key)
    : bitmap_(std::move(bitmap)), key_(std::move(key)), width_(bitmap_.width()), height_(bitmap_.height()),
      runs_(opaqueRunsOf(bitmap_)), decoded_(true) {}

Texture2D::Texture2D(std::string path, int width, int height) : key_(std::move(path)), width_(width), height_(height) {}

Texture2D* Texture2D::createWithBitmap(Bitmap bitmap, const std::string& key) {
    if (bitmap.empty()) return nullptr;
    auto* texture = new Texture2D(std::move(bitmap), key);
    texture->autorelease();
    return texture;
}

Texture2D* Texture2D::createForFile(const std::string& path, int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    auto* texture = new Texture2D(path, width, height);
    texture->autorelease();
    return texture;
}

void Texture2D::decode() const {
    // Set before the attempt, so a failed file is not read again on every draw.
    decoded_ = true;
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(key_);
    std::optional<Bitmap> pixels = bytes.empty() ? std::nullopt : decodeImage(bytes.data(), bytes.size());
    if (pixels && pixels->width() == width_ && pixels->height() == height_) {
        bitmap_ = std::move(*pixels);
    } else {
        ENGINE_LOG_WARN("image %s no longer decodes as its %dx%d header said; drawn transparent", key_.c_str(), width_,
                        height_);
        bitmap_ = Bitmap(width_, height_, 0);
    }
    runs_ = opaqueRunsOf(bitmap_);
}

const Bitmap& Texture2D::bitmap() const {
    if (!decoded_) decode();
    return bitmap_;
}

const OpaqueRun* Texture2D::opaqueRuns() const {
    if (!decoded_) decode();
    return runs_.data();
}

}  // namespace engine
