#pragma once
// A sprite showing one rectangle of an image file, such as a 64 x 64 cell of the head-picture
// atlas. The cell is given in image pixels with (x, y) its top-left corner.
#include "engine/scene/Sprite.h"

namespace engine {

class AtlasCellSprite : public Sprite {
public:
    static AtlasCellSprite* create(const std::string& file, const Rect& cell);
    bool initWithFileAndCell(const std::string& file, const Rect& cell);

    // Shows another cell of the same image; the sprite takes the cell's size.
    void setTextureRect(const Rect& cell);
    const Rect& getTextureRect() const { return cell_; }

    void draw(RenderContext& context, const AffineTransform& world) override;

private:
    Rect cell_;
};

}  // namespace engine
