#pragma once
// Drawing pictures (whole textures or sprite frames, possibly trimmed and stored turned) into a
// node's local space. Everything that shows an image goes through here, so trimming offsets and
// turned frames are handled in one place.
#include "engine/core/Geometry.h"
#include "engine/render/RenderContext.h"

namespace engine {

class SpriteFrame;
class Texture2D;

// A picture as the rasteriser sees it.
struct FrameImage {
    const Bitmap* pixels = nullptr;
    IntRect stored;          // where the trimmed pixels sit in `pixels` (turned size when rotated)
    bool rotated = false;    // stored a quarter turn clockwise
    const OpaqueRun* opaqueRuns = nullptr;  // per row of `pixels`, when known
    int width = 0;           // trimmed size, unrotated
    int height = 0;
    float offsetX = 0;       // centre of the trimmed rect from the original centre, y up
    float offsetY = 0;
    float originalWidth = 0;
    float originalHeight = 0;

    bool valid() const { return pixels != nullptr && width > 0 && height > 0; }
    // The trimmed rect in the original picture, y up from its bottom-left corner.
    Rect trimmedRectInOriginal() const;
};

FrameImage frameImageOf(const SpriteFrame& frame);
FrameImage textureImageOf(const Texture2D& texture);
// A sub-rectangle (x, y from the top-left, in pixels) of a texture, as an untrimmed picture.
FrameImage textureCellOf(const Texture2D& texture, const IntRect& cell);

struct DrawPaint {
    Tint tint;
    uint8_t opacity = 255;
};

// Draws `part` of the image's trimmed pixels (pixel rect, y down from the trimmed rect's top-left)
// stretched over `dest` (node-local, y up). Flips mirror inside a box of `flipBox` size.
void drawImagePart(RenderContext& context, const FrameImage& image, const IntRect& part, const Rect& dest,
                   const AffineTransform& world, const DrawPaint& paint, bool flipX = false, bool flipY = false,
                   const Size& flipBox = Size::ZERO);

// The whole picture the way a sprite shows it: the original size stretched to `contentSize`, the
// trimmed pixels at their offset inside it.
void drawImageAsSprite(RenderContext& context, const FrameImage& image, const Size& contentSize,
                       const AffineTransform& world, const DrawPaint& paint, bool flipX, bool flipY);

// A solid node-local rectangle.
void fillLocalRect(RenderContext& context, const Rect& rect, const AffineTransform& world, const Color4B& colour,
                   uint8_t opacity);

// The tint and opacity a node draws with: its displayed colour and opacity.
class Node;
DrawPaint paintOf(const Node& node);

}  // namespace engine
