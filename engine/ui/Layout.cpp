/*
 * Draws a panel's background with two protected children, a colour layer and a picture, and
 * optionally clips what is drawn to the panel's rectangle. The colour, opacity and picture setters
 * store their value and call refreshBackground(), which brings both children in line with the
 * fields and the current size. A resize takes the same path through onSizeChanged().
 */
#include "engine/ui/Layout.h"

#include "engine/render/ClippingNode.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/scene/Layer.h"

namespace engine::ui {

Layout* Layout::create() {
    auto* layout = new Layout();
    layout->init();
    layout->autorelease();
    return layout;
}

bool Layout::init() {
    Widget::init();
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    ignoreContentAdaptWithSize(false);
    colourRenderer_ = LayerColor::create(Color4B(0, 0, 0, 0), 0, 0);
    colourRenderer_->setVisible(false);
    // The colour gets the lower order, -2 against -1, so the picture lies over it.
    addProtectedChild(colourRenderer_, -2);
    imageRenderer_ = Scale9Sprite::create();
    imageRenderer_->setVisible(false);
    imageRenderer_->setScale9Enabled(false);
    addProtectedChild(imageRenderer_, -1);
    return true;
}

void Layout::setBackGroundColorType(BackGroundColorType type) {
    colourType_ = type;
    refreshBackground();
}

void Layout::setBackGroundColor(const Color3B& colour) {
    backgroundColour_ = colour;
    refreshBackground();
}

void Layout::setBackGroundColorOpacity(uint8_t opacity) {
    backgroundOpacity_ = opacity;
    refreshBackground();
}

void Layout::setBackGroundImage(const std::string& name, TextureResType type) {
    backgroundImage_ = ImageSource(name, type);
    imageRenderer_->setImage(backgroundImage_);
    refreshBackground();
}

void Layout::setBackGroundImageScale9Enabled(bool enabled) {
    imageScale9_ = enabled;
    imageRenderer_->setScale9Enabled(enabled);
}

void Layout::setBackGroundImageCapInsets(const Rect& insets) {
    imageInsets_ = insets;
    imageRenderer_->setCapInsets(insets);
}

void Layout::removeBackGroundImage() {
    backgroundImage_ = ImageSource();
    imageRenderer_->setImage(backgroundImage_);
    refreshBackground();
}

void Layout::onSizeChanged() { refreshBackground(); }

void Layout::refreshBackground() {
    if (!colourRenderer_ || !imageRenderer_) return;  // before init made them
    const Size& size = getContentSize();
    // The colour layer is hidden rather than removed for NONE, so its colour and opacity can be
    // set in any order before it is shown.
    colourRenderer_->setVisible(colourType_ == BackGroundColorType::SOLID);
    colourRenderer_->setColor(backgroundColour_);
    colourRenderer_->setOpacity(backgroundOpacity_);
    colourRenderer_->changeWidthAndHeight(size.width, size.height);
    imageRenderer_->setVisible(!backgroundImage_.empty());
    imageRenderer_->setPreferredSize(size);
    imageRenderer_->setPosition(size.width / 2, size.height / 2);
}

void Layout::visit(RenderContext& context, const AffineTransform& parentTransform) {
    if (!clipping_) {
        Widget::visit(context, parentTransform);
        return;
    }
    // The clipped path bypasses Widget::visit(), so it must test visibility itself. Returning
    // before the push also keeps pushClipRect() and popClipRect() paired.
    if (!isVisible()) return;
    AffineTransform world = getNodeToParentTransform().then(parentTransform);
    const Size& size = getContentSize();
    // The rectangle starts in the panel's own space, from 0,0 to its size, and goes through the
    // world transform to become canvas coordinates.
    context.pushClipRect(context.canvasRectOf(Rect(0, 0, size.width, size.height), world));
    visitInDrawingOrder(*this, context, world);
    context.popClipRect();
}

Widget* Layout::createCloneInstance() const { return Layout::create(); }

void Layout::copySpecialProperties(const Widget* model) {
    const auto* layout = dynamic_cast<const Layout*>(model);
    if (!layout) return;
    setClippingEnabled(layout->clipping_);
    setBackGroundColorType(layout->colourType_);
    setBackGroundColor(layout->backgroundColour_);
    setBackGroundColorOpacity(layout->backgroundOpacity_);
    setBackGroundImageScale9Enabled(layout->imageScale9_);
    setBackGroundImageCapInsets(layout->imageInsets_);
    // An empty picture is skipped, since a newly created clone has none either.
    if (!layout->backgroundImage_.empty()) setBackGroundImage(layout->backgroundImage_.name, layout->backgroundImage_.type);
}

}  // namespace engine::ui
