// What a seat panel shows of what its player says: the chat bubble of a quick phrase (spoken in
// the player's voice) or of a text line, and the horn while the player's voice clip plays.
#include "app/AudioEngineManager.h"
#include "app/GlobalUserData.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "gametable/QuickPhrases.h"
#include "gametable/UserFaceInfo.h"

namespace {

// Tag of the pending hide action on the panel; showChatBubble uses it to cancel the timer of an
// earlier bubble.
constexpr int kBubbleActionTag = 0x43484154;
constexpr float kBubbleFontSize = 22;
constexpr float kBubblePadding = 18;
constexpr float kBubbleHeight = 50;
constexpr float kBubbleGap = 12;
constexpr float kHornBlinkSeconds = 0.3f;
const engine::Color4B kBubbleTextColour(78, 52, 46, 255);

}  // namespace

// The range check covers both the phrase array and the sound number, which are indexed in step:
// index 3 shows the fourth phrase and plays kFirstPhraseSound + 3. An index outside the range
// gives neither bubble nor sound.
void UserFaceInfo::showUserChatOfQuyu(int index) {
    if (index < 0 || index >= quickchat::kPhraseCount) return;
    showChatBubble(quickchat::kPhrases[static_cast<size_t>(index)]);
    PlaySoundById(quickchat::kFirstPhraseSound + index, user_->wChairID, false, user_->cbGender);
}

// An empty text leaves a bubble that is already up, and its timer, untouched.
void UserFaceInfo::showUserChatContent(const std::string& text) {
    if (!text.empty()) showChatBubble(text);
}

void UserFaceInfo::showChatBubble(const std::string& text) {
    // Only one bubble exists per panel, so a new text replaces the old one at once instead of
    // stacking over it.
    if (chatBubble_) chatBubble_->removeFromParent();
    auto* label = engine::Label::createWithSystemFont(text, "Arial", kBubbleFontSize);
    label->setTextColor(kBubbleTextColour);
    label->setName("chatText");
    // The bubble stretches with its text while the height stays fixed: a label 100 wide gives 100
    // + 2 * 18 = 136.
    const float width = label->getContentSize().width + 2 * kBubblePadding;
    auto* bubble = engine::ui::ImageView::create("game_chat_bubble.png", engine::TextureResType::PLIST);
    bubble->setScale9Enabled(true);
    bubble->setContentSize(engine::Size(width, kBubbleHeight));
    label->setPosition(width / 2, kBubbleHeight / 2);
    bubble->addChild(label);
    // Towards the middle of the table from the panel.
    const engine::Size panel = frame_->getContentSize();
    // The anchor is the bubble edge or corner nearest the panel, so longer text grows away from
    // the panel. The offsets take the panel's origin as the centre of the frame: at seat 0, a
    // frame 100 wide puts the bubble's right edge at -50 - 12 = -62.
    switch (viewSeat_) {
        case 0:
            bubble->setAnchorPoint(engine::Vec2(1, 0.5f));
            bubble->setPosition(engine::Vec2(-panel.width / 2 - kBubbleGap, 0));
            break;
        case 2:
            bubble->setAnchorPoint(engine::Vec2(0, 0.5f));
            bubble->setPosition(engine::Vec2(panel.width / 2 + kBubbleGap, 0));
            break;
        case 3:
            bubble->setAnchorPoint(engine::Vec2(0, 1));
            bubble->setPosition(engine::Vec2(-panel.width / 2, -panel.height / 2 - kBubbleGap));
            break;
        default:
            bubble->setAnchorPoint(engine::Vec2(0, 0));
            bubble->setPosition(engine::Vec2(-panel.width / 2, panel.height / 2 + kBubbleGap));
            break;
    }
    addChild(bubble, 30, "chatBubble");
    chatBubble_ = bubble;
    // The timer runs on the panel, so the callback does not remove the node that is running it.
    // Clearing the pointer keeps the next showChatBubble from touching a bubble that is gone.
    auto* hide = engine::Sequence::create(engine::DelayTime::create(kChatShownSeconds), engine::CallFunc::create([this] {
                                              if (chatBubble_) chatBubble_->removeFromParent();
                                              chatBubble_ = nullptr;
                                          }),
                                          nullptr);
    hide->setTag(kBubbleActionTag);
    // Without this, a bubble shown 2 seconds after another would vanish after 1 second, on the
    // first one's timer. It has to precede runAction because both actions carry the same tag.
    stopActionByTag(kBubbleActionTag);
    runAction(hide);
}

void UserFaceInfo::playHornAction(bool play) {
    // The horn is built on first use and then kept, so later calls only switch its visibility and
    // its blinking.
    if (!horn_) {
        horn_ = engine::Sprite::createWithSpriteFrameName("qela_game_horn.png");
        const engine::Size panel = frame_->getContentSize();
        horn_->setPosition(panel.width / 2 - 4, panel.height / 2 - 4);
        horn_->setVisible(false);
        addChild(horn_, 25, "hornMark");
    }
    // Stopping first keeps repeated play calls from running several blinks on one sprite.
    horn_->stopAllActions();
    horn_->setVisible(play);
    if (!play) return;
    horn_->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(kHornBlinkSeconds, 90), engine::FadeTo::create(kHornBlinkSeconds, 255), nullptr)));
}
