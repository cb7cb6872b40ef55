#pragma once
// An image held for drawing. Pixels are premultiplied ARGB (see Bitmap). A texture of a file
// knows its size from the file's header and decodes its pixels when it is first drawn, so that
// a headless run, which draws nothing but its screenshots, never holds the pixels of its pictures.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/media/Bitmap.h"
#include "engine/render/Canvas.h"

namespace engine {

class Texture2D : public Ref {
public:
    static Texture2D* createWithBitmap(Bitmap bitmap, const std::string& key = "");
    // The picture of a file whose header announced width x height; decoded on first use. A file
    // that no longer decodes then (or decodes to another size) is logged and draws transparent.
    static Texture2D* createForFile(const std::string& path, int width, int height);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    const Bitmap& bitmap() const;
    // Per row, the longest run of opaque pixels: unscaled draws copy it instead of blending.
    const OpaqueRun* opaqueRuns() const;
    // Whether the pixels are in memory.
    bool isDecoded() const { return decoded_; }
    // The resolved file path the texture came from ("" for textures made in memory).
    const std::string& getPath() const { return key_; }

private:
    Texture2D(Bitmap bitmap, std::string key);
    Texture2D(std::string path, int width, int height);
    void decode() const;

    mutable Bitmap bitmap_;
    std::string key_;
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<OpaqueRun> runs_;
    mutable bool decoded_ = false;
};

}  // namespace engine
