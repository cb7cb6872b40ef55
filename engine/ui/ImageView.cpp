/*
 * Shows a picture through a protected Scale9Sprite child that init() creates. Two sizing
 * directions meet here: the widget takes the picture's original size when content adaptation is
 * ignored and nine-slicing is off, otherwise fitRenderer() stretches the picture to the widget.
 * Setters store each value in a field and pass it to the renderer, so a clone can be filled from
 * the fields.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/Scale9Sprite.h"

namespace engine::ui {

ImageView* ImageView::create() {
    auto* view = new ImageView();
    view->init();
    view->autorelease();
    return view;
}

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* view = create();
    view->loadTexture(name, type);
    return view;
}

bool ImageView::init() {
    Widget::init();
    renderer_ = Scale9Sprite::create();
    renderer_->setScale9Enabled(false);
    addProtectedChild(renderer_, -1);
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    image_ = ImageSource(name, type);
    renderer_->setImage(image_);
    // A nine-sliced picture goes to the other branch even with the ignore flag set, so loading
    // never overwrites its chosen size.
    if (isIgnoreContentAdaptWithSize() && !scale9_) {
        Widget::setContentSize(getVirtualRendererSize());
    } else {
        fitRenderer();
    }
}

Size ImageView::getVirtualRendererSize() const { return renderer_ ? renderer_->getOriginalSize() : Size::ZERO; }

void ImageView::setScale9Enabled(bool enabled) {
    scale9_ = enabled;
    renderer_->setScale9Enabled(enabled);
    // A nine-sliced picture is meant to take the widget's size.
    if (enabled) Widget::ignoreContentAdaptWithSize(false);
    fitRenderer();
}

void ImageView::setCapInsets(const Rect& insets) {
    insets_ = insets;
    renderer_->setCapInsets(insets);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    Widget::ignoreContentAdaptWithSize(ignore);
    if (ignore && !scale9_) Widget::setContentSize(getVirtualRendererSize());
}

void ImageView::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    renderer_->setFlippedX(flipped);
}

void ImageView::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    renderer_->setFlippedY(flipped);
}

void ImageView::onSizeChanged() { fitRenderer(); }

void ImageView::fitRenderer() {
    // The renderer is null until init() creates it, so an earlier resize does nothing.
    if (!renderer_) return;
    const Size& size = getContentSize();
    renderer_->setPreferredSize(size);
    renderer_->setPosition(size.width / 2, size.height / 2);
}

Widget* ImageView::createCloneInstance() const { return ImageView::create(); }

void ImageView::copySpecialProperties(const Widget* model) {
    const auto* view = dynamic_cast<const ImageView*>(model);
    if (!view) return;
    // Nine-slicing is copied before the picture loads, because loadTexture() reads scale9_ to
    // choose between resizing the widget and stretching the picture.
    setScale9Enabled(view->scale9_);
    setCapInsets(view->insets_);
    setFlippedX(view->flippedX_);
    setFlippedY(view->flippedY_);
    if (!view->image_.empty()) loadTexture(view->image_.name, view->image_.type);
}

}  // namespace engine::ui
