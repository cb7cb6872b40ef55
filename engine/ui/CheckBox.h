#pragma once
// A check box: a background picture with a cross picture on top while selected. A tap released
// inside flips the state and reports SELECTED or UNSELECTED; setSelected changes the state
// without reporting.
#include <functional>

#include "engine/render/ImageSource.h"
#include "engine/ui/Widget.h"

namespace engine {
class Scale9Sprite;
}

namespace engine::ui {

class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using ccCheckBoxCallback = std::function<void(Ref*, EventType)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled,
                      TextureResType type = TextureResType::LOCAL);

    // Pictures one by one, each a file or a sprite frame: background, background while pressed,
    // cross, background when disabled, cross when disabled.
    void loadImages(const ImageSource& background, const ImageSource& backgroundSelected, const ImageSource& cross,
                    const ImageSource& backgroundDisabled, const ImageSource& crossDisabled);

    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void addEventListener(ccCheckBoxCallback callback) { checkCallback_ = std::move(callback); }

    void onTouchEnded(Touch* touch, Event* event) override;

protected:
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void onSizeChanged() override;
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;

private:
    void refreshLook();

    Scale9Sprite* background_ = nullptr;
    Scale9Sprite* backgroundSelected_ = nullptr;
    Scale9Sprite* backgroundDisabled_ = nullptr;
    Scale9Sprite* cross_ = nullptr;
    Scale9Sprite* crossDisabled_ = nullptr;
    ImageSource images_[5];
    bool selected_ = false;
    bool pressed_ = false;
    ccCheckBoxCallback checkCallback_;
};

}  // namespace engine::ui
