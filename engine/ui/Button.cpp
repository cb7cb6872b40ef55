/*
 * Shows a button as three stacked pictures and a title, with one picture visible at a time.
 * Loading a picture, resizing and switching scale-9 all end in fitRenderers, which sizes and
 * centres everything on the content size. The press-state hooks pick the picture through show and
 * the scale through zoomTo. Whether pressed_ or disabled_ is empty decides how those states look,
 * and this is read when the state changes, not when the picture is loaded.
 */
#include "engine/ui/Button.h"

#include "engine/actions/ActionScale.h"
#include "engine/render/Scale9Sprite.h"

namespace engine::ui {
namespace {

constexpr float kZoomSeconds = 0.05f;

}  // namespace

Button* Button::create() {
    auto* button = new Button();
    button->init();
    button->autorelease();
    return button;
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    button->loadTextures(normal, pressed, disabled, type);
    return button;
}

bool Button::init() {
    Widget::init();
    // The three pictures share one depth and the title sits one above, so it is drawn over
    // whichever picture is shown.
    normalRenderer_ = addImageRenderer(-2);
    pressedRenderer_ = addImageRenderer(-2);
    disabledRenderer_ = addImageRenderer(-2);
    title_ = Label::createWithSystemFont("", "Arial", 20, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER);
    addProtectedChild(title_, -1);
    setTouchEnabled(true);
    // Comes last because it touches all three renderers and the title; it also hides the pressed
    // and disabled pictures.
    onPressStateChangedToNormal();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    normal_ = ImageSource(name, type);
    normalRenderer_->setImage(normal_);
    // The picture's own size is taken only while the widget sizes itself from its content. A
    // scale-9 button keeps the size it has, since its picture is meant to stretch.
    if (isIgnoreContentAdaptWithSize() && !scale9_) Widget::setContentSize(getVirtualRendererSize());
    // Called directly so that the new picture is fitted even when the content size did not change.
    fitRenderers();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    pressed_ = ImageSource(name, type);
    pressedRenderer_->setImage(pressed_);
    fitRenderers();
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    disabled_ = ImageSource(name, type);
    disabledRenderer_->setImage(disabled_);
    fitRenderers();
}

Size Button::getVirtualRendererSize() const { return normalRenderer_->getOriginalSize(); }

void Button::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    for (Scale9Sprite* r : {normalRenderer_, pressedRenderer_, disabledRenderer_}) r->setScale9Enabled(enabled);
    // A stretched picture needs a size set from outside, so natural sizing goes off; passing false
    // later does not turn it back on.
    if (enabled) Widget::ignoreContentAdaptWithSize(false);
    fitRenderers();
}

void Button::setCapInsets(const Rect& insets) {
    insets_ = insets;
    for (Scale9Sprite* r : {normalRenderer_, pressedRenderer_, disabledRenderer_}) r->setCapInsets(insets);
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore && !scale9_) Widget::setContentSize(getVirtualRendererSize());
}

void Button::setTitleText(const std::string& text) { title_->setString(text); }
const std::string& Button::getTitleText() const { return title_->getString(); }
// Replaces the colour only; the title's current alpha is carried over.
void Button::setTitleColor(const Color3B& colour) { title_->setTextColor(Color4B(colour, title_->getTextColor().a)); }
Color3B Button::getTitleColor() const { return title_->getTextColor().rgb(); }
void Button::setTitleFontSize(float size) { title_->setSystemFontSize(size); }
float Button::getTitleFontSize() const { return title_->getSystemFontSize(); }
void Button::setTitleFontName(const std::string& name) { title_->setSystemFontName(name); }
const std::string& Button::getTitleFontName() const { return title_->getSystemFontName(); }

void Button::onSizeChanged() { fitRenderers(); }

void Button::fitRenderers() {
    // Until init has built the renderers, a size change has nothing to fit and is ignored.
    if (!normalRenderer_) return;
    const Size& size = getContentSize();
    for (Scale9Sprite* r : {normalRenderer_, pressedRenderer_, disabledRenderer_}) {
        r->setPreferredSize(size);
        r->setPosition(size.width / 2, size.height / 2);
    }
    title_->setPosition(size.width / 2, size.height / 2);
}

Node* Button::getShownRenderer() const {
    for (Scale9Sprite* r : {normalRenderer_, pressedRenderer_, disabledRenderer_}) {
        if (r->isVisible()) return r;
    }
    return nullptr;
}

// Reads the live scale, so halfway through an animated zoom the result lies between the two ends,
// such as 1 and 1.1.
float Button::getRendererScale() const {
    Node* shown = getShownRenderer();
    return shown ? shown->getScale() : 1.0f;
}

void Button::show(Scale9Sprite* renderer) {
    for (Scale9Sprite* r : {normalRenderer_, pressedRenderer_, disabledRenderer_}) r->setVisible(r == renderer);
}

// Scales the normal and pressed pictures together with the title, so a switch between the two
// pictures keeps the same scale. The disabled picture is left out. Running actions are stopped
// first, or a zoom still under way would keep overwriting the new scale.
void Button::zoomTo(float scale, bool animated) {
    for (Node* r : {static_cast<Node*>(normalRenderer_), static_cast<Node*>(pressedRenderer_), static_cast<Node*>(title_)}) {
        r->stopAllActions();
        if (animated) {
            r->runAction(ScaleTo::create(kZoomSeconds, scale));
        } else {
            r->setScale(scale);
        }
    }
}

void Button::onPressStateChangedToNormal() {
    if (!normalRenderer_) return;
    show(normalRenderer_);
    disabledRenderer_->setScale(1);
    // Release is animated under the same two conditions as the press, so a press that jumped also
    // jumps back.
    bool animated = !pressed_.empty() && pressedActionEnabled_;
    zoomTo(1.0f, animated);
}

void Button::onPressStateChangedToPressed() {
    if (!normalRenderer_) return;
    if (!pressed_.empty()) {
        show(pressedRenderer_);
        // With a pressed picture the zoom is an extra: zoomScale_ 0.1 grows it to 1.1 over 0.05
        // seconds, and with the action off the scale is not touched.
        if (pressedActionEnabled_) zoomTo(1.0f + zoomScale_, true);
    } else {
        // Without a pressed picture the press shows as a zoom of the normal one.
        show(normalRenderer_);
        // Applied at once and whatever pressedActionEnabled_ says, as nothing else would show the
        // press.
        zoomTo(1.0f + zoomScale_, false);
    }
}

void Button::onPressStateChangedToDisabled() {
    if (!normalRenderer_) return;
    // Without a disabled picture the normal one stays (the client greys buttons itself).
    show(disabled_.empty() ? normalRenderer_ : disabledRenderer_);
    // Ends a press zoom immediately, including one still running.
    zoomTo(1.0f, false);
}

Widget* Button::createCloneInstance() const { return Button::create(); }

void Button::copySpecialProperties(const Widget* model) {
    const auto* button = dynamic_cast<const Button*>(model);
    if (!button) return;
    // Scale-9 is copied before the pictures so that loadTextureNormal does not resize a stretched
    // clone to its picture's natural size.
    setScale9Enabled(button->scale9_);
    setCapInsets(button->insets_);
    loadTextureNormal(button->normal_.name, button->normal_.type);
    loadTexturePressed(button->pressed_.name, button->pressed_.type);
    loadTextureDisabled(button->disabled_.name, button->disabled_.type);
    setPressedActionEnabled(button->pressedActionEnabled_);
    setZoomScale(button->zoomScale_);
    setTitleFontName(button->getTitleFontName());
    setTitleFontSize(button->getTitleFontSize());
    // Set on the label itself to bring the alpha along, which setTitleColor would leave unchanged.
    title_->setTextColor(button->title_->getTextColor());
    setTitleText(button->getTitleText());
}

}  // namespace engine::ui
