/*
 * Shows the wall count and a turn arrow over two fixed pictures. init creates the arrow and
 * counter that the other methods use without a test, so it must have run first. The chair mapping
 * has to be set before the arrow is pointed, because a chair is turned into a view seat at that
 * moment and not again later.
 */
#include "gametable/TimerBackLayer.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace {

const engine::Color4B kCounterColour(223, 205, 53, 255);
constexpr float kCounterFontSize = 24;

// The arrow picture points left.
float arrowRotation(int viewSeat) {
    // Seat 1 turns the arrow down, seat 3 up and seat 0 right; seat 2 keeps the picture's own
    // direction.
    switch (viewSeat) {
        case 1: return -90.0f;
        case 3: return 90.0f;
        case 0: return 180.0f;
        default: return 0.0f;
    }
}

}  // namespace

TimerBackLayer* TimerBackLayer::create() {
    return engine::autoreleasedIfInitialised(new TimerBackLayer());
}

bool TimerBackLayer::init() {
    if (!Layer::init()) return false;
    setName("TimerBackLayer");
    setContentSize(engine::Size(0, 0));
    addChild(engine::Sprite::createWithSpriteFrameName("qela_game_timer.png"), 0, "timerBack");
    addChild(engine::Sprite::createWithSpriteFrameName("qela_game_timertext1.png"), 1, "timerText");
    arrow_ = engine::Sprite::createWithSpriteFrameName("qela_game_arrow.png");
    arrow_->setVisible(false);
    addChild(arrow_, 2, "timerArrow");
    counter_ = engine::Label::createWithSystemFont("0", "Arial", kCounterFontSize);
    counter_->setTextColor(kCounterColour);
    addChild(counter_, 3, "cardLastLabel");
    return true;
}

void TimerBackLayer::SetLastCardsNum(int count) { counter_->setString(std::to_string(count)); }

void TimerBackLayer::showTimeClockWithChair(uint16_t chair) {
    // No chair to point at: the arrow is hidden, but chair_ keeps its value, so getPointedChair
    // still returns the last one.
    if (chair == 0xFFFF) {
        stopTimer();
        return;
    }
    // Without a mapping the arrow points at view seat 1.
    int view = viewSeatOf_ ? viewSeatOf_(chair) : 1;
    chair_ = chair;
    // The old pulse must stop first, or two would change the opacity at once. It may stop half
    // faded, hence the reset to 255 below.
    arrow_->stopAllActions();
    arrow_->setRotation(arrowRotation(view));
    arrow_->setOpacity(255);
    arrow_->setVisible(true);
    auto* pulse = engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeIn::create(kPulseSeconds), engine::FadeOut::create(kPulseSeconds), nullptr));
    pulse->setTag(kPulseActionTag);
    arrow_->runAction(pulse);
}

void TimerBackLayer::stopTimer() {
    arrow_->stopAllActions();
    arrow_->setVisible(false);
}

void TimerBackLayer::stopPulse() {
    arrow_->stopAllActions();
    arrow_->setOpacity(255);
}
