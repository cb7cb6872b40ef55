#pragma once
// A nine-slice picture: corners keep their size, edges stretch along one side, the centre both
// ways, so one small frame image can back a dialog of any size. With slicing off it stretches
// like a sprite.
#include "engine/render/ImageSource.h"
#include "engine/scene/Node.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // capInsets: the stretching centre in image pixels (x, y from the top-left); zero means the
    // middle third each way.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect::ZERO);
    bool init() override;

    // Takes the new picture's original size unless a preferred size was set.
    void setImage(const ImageSource& image);
    const ImageSource& getImage() const { return image_; }
    void setSpriteFrame(const std::string& frameName) { setImage({frameName, TextureResType::PLIST}); }
    void setTexture(const std::string& file) { setImage({file, TextureResType::LOCAL}); }

    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    void setPreferredSize(const Size& size);
    const Size& getPreferredSize() const { return getContentSize(); }
    Size getOriginalSize() const;
    void setScale9Enabled(bool enabled) { scale9Enabled_ = enabled; }
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }

    void draw(RenderContext& context, const AffineTransform& world) override;

    // The nine source/destination rectangle pairs for an image of `original` size drawn at
    // `target` size: source in image pixels (y down), destination in node space (y up). Corners
    // shrink proportionally when the target is smaller than the two corners together.
    struct Slice {
        Rect source;
        Rect dest;
    };
    static std::vector<Slice> slices(const Size& original, const Rect& capInsets, const Size& target);

private:
    ImageSource image_;
    Rect capInsets_;
    bool scale9Enabled_ = true;
    bool preferredSet_ = false;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace engine
