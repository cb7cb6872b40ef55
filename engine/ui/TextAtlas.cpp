/*
 * Shows text through a LabelAtlas child that is kept centred in the widget. setProperty configures
 * the renderer and remembers its arguments, then hands over to setString, which updates the
 * widget's size and the centring. A clone is rebuilt by passing the remembered values through
 * setProperty again.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/render/LabelAtlas.h"

namespace engine::ui {

TextAtlas* TextAtlas::create() {
    auto* atlas = new TextAtlas();
    atlas->init();
    atlas->autorelease();
    return atlas;
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap) {
    TextAtlas* atlas = create();
    atlas->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return atlas;
}

bool TextAtlas::init() {
    Widget::init();
    renderer_ = LabelAtlas::create("", "", 0, 0, '0');
    renderer_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    addProtectedChild(renderer_, -1);
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startCharMap) {
    charMap_ = charMapFile;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    // An empty start string falls back to "0". Just the first byte is used below, and the cast
    // keeps bytes above 127 from turning negative where char is signed.
    startChar_ = startCharMap.empty() ? "0" : startCharMap;
    renderer_->initWithString(text, charMapFile, itemWidth, itemHeight, static_cast<unsigned char>(startChar_[0]));
    // Set again after the renderer is initialised anew, since onSizeChanged relies on a middle
    // anchor to centre it.
    renderer_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setString(text);
}

void TextAtlas::setString(const std::string& text) {
    renderer_->setString(text);
    // A widget that keeps its own size skips this, but the renderer is still centred afterwards.
    if (isIgnoreContentAdaptWithSize()) Widget::setContentSize(renderer_->getContentSize());
    onSizeChanged();
}

const std::string& TextAtlas::getString() const { return renderer_->getString(); }

void TextAtlas::onSizeChanged() {
    if (!renderer_) return;
    const Size& size = getContentSize();
    renderer_->setPosition(size.width / 2, size.height / 2);
}

Widget* TextAtlas::createCloneInstance() const { return TextAtlas::create(); }

void TextAtlas::copySpecialProperties(const Widget* model) {
    const auto* atlas = dynamic_cast<const TextAtlas*>(model);
    if (atlas) setProperty(atlas->getString(), atlas->charMap_, atlas->itemWidth_, atlas->itemHeight_, atlas->startChar_);
}

}  // namespace engine::ui
