#pragma once
// A panel: a widget with an optional solid background colour and background picture, that can
// clip its children to its own rectangle.
#include "engine/render/ImageSource.h"
#include "engine/ui/Widget.h"

namespace engine {
class LayerColor;
class Scale9Sprite;
}  // namespace engine

namespace engine::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };
    enum class ClippingType { STENCIL, SCISSOR };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return colourType_; }
    void setBackGroundColor(const Color3B& colour);
    const Color3B& getBackGroundColor() const { return backgroundColour_; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return backgroundOpacity_; }

    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setBackGroundImageScale9Enabled(bool enabled);
    void setBackGroundImageCapInsets(const Rect& insets);
    void removeBackGroundImage();

    // Children outside the panel's rectangle are cut off (always as a screen rectangle).
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    void setClippingType(ClippingType) {}

    void visit(RenderContext& context, const AffineTransform& parentTransform) override;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    void refreshBackground();

    BackGroundColorType colourType_ = BackGroundColorType::NONE;
    Color3B backgroundColour_{0, 0, 0};
    uint8_t backgroundOpacity_ = 255;
    bool clipping_ = false;
    LayerColor* colourRenderer_ = nullptr;
    Scale9Sprite* imageRenderer_ = nullptr;
    ImageSource backgroundImage_;
    bool imageScale9_ = false;
    Rect imageInsets_;
};

}  // namespace engine::ui
