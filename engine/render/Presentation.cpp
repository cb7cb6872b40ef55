/*
 * Supplies the scene graph with its sizes and its drawing through three hooks: an image size
 * source for sprites, a text measure for labels and a drawer for nodes. The drawer picks a routine
 * by the node's dynamic type. Sprites and labels get their pixels from the shared caches at each
 * draw, while colour layers are filled directly.
 */
#include "engine/render/Presentation.h"

#include <cmath>

#include "engine/render/ImageDrawing.h"
#include "engine/render/LabelStyle.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextBitmapCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

// Looks the source up by name on each draw and holds no pointer between frames. A missing texture
// or frame, or a sprite without a source, ends in the empty image, whose valid() is false.
FrameImage imageOfSprite(const Sprite& sprite) {
    switch (sprite.getSourceKind()) {
        case Sprite::SourceKind::FILE:
            if (Texture2D* texture = TextureCache::getInstance()->addImage(sprite.getSourceName())) {
                return textureImageOf(*texture);
            }
            break;
        case Sprite::SourceKind::FRAME:
            if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(sprite.getSourceName())) {
                return frameImageOf(*frame);
            }
            break;
        case Sprite::SourceKind::NONE:
            break;
    }
    return {};
}

// Reports a frame's original size, not its trimmed one, so trimming does not change a sprite's
// layout. No value means that the source is absent or could not be found.
std::optional<Size> imageSize(Sprite::SourceKind kind, const std::string& name) {
    if (kind == Sprite::SourceKind::FILE) {
        if (Texture2D* texture = TextureCache::getInstance()->addImage(name)) {
            return Size(static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
        }
    } else if (kind == Sprite::SourceKind::FRAME) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            return Size(frame->getOriginalWidth(), frame->getOriginalHeight());
        }
    }
    return std::nullopt;
}

void drawSprite(RenderContext& context, Sprite& sprite, const AffineTransform& world) {
    FrameImage image = imageOfSprite(sprite);
    drawImageAsSprite(context, image, sprite.getContentSize(), world, paintOf(sprite), sprite.isFlippedX(),
                      sprite.isFlippedY());
}

void drawLabel(RenderContext& context, Label& label, const AffineTransform& world) {
    if (label.getString().empty()) return;
    // The reference points at the cache's own bitmap; the image built below borrows it for this
    // one call and must not be kept.
    const Bitmap& text = TextBitmapCache::getInstance()->bitmapFor(label.getString(), textStyleOf(label));
    if (text.empty()) return;
    Color4B own = label.getTextColor();
    Color3B tint = label.getDisplayedColor();
    DrawPaint paint;
    // The label's own colour is multiplied by the displayed node colour, where 255 leaves a
    // channel as it is. An own value of 200 under a tint of 128 gives 200 * 128 / 255 = 100,
    // rounded down.
    paint.tint = {static_cast<uint8_t>(own.r * tint.r / 255), static_cast<uint8_t>(own.g * tint.g / 255),
                  static_cast<uint8_t>(own.b * tint.b / 255)};
    paint.opacity = static_cast<uint8_t>(own.a * label.getDisplayedOpacity() / 255);
    FrameImage image;
    image.pixels = &text;
    image.stored = {0, 0, text.width(), text.height()};
    image.width = text.width();
    image.height = text.height();
    image.originalWidth = static_cast<float>(text.width());
    image.originalHeight = static_cast<float>(text.height());
    // The bitmap is as large as the label's box, so it lands on the content rectangle unscaled.
    Size size = label.getContentSize();
    drawImagePart(context, image, image.stored, Rect(0, 0, size.width, size.height), world, paint);
}

}  // namespace

// Subclasses match their base here, so a type derived from Sprite is drawn as a sprite unless it
// is drawn some other way.
void drawEngineNode(RenderContext& context, Node& node, const AffineTransform& world) {
    if (auto* sprite = dynamic_cast<Sprite*>(&node)) {
        drawSprite(context, *sprite, world);
    } else if (auto* label = dynamic_cast<Label*>(&node)) {
        drawLabel(context, *label, world);
    } else if (auto* layer = dynamic_cast<LayerColor*>(&node)) {
        const Size& size = layer->getContentSize();
        // The opacity argument is fixed at 255, so any transparency has to come from the fill
        // colour's alpha.
        fillLocalRect(context, Rect(0, 0, size.width, size.height), world, layer->getFillColor(), 255);
    }
}

void installPresentation() {
    // These hooks are static, so they serve all sprites, labels and nodes; installing again sets
    // the same functions.
    Sprite::setImageSizeSource(imageSize);
    Label::setTextMeasure([](const Label& label) { return measureLabel(label); });
    Node::setNodeDrawer(drawEngineNode);
}

}  // namespace engine
