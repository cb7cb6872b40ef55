/*
 * Shows a countdown prompt on a parent node and redraws it each second from a stored end time. The
 * parent's child name is the only record of a shown prompt: createToLayer looks it up to decide
 * between restarting and building, and removeFromLayer uses it to find what to remove. A first
 * showing and a restart both go through reSetContDownTime, which stores the end time in
 * GameControl and starts the timer that calls tick.
 */
#include "gametable/WeChat_PromptLayer.h"

#include <cstdio>
#include <ctime>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "gametable/GameControl.h"

namespace {

constexpr const char* kFramePicture = "game_trustee_frame.png";
constexpr const char* kAwayText = "同桌有牌友暂时离开游戏";
constexpr const char* kDismissText = "后游戏解散";
constexpr float kFontSize = 30;
constexpr float kGrowSeconds = 0.25f;
constexpr float kTickSeconds = 1.0f;

// The function object sits in a local static and is returned by reference, so the setter can
// replace it. It starts empty, which makes getCurSystemTimeOfSeconds use std::time.
std::function<long()>& wallClock() {
    static std::function<long()> clock;
    return clock;
}

engine::Label* whiteLabel(const std::string& text) {
    engine::Label* label = engine::Label::createWithSystemFont(text, "Arial", kFontSize);
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    return label;
}

}  // namespace

void WeChat_PromptLayer::setWallClockForTests(std::function<long()> clock) { wallClock() = std::move(clock); }

long WeChat_PromptLayer::getCurSystemTimeOfSeconds() {
    if (wallClock()) return wallClock()();
    return static_cast<long>(std::time(nullptr));
}

// Minutes are not carried into hours: 75 gives "01:15", 3600 gives "60:00" and 6000 gives
// "100:00". Zero and overdue counts both read "00:00", so no minus sign appears.
std::string WeChat_PromptLayer::getTimeToString(long seconds) {
    if (seconds <= 0) return "00:00";
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

void WeChat_PromptLayer::createToLayer(int seconds, engine::Node* parent, const std::string&, bool) {
    if (parent == nullptr) return;
    // The cast makes sure that a child of another type with the same name is not restarted as a
    // prompt.
    if (auto* shown = dynamic_cast<WeChat_PromptLayer*>(parent->getChildByName(kName))) {
        shown->reSetContDownTime(seconds);
        return;
    }
    if (WeChat_PromptLayer* prompt = create(seconds)) parent->addChild(prompt, kZOrder);
}

void WeChat_PromptLayer::removeFromLayer(engine::Node* parent) {
    if (parent == nullptr) return;
    if (engine::Node* shown = parent->getChildByName(kName)) shown->removeFromParent();
}

WeChat_PromptLayer* WeChat_PromptLayer::create(int seconds) {
    auto* layer = new WeChat_PromptLayer();
    if (!layer->initWithSeconds(seconds)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WeChat_PromptLayer::initWithSeconds(int seconds) {
    if (!Layer::init()) return false;
    setName(kName);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Node* container = engine::Node::create();
    // The container starts at scale 0 and the ScaleTo below grows it to full size, taking frame
    // and texts with it.
    container->setScale(0);
    addChild(container);
    engine::Sprite* frame = engine::Sprite::createWithSpriteFrameName(kFramePicture);
    frame->setPosition(visible.width / 2, visible.height / 2 + 33);
    container->addChild(frame, -1);
    const engine::Size size = frame->getContentSize();
    engine::Label* away = whiteLabel(kAwayText);
    away->setPosition(size.width / 2, size.height / 2 + 25);
    frame->addChild(away);
    engine::Label* dismiss = whiteLabel(kDismissText);
    dismiss->setPosition(size.width / 2 + 35, size.height / 2 - 25);
    frame->addChild(dismiss);
    countdown_ = whiteLabel("");
    countdown_->setName(kCountdownName);
    // Anchored by its right edge just left of the dismiss text, so the time reads as the start of
    // that sentence and wider times grow leftwards.
    countdown_->setAnchorPoint(engine::Vec2(1, 0.5f));
    countdown_->setPosition(-2, dismiss->getContentSize().height / 2);
    dismiss->addChild(countdown_);
    container->runAction(engine::ScaleTo::create(kGrowSeconds, 1.0f));
    // Comes after countdown_ is built, because the reset writes the first time into that label
    // straight away.
    reSetContDownTime(seconds);
    return true;
}

void WeChat_PromptLayer::reSetContDownTime(int seconds) {
    // Dropping the old timer first gives a restarted count a full second before its first tick.
    unschedule("countdown");
    seconds_ = seconds;
    // With the clock at 1000 and 90 seconds given, the end is 1090; a tick at 1030 then finds 60
    // left and shows "01:00".
    GameControl::GetInstance()->setCountdownEndTime(getCurSystemTimeOfSeconds() + seconds);
    remaining_ = seconds;
    showRemaining();
    schedule([this](float dt) { tick(dt); }, kTickSeconds, "countdown");
}

void WeChat_PromptLayer::tick(float) {
    // Recomputed from the clock instead of subtracting one, so a late or skipped tick is made up
    // by the next. The last value is drawn before the timer stops, which leaves "00:00" on screen.
    remaining_ = GameControl::GetInstance()->getCountdownEndTime() - getCurSystemTimeOfSeconds();
    showRemaining();
    if (remaining_ <= 0) {
        GameControl::GetInstance()->setCountdownEndTime(0);
        unschedule("countdown");
    }
}

void WeChat_PromptLayer::showRemaining() { countdown_->setString(getTimeToString(remaining_)); }
