/*
 * Builds the phrase buttons once, parks their panel past the right edge and slides it in and out.
 * A button's tag is its phrase index, which picks its pictures; the same index goes to the server
 * on a tap. shown_ turns false as soon as closing begins, while the layer stays visible until the
 * slide ends. The voice type last seen is kept so that opening can tell whether to load the
 * pictures again.
 */
#include "gametable/ChatLayer.h"

#include <cstdio>
#include <string>

#include "app/AppData.h"
#include "app/ButtonFeedback.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "gametable/GameTableRequests.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/QuickPhrases.h"

namespace {

// Shared by both slides, so that starting one can stop the other.
constexpr int kSlideActionTag = 0x43484154;
constexpr float kListMargin = 3;
constexpr float kListInset = 16;

// The phrase's picture, normal (state 1) or pressed (2).
std::string phrasePicture(int index, int state) {
    char name[32];
    // Indexes count from 0, file names from 1: index 0 in state 2 gives quyu_cell_1_2.png.
    std::snprintf(name, sizeof name, state == 1 ? "quyu_cell_%d_1.png" : "quyu_cell_%d_2.png", index + 1);
    return name;
}

}  // namespace

ChatLayer* ChatLayer::create() {
    return engine::autoreleasedIfInitialised(new ChatLayer());
}

bool ChatLayer::init() {
    if (!Layer::init()) return false;
    setName(kName);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    panel_ = engine::Sprite::createWithSpriteFrameName("game_chat_bg.png");
    // With the anchor on the left edge, x is where the panel begins: at a visible width of 1000
    // and a panel width of 300 it waits at 1300 and opens at 700.
    panel_->setAnchorPoint(engine::Vec2(0, 0.5f));
    const engine::Size size = panel_->getContentSize();
    panel_->setPosition(visible.width + size.width, visible.height / 2);
    addChild(panel_, 0, "chatPanel");

    phrases_ = engine::ui::ListView::create();
    phrases_->setName("quyuList");
    phrases_->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    phrases_->setScrollBarEnabled(false);
    phrases_->setGravity(engine::ui::ListView::Gravity::CENTER_HORIZONTAL);
    phrases_->setItemsMargin(kListMargin);
    phrases_->setContentSize(engine::Size(size.width - 2 * kListInset, size.height - 2 * kListInset));
    phrases_->setPosition(engine::Vec2(kListInset, kListInset));
    panel_->addChild(phrases_);
    for (int index = 0; index < quickchat::kPhraseCount; ++index) {
        auto* button = engine::ui::Button::create(phrasePicture(index, 1), phrasePicture(index, 2), "",
                                                  engine::TextureResType::PLIST);
        button->setTag(index);
        button->setName("quyuButton_" + std::to_string(index));
        screens::wireButton(button, [this, index] { onClickQuYuButtonCallback(index); });
        phrases_->pushBackCustomItem(button);
    }
    voiceType_ = AppData::GetInstance()->getSountEffectType();
    setVisible(false);
    return true;
}

void ChatLayer::resetQuYuMessage() {
    // The tag set in init gives back the phrase index, so the position in the list does not matter
    // here.
    for (engine::ui::Widget* item : phrases_->getItems()) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(item)) {
            button->loadTextures(phrasePicture(button->getTag(), 1), phrasePicture(button->getTag(), 2), "",
                                 engine::TextureResType::PLIST);
        }
    }
    voiceType_ = AppData::GetInstance()->getSountEffectType();
}

void ChatLayer::showChatAnimation() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    setVisible(true);
    shown_ = true;
    // A closing slide left running would finish by hiding the layer that was just opened.
    panel_->stopActionByTag(kSlideActionTag);
    auto* slide = engine::MoveTo::create(kShowSeconds, engine::Vec2(visible.width - panel_->getContentSize().width, visible.height / 2));
    slide->setTag(kSlideActionTag);
    panel_->runAction(slide);
    if (voiceType_ != AppData::GetInstance()->getSountEffectType()) resetQuYuMessage();
}

void ChatLayer::hideChatAnimation() {
    // Also keeps a second call from restarting a slide that is already closing.
    if (!shown_) return;
    shown_ = false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    panel_->stopActionByTag(kSlideActionTag);
    // Hidden only once the move is done; stopping this sequence by its tag drops the hiding too.
    auto* slide = engine::Sequence::create(
        engine::MoveTo::create(kHideSeconds, engine::Vec2(visible.width + panel_->getContentSize().width, visible.height / 2)),
        engine::CallFunc::create([this] { setVisible(false); }), nullptr);
    slide->setTag(kSlideActionTag);
    panel_->runAction(slide);
}

void ChatLayer::onClickQuYuButtonCallback(int index) {
    // With ten phrases, an index that passes here also fits the uint8_t sent below.
    if (index < 0 || index >= quickchat::kPhraseCount) return;
    if (NetworkProcessCenter* table = NetworkProcessCenter::GetInstance()) table->QuYuCD();
    tableRequests().sendQuYuMessage(static_cast<uint8_t>(index));
    hideChatAnimation();
}
