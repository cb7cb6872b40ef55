/*
 * Declares a widget whose picture settings live twice: in its own fields, which serve the getters
 * and cloning, and in a child renderer that does the drawing. Each setter updates both, so change
 * settings through the setters.
 */
#pragma once
// A picture widget. It takes its picture's size unless told to keep its own (then it stretches
// the picture, nine-sliced when enabled).
#include "engine/render/ImageSource.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scale9Sprite;
}

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const ImageSource& getImage() const { return image_; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return insets_; }
    void ignoreContentAdaptWithSize(bool ignore) override;
    Size getVirtualRendererSize() const;
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    void fitRenderer();

    // Null until init() creates it and adds it as a protected child; the setters use it unchecked,
    // so init() must come first.
    Scale9Sprite* renderer_ = nullptr;
    ImageSource image_;
    bool scale9_ = false;
    Rect insets_;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace engine::ui
