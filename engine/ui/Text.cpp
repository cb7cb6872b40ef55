/*
 * Wraps a system-font Label in a widget and keeps the two sizes in step. Setters that can change
 * the measured size end in textChanged, which takes over the label's size if the widget adapts to
 * its content and then centres the label. Text, font and colour live in the label alone, so the
 * getters read them back from there and init must have run before any of them is used.
 */
#include "engine/ui/Text.h"

namespace engine::ui {

Text* Text::create() {
    auto* text = new Text();
    text->init();
    text->autorelease();
    return text;
}

Text* Text::create(const std::string& content, const std::string& fontName, float fontSize) {
    Text* text = create();
    text->setFontName(fontName);
    text->setFontSize(fontSize);
    text->setString(content);
    return text;
}

bool Text::init() {
    Widget::init();
    label_ = Label::createWithSystemFont("", "Arial", 20);
    addProtectedChild(label_, -1);
    textChanged();
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    textChanged();
}
const std::string& Text::getString() const { return label_->getString(); }

void Text::setFontName(const std::string& name) {
    label_->setSystemFontName(name);
    textChanged();
}
const std::string& Text::getFontName() const { return label_->getSystemFontName(); }

void Text::setFontSize(float size) {
    label_->setSystemFontSize(size);
    textChanged();
}
float Text::getFontSize() const { return label_->getSystemFontSize(); }

// Colour and alignment go straight to the label, without the widget's size being taken again.
void Text::setTextColor(const Color4B& colour) { label_->setTextColor(colour); }
const Color4B& Text::getTextColor() const { return label_->getTextColor(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) { label_->setHorizontalAlignment(alignment); }
TextHAlignment Text::getTextHorizontalAlignment() const { return label_->getHorizontalAlignment(); }
void Text::setTextVerticalAlignment(TextVAlignment alignment) { label_->setVerticalAlignment(alignment); }
TextVAlignment Text::getTextVerticalAlignment() const { return label_->getVerticalAlignment(); }

void Text::setTextAreaSize(const Size& size) {
    label_->setDimensions(size.width, size.height);
    textChanged();
}
const Size& Text::getTextAreaSize() const { return label_->getDimensions(); }

Size Text::getVirtualRendererSize() const { return label_->getContentSize(); }

void Text::textChanged() {
    // The label re-measures itself; the widget follows it unless told to keep its own size.
    if (isIgnoreContentAdaptWithSize()) Widget::setContentSize(getVirtualRendererSize());
    // Called directly as well, because a widget that keeps its own size skips the line above and
    // its label must still be centred.
    onSizeChanged();
}

void Text::onSizeChanged() {
    // The label does not exist while Widget::init runs, so a size change at that stage has nothing
    // to place. Later, a 200 by 50 widget puts it at (100, 25).
    if (!label_) return;
    const Size& size = getContentSize();
    label_->setPosition(size.width / 2, size.height / 2);
}

Widget* Text::createCloneInstance() const { return Text::create(); }

void Text::copySpecialProperties(const Widget* model) {
    const auto* text = dynamic_cast<const Text*>(model);
    if (!text) return;
    setFontName(text->getFontName());
    setFontSize(text->getFontSize());
    setTextColor(text->getTextColor());
    setTextHorizontalAlignment(text->getTextHorizontalAlignment());
    setTextVerticalAlignment(text->getTextVerticalAlignment());
    setTextAreaSize(text->getTextAreaSize());
    // The string comes last, so the final measurement is made with the font and text area already
    // in place.
    setString(text->getString());
}

}  // namespace engine::ui
