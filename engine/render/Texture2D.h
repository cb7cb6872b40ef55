#pragma once
// A decoded image held in memory for drawing. Pixels are premultiplied ARGB (see Bitmap).
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/media/Bitmap.h"
#include "engine/render/Canvas.h"

namespace engine {

class Texture2D : public Ref {
public:
    static Texture2D* createWithBitmap(Bitmap bitmap, const std::string& key = "");

    int getPixelsWide() const { return bitmap_.width(); }
    int getPixelsHigh() const { return bitmap_.height(); }
    const Bitmap& bitmap() const { return bitmap_; }
    // Per row, the longest run of opaque pixels: unscaled draws copy it instead of blending.
    const OpaqueRun* opaqueRuns() const { return runs_.data(); }
    // The resolved file path the texture came from ("" for textures made in memory).
    const std::string& getPath() const { return key_; }

private:
    Texture2D(Bitmap bitmap, std::string key);

    Bitmap bitmap_;
    std::string key_;
    std::vector<OpaqueRun> runs_;
};

}  // namespace engine
