/*
 * Draws a picture stretched to the node's size with its corners kept at their own size, by cutting
 * it into a grid of nine. The slices are computed in the untrimmed picture, then each is reduced
 * to the pixels a trimmed frame really holds before being drawn. With slicing switched off, the
 * picture is stretched whole like a sprite. The content size follows the image until a preferred
 * size is set.
 */
#include "engine/render/Scale9Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

template <typename T>
T* created(T* node) {
    node->autorelease();
    return node;
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    s->init();
    return created(s);
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    Scale9Sprite* s = create();
    s->setCapInsets(capInsets);
    s->setImage({file, TextureResType::LOCAL});
    return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    Scale9Sprite* s = create();
    s->setCapInsets(capInsets);
    s->setImage({frameName, TextureResType::PLIST});
    return s;
}

bool Scale9Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Scale9Sprite::setImage(const ImageSource& image) {
    image_ = image;
    // Once a preferred size is set, changing the image no longer resizes the node. An unknown
    // image gives size zero.
    if (!preferredSet_) Node::setContentSize(getOriginalSize());
}

void Scale9Sprite::setPreferredSize(const Size& size) {
    preferredSet_ = true;
    Node::setContentSize(size);
}

Size Scale9Sprite::getOriginalSize() const { return image_.size().value_or(Size::ZERO); }

// Pairs source rectangles (y down) with destination rectangles (y up). A 30 by 30 picture with
// empty insets, shown at 100 by 50, gets source cuts at 0, 10, 20, 30, destination columns at 0,
// 10, 90, 100 and rows at 50, 40, 10, 0.
std::vector<Scale9Sprite::Slice> Scale9Sprite::slices(const Size& original, const Rect& capInsets, const Size& target) {
    float w = original.width, h = original.height;
    Rect centre = capInsets;
    // Without a usable centre, the middle third is the part that stretches.
    if (centre.size.width <= 0 || centre.size.height <= 0) centre = Rect(w / 3, h / 3, w / 3, h / 3);
    // Source columns and rows (y down in the image).
    // Whole pixels, so that neighbouring slices meet without a gap or an overlap.
    float left = std::round(std::clamp(centre.origin.x, 0.0f, w));
    // Limited to what the left border leaves over, so the two borders never add up to more than
    // the picture.
    float right = std::round(std::clamp(w - centre.getMaxX(), 0.0f, w - left));
    float top = std::round(std::clamp(centre.origin.y, 0.0f, h));
    float bottom = std::round(std::clamp(h - centre.getMaxY(), 0.0f, h - top));
    float sx[4] = {0, left, w - right, w};
    float sy[4] = {0, top, h - bottom, h};
    // Destination columns and rows (y up in the node); corners shrink when they do not fit.
    float kx = left + right > target.width && left + right > 0 ? target.width / (left + right) : 1;
    // With borders of 10 and 10 on a target 10 high, the factor is 0.5: each border becomes 5 and
    // the middle row vanishes.
    float ky = top + bottom > target.height && top + bottom > 0 ? target.height / (top + bottom) : 1;
    float dx[4] = {0, left * kx, target.width - right * kx, target.width};
    // Listed from the top down to pair with the source rows, hence the falling values.
    float dyTop[4] = {target.height, target.height - top * ky, bottom * ky, 0};
    std::vector<Slice> out;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect source(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            Rect dest(dx[col], dyTop[row + 1], dx[col + 1] - dx[col], dyTop[row] - dyTop[row + 1]);
            // Empty slices are dropped here, which also keeps the divisions by the source size in
            // draw() away from zero.
            if (source.size.width <= 0 || source.size.height <= 0 || dest.size.width <= 0 || dest.size.height <= 0) {
                continue;
            }
            out.push_back({source, dest});
        }
    }
    return out;
}

void Scale9Sprite::draw(RenderContext& context, const AffineTransform& world) {
    FrameImage image = image_.resolve();
    if (!image.valid()) return;
    const Size& size = getContentSize();
    DrawPaint paint = paintOf(*this);
    if (!scale9Enabled_) {
        drawImageAsSprite(context, image, size, world, paint, flippedX_, flippedY_);
        return;
    }
    // Slices are cut in the original picture; a trimmed frame supplies only part of each.
    Rect trimmed = image.trimmedRectInOriginal();
    float trimTop = image.originalHeight - trimmed.getMaxY();  // trimmed rect's top, y down
    for (const Slice& slice : slices(Size(image.originalWidth, image.originalHeight), capInsets_, size)) {
        // Overlap of the slice with the stored pixels, in original picture coordinates with y
        // down.
        float x0 = std::max(slice.source.getMinX(), trimmed.getMinX());
        float x1 = std::min(slice.source.getMaxX(), trimmed.getMaxX());
        float y0 = std::max(slice.source.getMinY(), trimTop);
        float y1 = std::min(slice.source.getMaxY(), trimTop + trimmed.size.height);
        if (x1 <= x0 || y1 <= y0) continue;
        // The destination shrinks by the same fractions as the source did.
        float fx0 = (x0 - slice.source.getMinX()) / slice.source.size.width;
        // If a slice spans 0 to 10 and the stored pixels start at 4, the fractions run from 0.4 to
        // 1, so a 10-wide destination starts at 4 and is 6 wide. The transparent border stays
        // empty instead of being stretched over.
        float fx1 = (x1 - slice.source.getMinX()) / slice.source.size.width;
        float fy0 = (y0 - slice.source.getMinY()) / slice.source.size.height;
        float fy1 = (y1 - slice.source.getMinY()) / slice.source.size.height;
        const Rect& d = slice.dest;
        // The source's lower edge, fy1, gives the destination's origin, because y runs up in the
        // node.
        Rect dest(d.origin.x + fx0 * d.size.width, d.getMaxY() - fy1 * d.size.height, (fx1 - fx0) * d.size.width,
                  (fy1 - fy0) * d.size.height);
        // Counted from the trimmed rect's corner, as drawImagePart expects. Both edges are rounded
        // and then subtracted, so neighbouring parts round their common edge alike.
        int px0 = static_cast<int>(std::lround(x0 - trimmed.getMinX()));
        int py0 = static_cast<int>(std::lround(y0 - trimTop));
        IntRect part{px0, py0, static_cast<int>(std::lround(x1 - trimmed.getMinX())) - px0,
                     static_cast<int>(std::lround(y1 - trimTop)) - py0};
        // The flip box is the whole node, so slices swap sides as one picture; a box per slice
        // would mirror each in place.
        drawImagePart(context, image, part, dest, world, paint, flippedX_, flippedY_, size);
    }
}

}  // namespace engine
