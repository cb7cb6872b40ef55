#pragma once
// A button with normal, pressed and disabled pictures and an optional title. While pressed it
// shows the pressed picture and, with the press action on, zooms by its zoom scale (0.1 grows it
// to 1.1; a negative value shrinks it).
#include "engine/render/ImageSource.h"
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scale9Sprite;
}

namespace engine::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const ImageSource& getNormalImage() const { return normal_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);
    void ignoreContentAdaptWithSize(bool ignore) override;

    // Zoom while pressed: the picture and title scale to 1 + zoomScale.
    void setPressedActionEnabled(bool enabled) { pressedActionEnabled_ = enabled; }
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const;
    void setTitleColor(const Color3B& colour);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& name);
    const std::string& getTitleFontName() const;
    Label* getTitleRenderer() const { return title_; }

    // The picture node currently shown (normal, pressed or disabled), for tests and effects.
    Node* getShownRenderer() const;
    // Scale of the picture as pressed or released (1 when not zoomed).
    float getRendererScale() const;
    Size getVirtualRendererSize() const;

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void fitRenderers();
    void zoomTo(float scale, bool animated);
    void show(Scale9Sprite* renderer);

    Scale9Sprite* normalRenderer_ = nullptr;
    Scale9Sprite* pressedRenderer_ = nullptr;
    Scale9Sprite* disabledRenderer_ = nullptr;
    Label* title_ = nullptr;
    ImageSource normal_, pressed_, disabled_;
    bool scale9_ = false;
    Rect insets_;
    bool pressedActionEnabled_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace engine::ui
