/*
 * Builds text nodes and keeps their content size in step with text, font and box. The factories
 * share one helper that fills a new label through its setters and hands it to the autorelease
 * pool. A change of text, font or box ends in remeasure(), which asks one process-wide measure
 * function for the sides the box leaves open.
 */
#include "engine/scene/Label.h"

namespace engine {
namespace {

// Built on first use, so a measure can be installed even during another file's static
// initialisation. It starts empty, which remeasure() treats as size zero.
Label::TextMeasure& textMeasure() {
    static Label::TextMeasure measure;
    return measure;
}

Label* createLabel(const std::string& text, const std::string& fontName,
                   const std::string& fontFile, float fontSize, const Size& dimensions,
                   TextHAlignment h, TextVAlignment v) {
    auto* label = new Label();
    label->init();
    label->setSystemFontName(fontName);
    label->setTTFFontFile(fontFile);
    label->setSystemFontSize(fontSize);
    label->setAlignment(h, v);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setString(text);
    label->autorelease();
    return label;
}

}  // namespace

// Existing labels keep their size until their next text, font or box change, so install the
// measure before creating labels.
void Label::setTextMeasure(TextMeasure measure) { textMeasure() = std::move(measure); }

Label* Label::create() {
    auto* label = new Label();
    label->init();
    label->autorelease();
    return label;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                   float fontSize, const Size& dimensions,
                                   TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createLabel(text, fontName, std::string(), fontSize, dimensions, hAlignment,
                       vAlignment);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment,
                            TextVAlignment vAlignment) {
    return createLabel(text, std::string(), fontFile, fontSize, dimensions, hAlignment,
                       vAlignment);
}

bool Label::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

void Label::setString(const std::string& text) {
    text_ = text;
    remeasure();
}

void Label::setSystemFontName(const std::string& fontName) {
    fontName_ = fontName;
    remeasure();
}

void Label::setTTFFontFile(const std::string& fontFile) {
    fontFile_ = fontFile;
    remeasure();
}

void Label::setSystemFontSize(float fontSize) {
    fontSize_ = fontSize;
    remeasure();
}

void Label::setDimensions(float width, float height) {
    dimensions_ = Size(width, height);
    remeasure();
}

void Label::remeasure() {
    Size measured = textMeasure() ? textMeasure()(*this) : Size::ZERO;
    // Each side is chosen on its own: a box of 200 x 0 around text measured at 80 x 24 gives a
    // content size of 200 x 24.
    setContentSize(Size(dimensions_.width > 0.0f ? dimensions_.width : measured.width,
                        dimensions_.height > 0.0f ? dimensions_.height : measured.height));
}

}  // namespace engine
