/*
 * Gives menu items their press feedback and runs their callbacks. The menu calls selected() and
 * unselected() as the touch moves, then activate() on release. The base item answers with a tagged
 * zoom action on itself, so child images or labels scale with it. The image variant also switches
 * which child is visible after each state change, and the label variant copies its size from the
 * label.
 */
#include "engine/scene/MenuItem.h"

#include "engine/actions/ActionScale.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace engine {

MenuItem* MenuItem::create() { return create(Callback()); }

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    item->initWithCallback(callback);
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(const Callback& callback) {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (enabled_ && callback_) {
        RefPtr<MenuItem> keep(this);  // the callback may remove the menu
        callback_(this);
    }
}

void MenuItem::zoomTo(float scale) {
    // Drops the zoom still under way, so that two scale actions never pull on the item at once.
    stopActionByTag(ZOOM_ACTION_TAG);
    Action* zoom = ScaleTo::create(ZOOM_SECONDS, scale);
    zoom->setTag(ZOOM_ACTION_TAG);
    runAction(zoom);
}

void MenuItem::selected() {
    if (!selected_ && zoomOnPress_) {
        // A press during the shrink back starts from the scale the item rests at.
        if (!getActionByTag(ZOOM_ACTION_TAG)) {
            // Taken only while no zoom runs. If a press arrived with the item at 1.04 on its way
            // back to 1.0, storing 1.04 would send it to 1.144 instead of 1.1, and it would grow
            // with each quick press.
            restingScale_ = getScale();
        }
        zoomTo(restingScale_ * PRESSED_SCALE);
    }
    selected_ = true;
}

void MenuItem::unselected() {
    // The check on selected_ makes a repeated call harmless: no second shrink starts.
    if (selected_ && zoomOnPress_) {
        zoomTo(restingScale_);
    }
    selected_ = false;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled,
                                       const Callback& callback) {
    auto* item = new MenuItemSprite();
    item->initWithImages(normal, selected, disabled, callback);
    item->autorelease();
    return item;
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled,
                                    const Callback& callback) {
    initWithCallback(callback);
    // Bottom left anchors at the origin line the images up with the item's own area, which is what
    // the menu hit-tests.
    for (Node* image : {normal, selected, disabled}) {
        if (image) {
            image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            image->setPosition(Vec2::ZERO);
            addChild(image);
        }
    }
    // This selected_ is the pressed image. The base class has a private flag of the same name,
    // which is read here through isSelected().
    normal_ = normal;
    selected_ = selected;
    disabled_ = disabled;
    if (normal_) {
        setContentSize(normal_->getContentSize());
    }
    // Needs the three pointers set above; until this call all the added images could be visible
    // together.
    showImages();
    return true;
}

void MenuItemSprite::showImages() {
    Node* shown = normal_;
    // Disabled wins over pressed, and a missing image falls back to the normal one: a disabled
    // item without a disabled image shows normal_, or selected_ while it is pressed.
    if (!isEnabled() && disabled_) {
        shown = disabled_;
    } else if (isSelected() && selected_) {
        shown = selected_;
    }
    for (Node* image : {normal_, selected_, disabled_}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    showImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    showImages();
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage, const Callback& callback) {
    return create(normalImage, selectedImage, std::string(), callback);
}

MenuItemImage* MenuItemImage::create(const std::string& normalImage,
                                     const std::string& selectedImage,
                                     const std::string& disabledImage, const Callback& callback) {
    auto* item = new MenuItemImage();
    // An empty file name leaves that optional image null, and showImages() then falls back as
    // described there.
    item->initWithImages(Sprite::create(normalImage),
                         selectedImage.empty() ? nullptr : Sprite::create(selectedImage),
                         disabledImage.empty() ? nullptr : Sprite::create(disabledImage),
                         callback);
    item->autorelease();
    return item;
}

MenuItemLabel* MenuItemLabel::create(Label* label, const Callback& callback) {
    auto* item = new MenuItemLabel();
    item->initWithCallback(callback);
    if (label) {
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        label->setPosition(Vec2::ZERO);
        item->addChild(label);
        // The size is copied once. Text changed directly through getLabel() does not reach the
        // item, so use setString() below to keep the touch area matching.
        item->setContentSize(label->getContentSize());
    }
    item->label_ = label;
    item->autorelease();
    return item;
}

void MenuItemLabel::setString(const std::string& text) {
    if (label_) {
        label_->setString(text);
        // Must follow the label's setString(), which is what remeasures the label.
        setContentSize(label_->getContentSize());
    }
}

}  // namespace engine
