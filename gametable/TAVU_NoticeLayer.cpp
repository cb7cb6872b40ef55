/*
 * Scrolls text notices one at a time through a clipped window on a strip at the top of the screen.
 * addMessage shows a text at once or queues it while another is running; when a run and its pause
 * end, showNext takes the next one or hides the layer. showing_ spans the whole chain, pause
 * included, so texts arriving in the pause wait their turn.
 */
#include "gametable/TAVU_NoticeLayer.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

namespace {

constexpr const char* kStripPicture = "TAVU_game_notice_bg.png";
constexpr const char* kIconPicture = "TAVU_game_notice_laba.png";
constexpr float kIconLeft = 10;
constexpr float kWindowMargin = 30;
constexpr float kFontSize = 24;
const engine::Color4B kTextColour(202, 178, 132, 255);

}  // namespace

TAVU_NoticeLayer* TAVU_NoticeLayer::create() {
    return engine::autoreleasedIfInitialised(new TAVU_NoticeLayer());
}

bool TAVU_NoticeLayer::init() {
    if (!Layer::init()) return false;
    setName(kName);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    strip_ = engine::Sprite::createWithSpriteFrameName(kStripPicture);
    strip_->setName("NoticeStrip");
    strip_->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    strip_->setPosition(visible.width / 2, visible.height);
    addChild(strip_);
    const engine::Size strip = strip_->getContentSize();

    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(kIconPicture);
    icon->setAnchorPoint(engine::Vec2(0, 0.5f));
    icon->setPosition(kIconLeft, strip.height / 2);
    strip_->addChild(icon);
    const float iconWidth = icon->getContentSize().width;

    // The window the text runs through, right of the loudspeaker.
    clipWidth_ = strip.width - iconWidth - kWindowMargin;
    window_ = engine::ui::Layout::create();
    window_->setClippingEnabled(true);
    window_->setContentSize(engine::Size(clipWidth_, strip.height));
    window_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // Shifted right to clear the icon, with a gap of 10 on both sides. With a strip of 700 and an
    // icon of 40 the window is 630 wide and centred at 375, so it spans 60 to 690.
    window_->setPosition(engine::Vec2(strip.width / 2 + (iconWidth + kIconLeft) / 2, strip.height / 2));
    strip_->addChild(window_);

    label_ = engine::Label::createWithSystemFont("", "Arial", kFontSize);
    label_->setName(kTextName);
    label_->setTextColor(kTextColour);
    label_->setAnchorPoint(engine::Vec2(0, 0.5f));
    label_->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    label_->setVisible(false);
    window_->addChild(label_);
    return true;
}

float TAVU_NoticeLayer::scrollSeconds(float labelWidth, float clipWidth) {
    if (clipWidth <= 0 || labelWidth <= clipWidth) return kBaseScrollSeconds;
    return kBaseScrollSeconds * labelWidth / clipWidth;
}

void TAVU_NoticeLayer::addMessage(const std::string& text) {
    std::string line = text;
    // Line breaks become spaces, since the strip has room for one line.
    for (char& c : line) {
        if (c == '\n') c = ' ';
    }
    if (line.empty()) return;
    if (showing_) {
        waiting_.push_back(line);
        return;
    }
    show(line);
}

void TAVU_NoticeLayer::show(const std::string& text) {
    showing_ = true;
    setVisible(true);
    label_->setString(text);
    const engine::Size window = window_->getContentSize();
    // Starts just outside the right edge and moves by text plus window width, so a text of 300 in
    // a window of 630 runs from 630 to -300, fully out of sight. The width must be read after the
    // new string is set.
    label_->setPosition(window.width, window.height / 2);
    const float width = label_->getContentSize().width;
    label_->stopAllActions();
    label_->runAction(engine::Sequence::create(
        engine::Show::create(), engine::MoveBy::create(scrollSeconds(width, clipWidth_), engine::Vec2(-(width + clipWidth_), 0)),
        engine::Hide::create(), engine::DelayTime::create(kPauseSeconds), engine::CallFunc::create([this] { showNext(); }),
        nullptr));
}

void TAVU_NoticeLayer::showNext() {
    if (!waiting_.empty()) {
        // Copied, because pop_front destroys the queued string.
        const std::string next = waiting_.front();
        waiting_.pop_front();
        show(next);
        return;
    }
    showing_ = false;
    hideNoticeLayer();
}

// Changes visibility only; the queue and showing_ are left as they are.
void TAVU_NoticeLayer::hideNoticeLayer() { setVisible(false); }
