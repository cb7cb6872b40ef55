/*
 * Puts an announcement into a notice box as a single label, with its pieces turned into indented
 * paragraphs. create runs init, which sizes the label from the box and then fills it through
 * setStrText, the same path later changes take.
 */
#include "frontend/TextAnnouncementLayer.h"

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr const char* kIndent = "       ";
constexpr float kTextNarrower = 135;
constexpr float kTextLower = 260;
const engine::Color4B kTextColour(74, 65, 68, 255);

}  // namespace

std::string TextAnnouncementLayer::paragraphsOf(const std::string& text) {
    std::string paragraphs;
    size_t start = 0;
    // For "a||b" the pieces start at 0, 2 and 3; the one at 2 is empty and skipped. The last piece
    // ends at the text's size, 4, so start becomes 5 and the loop ends.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        if (bar > start) {
            paragraphs += kIndent + text.substr(start, bar - start) + "\n";
        }
        start = bar + 1;
    }
    return paragraphs.empty() ? text : paragraphs;
}

TextAnnouncementLayer* TextAnnouncementLayer::create(const std::string& text) {
    auto* layer = new TextAnnouncementLayer();
    if (!layer->init(text)) {
        // Not yet autoreleased at this point, so a failed layer has to be deleted by hand.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TextAnnouncementLayer::init(const std::string& text) {
    if (!initBox()) {
        return false;
    }
    setName(kName);
    const engine::Size box = getPanel()->getContentSize();
    label_ = engine::Label::createWithSystemFont("", "Arial", 30);
    label_->setName(kTextName);
    label_->setTextColor(kTextColour);
    // A box of 600 by 500 leaves 465 by 240 for the text; a smaller box is held at zero rather
    // than going negative.
    label_->setDimensions(std::max(0.0f, box.width - kTextNarrower), std::max(0.0f, box.height - kTextLower));
    label_->setAlignment(engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    label_->setPosition(engine::Vec2(box.width / 2, box.height / 2));
    getPanel()->addChild(label_);
    setStrText(text);
    return true;
}

void TextAnnouncementLayer::setStrText(const std::string& text) { label_->setString(paragraphsOf(text)); }
