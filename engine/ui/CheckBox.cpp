/*
 * Draws a check box from five stacked pictures and keeps its selected state. Touches and
 * press-state hooks only change selected_ and pressed_; refreshLook then works out the visibility
 * of all five pictures from these flags, the bright state and which pictures were given. Code that
 * changes one of these inputs has to call refreshLook afterwards.
 */
#include "engine/ui/CheckBox.h"

#include "engine/render/Scale9Sprite.h"

namespace engine::ui {

CheckBox* CheckBox::create() {
    auto* box = new CheckBox();
    box->init();
    box->autorelease();
    return box;
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    return create(background, "", cross, "", "", type);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type) {
    CheckBox* box = create();
    box->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return box;
}

bool CheckBox::init() {
    Widget::init();
    background_ = addImageRenderer(-2);
    backgroundSelected_ = addImageRenderer(-2);
    backgroundDisabled_ = addImageRenderer(-2);
    // Crosses lie one level above the backgrounds, so the mark is never covered by them.
    cross_ = addImageRenderer(-1);
    crossDisabled_ = addImageRenderer(-1);
    setTouchEnabled(true);
    refreshLook();
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type) {
    loadImages({background, type}, {backgroundSelected, type}, {cross, type}, {backgroundDisabled, type},
               {crossDisabled, type});
}

void CheckBox::loadImages(const ImageSource& background, const ImageSource& backgroundSelected, const ImageSource& cross,
                          const ImageSource& backgroundDisabled, const ImageSource& crossDisabled) {
    // This order fixes the meaning of the images_ indices: 0 background, 1 background while
    // pressed, 2 cross, 3 disabled background, 4 disabled cross. The renderers below must be
    // listed in the same order, and refreshLook and copySpecialProperties rely on it.
    const ImageSource* sources[5] = {&background, &backgroundSelected, &cross, &backgroundDisabled, &crossDisabled};
    Scale9Sprite* renderers[5] = {background_, backgroundSelected_, cross_, backgroundDisabled_, crossDisabled_};
    for (int i = 0; i < 5; ++i) {
        images_[i] = *sources[i];
        renderers[i]->setImage(images_[i]);
    }
    // The normal background alone sets the natural size; the other pictures are fitted to it.
    if (isIgnoreContentAdaptWithSize()) Widget::setContentSize(background_->getOriginalSize());
    // Called directly so that new pictures are fitted even if the size stayed the same.
    onSizeChanged();
    // Needed because a picture's visibility also depends on which of the others are empty.
    refreshLook();
}

void CheckBox::setSelected(bool selected) {
    selected_ = selected;
    refreshLook();
}

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    // A tap released inside reports "ended" first, then flips the state and reports the change.
    bool inside = isHighlighted();
    // Holds a reference to the end of the method, because a listener may remove the box from its
    // parent while the code below still uses it.
    RefPtr<CheckBox> keep(this);
    Widget::onTouchEnded(touch, event);
    if (!inside) return;
    selected_ = !selected_;
    refreshLook();
    // Calls a copy, so a listener may replace checkCallback_ through addEventListener while it is
    // running. The new state is already set and drawn by then.
    if (auto callback = checkCallback_) callback(this, selected_ ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::onPressStateChangedToNormal() {
    pressed_ = false;
    refreshLook();
}

void CheckBox::onPressStateChangedToPressed() {
    pressed_ = true;
    refreshLook();
}

void CheckBox::onPressStateChangedToDisabled() { refreshLook(); }

void CheckBox::refreshLook() {
    // Hooks that run before init has built the renderers end here.
    if (!background_) return;
    bool disabled = !isBright();
    bool haveDisabledBackground = !images_[3].empty();
    bool haveSelectedBackground = !images_[1].empty();
    background_->setVisible(!(disabled && haveDisabledBackground) && !(pressed_ && haveSelectedBackground));
    backgroundSelected_->setVisible(!disabled && pressed_ && haveSelectedBackground);
    backgroundDisabled_->setVisible(disabled && haveDisabledBackground);
    bool haveDisabledCross = !images_[4].empty();
    // The normal cross gives way only if a disabled cross exists. A selected, disabled box with
    // images_[4] empty therefore still shows the normal cross.
    cross_->setVisible(selected_ && !(disabled && haveDisabledCross));
    crossDisabled_->setVisible(selected_ && disabled && haveDisabledCross);
}

void CheckBox::onSizeChanged() {
    if (!background_) return;
    const Size& size = getContentSize();
    for (Scale9Sprite* r : {background_, backgroundSelected_, backgroundDisabled_, cross_, crossDisabled_}) {
        r->setPreferredSize(size);
        r->setPosition(size.width / 2, size.height / 2);
    }
}

Widget* CheckBox::createCloneInstance() const { return CheckBox::create(); }

void CheckBox::copySpecialProperties(const Widget* model) {
    const auto* box = dynamic_cast<const CheckBox*>(model);
    if (!box) return;
    // The indices follow the parameter order of loadImages. The listener is not copied here.
    loadImages(box->images_[0], box->images_[1], box->images_[2], box->images_[3], box->images_[4]);
    setSelected(box->selected_);
}

}  // namespace engine::ui
