/*
 * Draws one cell of an image, scaled to the sprite's content size. Setting a cell also resets that
 * size; each draw looks the texture up by file name, clips the cell to the image and maps the
 * remaining part into the sprite's own space.
 */
#include "engine/render/AtlasCellSprite.h"

#include <cmath>

#include "engine/render/ImageDrawing.h"
#include "engine/render/TextureCache.h"

namespace engine {

AtlasCellSprite* AtlasCellSprite::create(const std::string& file, const Rect& cell) {
    auto* sprite = new AtlasCellSprite();
    sprite->initWithFileAndCell(file, cell);
    sprite->autorelease();
    return sprite;
}

bool AtlasCellSprite::initWithFileAndCell(const std::string& file, const Rect& cell) {
    initWithFile(file);
    setTextureRect(cell);
    return true;
}

void AtlasCellSprite::setTextureRect(const Rect& cell) {
    cell_ = cell;
    setContentSize(cell.size);
}

void AtlasCellSprite::draw(RenderContext& context, const AffineTransform& world) {
    Texture2D* texture = TextureCache::getInstance()->addImage(getTextureFileName());
    if (!texture) return;
    IntRect cell{static_cast<int>(std::lround(cell_.origin.x)), static_cast<int>(std::lround(cell_.origin.y)),
                 static_cast<int>(std::lround(cell_.size.width)), static_cast<int>(std::lround(cell_.size.height))};
    FrameImage image = textureCellOf(*texture, cell);
    if (!image.valid()) return;
    // A cell reaching past the image edge keeps its place: only the part inside is drawn.
    Rect inside(static_cast<float>(image.stored.x - cell.x), static_cast<float>(image.stored.y - cell.y),
                static_cast<float>(image.width), static_cast<float>(image.height));
    const Size& size = getContentSize();
    // The content size may differ from the cell's, so pixels are scaled; an empty cell gives 0
    // instead of a division by zero.
    float kx = cell.w > 0 ? size.width / static_cast<float>(cell.w) : 0;
    float ky = cell.h > 0 ? size.height / static_cast<float>(cell.h) : 0;
    // Cell rows count down from the top while the sprite's y goes up. With a 64 x 64 cell, content
    // 128 x 128 and only the top 40 rows inside the image, ky is 2, so y is 128 - 40 * 2 = 48 and
    // the height 80.
    Rect dest(inside.origin.x * kx, size.height - (inside.origin.y + inside.size.height) * ky, inside.size.width * kx,
              inside.size.height * ky);
    drawImagePart(context, image, {0, 0, image.width, image.height}, dest, world, paintOf(*this), isFlippedX(),
                  isFlippedY(), size);
}

}  // namespace engine
