/*
 * Gives widgets their press feedback, a scale animation and a click sound, and runs the caller's
 * action on release. The touch listener installed by wireButton drives it: BEGAN grows the widget
 * and plays the sound, CANCELED and ENDED bring it back to 1.0. Both directions go through scaleTo
 * and share one action tag, so a new animation replaces the running one.
 */
#include "app/ButtonFeedback.h"

#include "app/AudioEngineManager.h"
#include "engine/actions/ActionScale.h"
#include "engine/ui/Button.h"

namespace screens {

namespace {

constexpr int kPressActionTag = 0x505253;  // one press animation at a time
constexpr uint16_t kNoChair = 0xFFFF;

// Stopping the tagged action first keeps a quick tap from leaving the growing and the shrinking
// animation to fight over the scale.
void scaleTo(engine::ui::Widget* button, float scale) {
    button->stopActionByTag(kPressActionTag);
    auto* action = engine::ScaleTo::create(kPressDuration, scale);
    action->setTag(kPressActionTag);
    button->runAction(action);
}

}  // namespace

engine::ui::Button* createFrameButton(const std::string& frame, const std::string& name) {
    auto* button = engine::ui::Button::create(frame, "", "", engine::TextureResType::PLIST);
    button->setName(name);
    button->setPressedActionEnabled(true);
    button->setZoomScale(kPressedZoomScale);
    return button;
}

void playCommonSound(int soundId) { PlaySoundById(soundId, kNoChair, false, 0); }

void removeAfterTouch(engine::Node* screen) {
    if (screen == nullptr) return;
    // The retain is balanced by the autorelease, so the extra reference lasts until the pool
    // drains and removeFromParent cannot destroy the screen on the spot.
    screen->retain();
    screen->autorelease();
    screen->removeFromParent();
}

void wireButton(engine::ui::Widget* button, std::function<void()> action, int sound) {
    if (button == nullptr) {
        return;
    }
    using Type = engine::ui::Widget::TouchEventType;
    button->addTouchEventListener([button, action = std::move(action), sound](engine::Ref*, Type type) {
        switch (type) {
            case Type::BEGAN:
                scaleTo(button, kPressedScale);
                playCommonSound(sound);
                break;
            case Type::CANCELED:
                scaleTo(button, 1.0f);
                break;
            case Type::ENDED:
                scaleTo(button, 1.0f);
                // Runs last, because the action may take away the screen that holds the button; an
                // empty function leaves just the feedback.
                if (action) action();
                break;
            case Type::MOVED:
                break;
        }
    });
}

}  // namespace screens
