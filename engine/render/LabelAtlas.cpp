/*
 * Draws a string as a row of equal cells cut from one image, one cell per byte of text.
 * Initialisation stores the cell size and first character before setting the text, since the
 * content size is computed from them. Drawing fetches the texture by name each time and turns each
 * byte into a cell index.
 */
#include "engine/render/LabelAtlas.h"

#include "engine/render/TextureCache.h"

namespace engine {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap) {
    auto* label = new LabelAtlas();
    label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap);
    label->autorelease();
    return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    charMap_ = charMapFile;
    itemWidth_ = itemWidth > 0 ? itemWidth : 0;
    itemHeight_ = itemHeight > 0 ? itemHeight : 0;
    startChar_ = startCharMap;
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    text_ = text;
    // Counts bytes, so four characters in 20-pixel cells give a width of 80.
    setContentSize(Size(static_cast<float>(itemWidth_) * static_cast<float>(text_.size()), static_cast<float>(itemHeight_)));
}

void LabelAtlas::draw(RenderContext& context, const AffineTransform& world) {
    // The zero checks also protect the divisions below.
    if (text_.empty() || itemWidth_ == 0 || itemHeight_ == 0) return;
    Texture2D* texture = TextureCache::getInstance()->addImage(charMap_);
    if (!texture) return;
    int columns = texture->getPixelsWide() / itemWidth_;
    int rows = texture->getPixelsHigh() / itemHeight_;
    if (columns <= 0 || rows <= 0) return;
    DrawPaint paint = paintOf(*this);
    for (size_t i = 0; i < text_.size(); ++i) {
        // Without the unsigned cast, bytes above 127 would turn negative where char is signed.
        int index = static_cast<unsigned char>(text_[i]) - startChar_;
        if (index < 0 || index >= columns * rows) continue;  // no cell for it: a gap
        // With four columns and '0' as start, '7' has index 7: column 3, row 1.
        IntRect cell{(index % columns) * itemWidth_, (index / columns) * itemHeight_, itemWidth_, itemHeight_};
        FrameImage image = textureCellOf(*texture, cell);
        Rect dest(static_cast<float>(i) * static_cast<float>(itemWidth_), 0, static_cast<float>(itemWidth_),
                  static_cast<float>(itemHeight_));
        drawImagePart(context, image, {0, 0, itemWidth_, itemHeight_}, dest, world, paint);
    }
}

}  // namespace engine
