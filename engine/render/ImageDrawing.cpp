/*
 * Describes sprite frames, whole textures and texture cells in one form, FrameImage, and draws
 * them through the canvas. Node space has y up and pixels have y down, so the drawing functions
 * build matrices that turn the axis over, undo rotated storage and mirror the result before the
 * world transform applies. Sprites are scaled to their content size and then go through
 * drawImagePart(), which makes the canvas call. A FrameImage points into its texture, so the
 * texture must outlive it.
 */
#include "engine/render/ImageDrawing.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

// The offset runs from the original's centre to the trimmed image's centre, y up. A 60 x 40 image
// trimmed from 100 x 100 with offset (5, -10) has left 20 + 5 = 25 and bottom 30 - 10 = 20.
Rect FrameImage::trimmedRectInOriginal() const {
    float left = (originalWidth - static_cast<float>(width)) / 2 + offsetX;
    float bottom = (originalHeight - static_cast<float>(height)) / 2 + offsetY;
    return Rect(left, bottom, static_cast<float>(width), static_cast<float>(height));
}

FrameImage frameImageOf(const SpriteFrame& frame) {
    FrameImage image;
    const Texture2D* texture = frame.getTexture();
    if (!texture) return image;
    const FrameRect& r = frame.getRect();
    image.pixels = &texture->bitmap();
    image.opaqueRuns = texture->opaqueRuns();
    image.rotated = frame.isRotated();
    image.width = static_cast<int>(r.width);
    image.height = static_cast<int>(r.height);
    // Width and height stay those of the upright frame; only the stored block swaps them, so a
    // rotated 30 x 50 frame takes up 50 x 30 texture pixels.
    image.stored = {static_cast<int>(r.x), static_cast<int>(r.y), image.rotated ? image.height : image.width,
                    image.rotated ? image.width : image.height};
    image.offsetX = frame.getOffsetX();
    image.offsetY = frame.getOffsetY();
    image.originalWidth = frame.getOriginalWidth();
    image.originalHeight = frame.getOriginalHeight();
    return image;
}

FrameImage textureImageOf(const Texture2D& texture) {
    return textureCellOf(texture, {0, 0, texture.getPixelsWide(), texture.getPixelsHigh()});
}

FrameImage textureCellOf(const Texture2D& texture, const IntRect& cell) {
    FrameImage image;
    // A cell reaching past the texture shrinks to the part inside, and that part also becomes the
    // original size.
    IntRect inside = cell.intersect({0, 0, texture.getPixelsWide(), texture.getPixelsHigh()});
    if (inside.empty()) return image;
    image.pixels = &texture.bitmap();
    image.opaqueRuns = texture.opaqueRuns();
    image.stored = inside;
    image.width = inside.w;
    image.height = inside.h;
    image.originalWidth = static_cast<float>(inside.w);
    image.originalHeight = static_cast<float>(inside.h);
    return image;
}

void drawImagePart(RenderContext& context, const FrameImage& image, const IntRect& requested, const Rect& dest,
                   const AffineTransform& world, const DrawPaint& paint, bool flipX, bool flipY, const Size& flipBox) {
    if (!image.valid() || paint.opacity == 0) return;
    // Only the source part is cut to the frame; dest keeps its size, so the pixels left are
    // stretched over all of it.
    IntRect part = requested.intersect({0, 0, image.width, image.height});
    if (part.empty() || dest.size.width <= 0 || dest.size.height <= 0) return;
    // Frame pixel (u, v) -> node-local (x, y), with the flips applied on top.
    float sx = dest.size.width / static_cast<float>(part.w);
    float sy = dest.size.height / static_cast<float>(part.h);
    // For a 20 x 10 part at (10, 0) and a 40 x 20 dest at the origin, both scales are 2: pixel
    // (10, 0) lands on (0, 20), the top-left corner, and (30, 10) on (40, 0).
    Transform2D pixelToLocal{sx, 0, 0, -sy, dest.origin.x - sx * static_cast<float>(part.x),
                             dest.origin.y + dest.size.height + sy * static_cast<float>(part.y)};
    // Mirrors about flipBox, not about dest, so uneven margins change sides: x from 25 to 85 in a
    // box 100 wide becomes 15 to 75.
    if (flipX) pixelToLocal = Transform2D{-1, 0, 0, 1, flipBox.width, 0} * pixelToLocal;
    if (flipY) pixelToLocal = Transform2D{1, 0, 0, -1, 0, flipBox.height} * pixelToLocal;
    // Stored region pixel (s, t) -> frame pixel (u, v).
    IntRect region;
    Transform2D regionToPixel;
    if (!image.rotated) {
        region = {image.stored.x + part.x, image.stored.y + part.y, part.w, part.h};
        regionToPixel = Transform2D::translation(static_cast<float>(part.x), static_cast<float>(part.y));
    } else {
        // Stored turned clockwise: u = t (+ part.x), v = height - s, counted within the part.
        region = {image.stored.x + (image.height - part.y - part.h), image.stored.y + part.x, part.h, part.w};
        // For a whole 30 x 50 frame, stored corner (0, 0) maps to (0, 50), the frame's
        // bottom-left, and (50, 0) to (0, 0), its top-left.
        regionToPixel = Transform2D{0, -1, 1, 0, static_cast<float>(part.x), static_cast<float>(part.y + part.h)};
    }
    context.countDrawCall();
    // The product applies right to left: region pixel, frame pixel, node-local point, canvas
    // pixel. Reordering the factors would flip or rotate in the wrong space.
    context.canvas().drawImage(*image.pixels, region, context.toCanvas(world) * pixelToLocal * regionToPixel,
                               paint.tint, paint.opacity, image.opaqueRuns);
}

void drawImageAsSprite(RenderContext& context, const FrameImage& image, const Size& contentSize,
                       const AffineTransform& world, const DrawPaint& paint, bool flipX, bool flipY) {
    // The original size is a divisor below, so zero must be turned away here.
    if (!image.valid() || image.originalWidth <= 0 || image.originalHeight <= 0) return;
    Rect trimmed = image.trimmedRectInOriginal();
    // Transparent margins scale along with the pixels: with an original 100 wide and content 200
    // wide, a trimmed left of 25 and width of 60 become 50 and 120.
    float kx = contentSize.width / image.originalWidth;
    float ky = contentSize.height / image.originalHeight;
    Rect dest(trimmed.origin.x * kx, trimmed.origin.y * ky, trimmed.size.width * kx, trimmed.size.height * ky);
    drawImagePart(context, image, {0, 0, image.width, image.height}, dest, world, paint, flipX, flipY, contentSize);
}

void fillLocalRect(RenderContext& context, const Rect& rect, const AffineTransform& world, const Color4B& colour,
                   uint8_t opacity) {
    // A 30 x 40 rectangle at (10, 20) has its quad corner (0, 0) sent to (10, 60), the top-left,
    // and (30, 40) to (40, 20).
    if (rect.size.width <= 0 || rect.size.height <= 0) return;
    // Local (x, y) with y up -> a quad whose own coordinates run y down from its top-left.
    Transform2D quadToLocal{1, 0, 0, -1, rect.origin.x, rect.origin.y + rect.size.height};
    context.countDrawCall();
    context.canvas().fillQuad(rect.size.width, rect.size.height, context.toCanvas(world) * quadToLocal,
                              Rgba{colour.r, colour.g, colour.b, colour.a}, opacity);
}

DrawPaint paintOf(const Node& node) {
    Color3B c = node.getDisplayedColor();
    return {Tint{c.r, c.g, c.b}, node.getDisplayedOpacity()};
}

}  // namespace engine

