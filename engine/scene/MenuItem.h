#pragma once
// Items of a Menu. A pressed item grows to 1.1 times its scale in 0.2 s and shrinks back in 0.2 s
// when the touch ends or is cancelled; its callback runs on release over the item, and only while
// it is enabled.
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Label;
class Sprite;

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;

    static constexpr int ZOOM_ACTION_TAG = 0x4d454e55;  // "MENU"
    static constexpr float PRESSED_SCALE = 1.1f;
    static constexpr float ZOOM_SECONDS = 0.2f;

    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool initWithCallback(const Callback& callback);

    void setCallback(const Callback& callback) { callback_ = callback; }
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Whether pressing zooms the item (on by default).
    void setZoomOnPress(bool zoom) { zoomOnPress_ = zoom; }

    // The item's area in its parent's space (for hit tests).
    Rect rect() const { return getBoundingBox(); }

private:
    void zoomTo(float scale);

    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    bool zoomOnPress_ = true;
    float restingScale_ = 1.0f;
};

// An item showing one of three images (normal, pressed, disabled); it takes the normal image's
// size.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  const Callback& callback);
    bool initWithImages(Node* normal, Node* selected, Node* disabled, const Callback& callback);

    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void showImages();

    Node* normal_ = nullptr;
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

// MenuItemSprite from image files.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const Callback& callback);
    static MenuItemImage* create(const std::string& normalImage, const std::string& selectedImage,
                                 const std::string& disabledImage, const Callback& callback);
};

// An item showing a label; it takes the label's size.
class MenuItemLabel : public MenuItem {
public:
    static MenuItemLabel* create(Label* label, const Callback& callback);
    Label* getLabel() const { return label_; }
    void setString(const std::string& text);

private:
    Label* label_ = nullptr;
};

}  // namespace engine
