/*
 * Shows a row of action buttons at the right screen edge and turns a press into an answer sent
 * through NetworkProcessCenter. setHidden fills the row from an action mask and slides it in; a
 * press runs the button's callback, which sends the operation or hands a kong over to
 * SelectGangCardAtMutable, and answered() then slides the row away. The callbacks read the card
 * and kong fields at the moment of the press, so these must be set by then. shown_ holds the
 * current buttons from left to right.
 */
#include "gametable/OperateNofifyControl.h"

#include "app/AudioEngineManager.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/SparrowCardLayer.h"
#include "gametable/TableSounds.h"
#include "rules/TileCodes.h"

namespace {

// Indices into buttons_. The first four also index kActionBits, so both orders have to change
// together; kCancel has no bit.
constexpr size_t kPeng = 0, kGang = 1, kListen = 2, kHu = 3, kCancel = 4;
constexpr uint8_t kActionBits[4] = {rules::ACT_PENG, rules::ACT_GANG, rules::ACT_LISTEN, rules::ACT_CHI_HU};
const engine::Vec2 kShowStart(1025, 6);
const engine::Vec2 kPassParked(9999, 10);
constexpr float kPressedScale = 0.9f;

}  // namespace

OperateNofifyControl* OperateNofifyControl::create() {
    return engine::autoreleasedIfInitialised(new OperateNofifyControl());
}

engine::MenuItemSprite* OperateNofifyControl::makeButton(const char* name, const char* image,
                                                        void (OperateNofifyControl::*handler)()) {
    auto* normal = engine::Sprite::createWithSpriteFrameName(image);
    auto* pressed = engine::Sprite::createWithSpriteFrameName(image);
    pressed->setScale(kPressedScale);
    auto* disabled = engine::Sprite::createWithSpriteFrameName(image);
    auto* item = engine::MenuItemSprite::create(normal, pressed, disabled, [this, handler](engine::Ref*) {
        PlaySoundById(tablesound::kButton, AudioEngineManager::kNoChair, false, 0);
        (this->*handler)();
    });
    item->setName(name);
    item->setEnabled(false);
    item->setVisible(false);
    item->setPosition(kShowStart);
    return item;
}

bool OperateNofifyControl::init() {
    if (!Layer::init()) return false;
    setName("OperateNofifyControl");
    setContentSize(engine::Size(0, 0));
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // The layer's origin lies on the right screen edge, so buttons at positive x are out of view
    // and a negative x brings them in.
    setPosition(visible.width, kRowHeight);
    buttons_[kPeng] = makeButton("pengMenuItem", "qela_game_peng_normal.png", &OperateNofifyControl::pengOperateCallback);
    buttons_[kGang] = makeButton("gangMenuItem", "qela_game_gang_normal.png", &OperateNofifyControl::gangOperateCallback);
    buttons_[kListen] =
        makeButton("listenMenuItem", "qela_game_ting_normal.png", &OperateNofifyControl::listenOperateCallback);
    buttons_[kHu] = makeButton("huMenuItem", "qela_game_hu_normal.png", &OperateNofifyControl::huOperateCallback);
    buttons_[kCancel] =
        makeButton("cancelMenuItem", "qela_game_cancel_normal.png", &OperateNofifyControl::cancelOperateCallback);
    buttons_[kCancel]->setPosition(kPassParked);
    menu_ = engine::Menu::createWithArray({buttons_.begin(), buttons_.end()});
    menu_->setPosition(0, 0);
    addChild(menu_);
    return true;
}

void OperateNofifyControl::setHidden(bool hidden, uint8_t mask) {
    isHidden_ = hidden;
    actionMask_ = mask;
    // For hiding, the distance comes from the row now on show, so it is read before shown_ is
    // cleared.
    float slide = kButtonSpacing * static_cast<float>(shown_.size());
    if (hidden) {
        // The shown buttons slide out and are then hidden: a script waiting for a button waits
        // for an offer.
        for (engine::MenuItemSprite* button : shown_) {
            button->stopAllActions();
            float lift = button == buttons_[kCancel] ? kPassLift : 0.0f;
            button->runAction(engine::Sequence::create(
                engine::MoveBy::create(kSlideSeconds, engine::Vec2(slide, lift)), engine::Hide::create(), nullptr));
        }
        // Disabled at once, not after the slide, so a button on its way out can't send a second
        // answer.
        for (engine::MenuItemSprite* button : buttons_) button->setEnabled(false);
        shown_.clear();
        return;
    }
    // A new offer may come within the 0.2 seconds of a slide-out; without stopAllActions the
    // pending Hide would remove a button that is offered again.
    for (engine::MenuItemSprite* button : buttons_) {
        button->stopAllActions();
        button->setEnabled(false);
        button->setVisible(false);
        button->setPosition(kShowStart);
    }
    shown_.clear();
    for (size_t i = 0; i < 4; ++i) {
        if (mask & kActionBits[i]) {
            buttons_[i]->setEnabled(true);
            buttons_[i]->setVisible(true);
            shown_.push_back(buttons_[i]);
        }
    }
    // A mask with none of the four bits leaves every button off, pass included, though isHidden_
    // is now false.
    if (shown_.empty()) return;
    buttons_[kCancel]->setEnabled(true);
    buttons_[kCancel]->setVisible(true);
    shown_.push_back(buttons_[kCancel]);
    // Measured again because pass now counts. Hu with pass gives 2 * 205 = 410: hu starts at half
    // its width and ends 410 left of that, pass starts 205 further right and ends 205 left of its
    // own half width.
    slide = kButtonSpacing * static_cast<float>(shown_.size());
    for (size_t i = 0; i < shown_.size(); ++i) {
        engine::MenuItemSprite* button = shown_[i];
        const engine::Size& size = button->getContentSize();
        float lift = button == buttons_[kCancel] ? kPassLift : 0.0f;
        button->setPosition(size.width / 2 + kButtonSpacing * static_cast<float>(i), size.height / 2 + lift);
        button->runAction(engine::MoveBy::create(kSlideSeconds, engine::Vec2(-slide, 0)));
    }
    SetCancelButton(true);
}

void OperateNofifyControl::SetCancelButton(bool show) {
    engine::MenuItemSprite* pass = buttons_[kCancel];
    // An empty row has no pass button either.
    pass->setVisible(show && !shown_.empty());
    pass->setEnabled(show && !isHidden_ && !shown_.empty());
    // Without pass the whole menu moves 85 to the right; the call at the end of setHidden moves it
    // back for the next offer.
    menu_->setPosition(show ? 0.0f : kNoPassShift, 0);
}

// The bit has to equal one entry of kActionBits, so a combined mask gives false.
bool OperateNofifyControl::isOffered(uint8_t actionBit) const {
    if (isHidden_) return false;
    if (actionBit == 0) return buttons_[kCancel]->isVisible() && buttons_[kCancel]->isEnabled();
    for (size_t i = 0; i < 4; ++i) {
        if (kActionBits[i] == actionBit) return buttons_[i]->isEnabled();
    }
    return false;
}

// Clears actionMask_ through setHidden, so a callback that needs the mask must read it before this
// call. The row closes even when there is no NetworkProcessCenter.
void OperateNofifyControl::answered() {
    setHidden(true, 0);
    if (auto* center = NetworkProcessCenter::GetInstance()) {
        center->TrusteeshipOutCardFinish();
        center->setIsNeedAutoOutCard(false);
    }
}

void OperateNofifyControl::pengOperateCallback() {
    if (auto* center = NetworkProcessCenter::GetInstance()) {
        center->ChangeGameStage(STAGE_WAIT);
        center->setIsOutCard(false);
        center->sendOperate(operateCard_, rules::ACT_PENG);
    }
    answered();
}

void OperateNofifyControl::gangOperateCallback() {
    if (auto* center = NetworkProcessCenter::GetInstance()) {
        // In the mutable case nothing is sent here and the stage stays as it is. Otherwise the
        // kong goes out with gangActionCard_, not operateCard_.
        if (isMutableGang_) {
            center->SelectGangCardAtMutable();
        } else {
            center->ChangeGameStage(STAGE_WAIT);
            center->setIsOutCard(false);
            center->sendOperate(gangActionCard_, rules::ACT_GANG);
        }
    }
    answered();
}

void OperateNofifyControl::listenOperateCallback() {
    if (auto* center = NetworkProcessCenter::GetInstance()) {
        // The backup has to be taken before answered() sets actionMask_ to 0.
        center->setTingBackup(actionMask_, operateCard_);
        center->setIsOutCard(false);
        center->sendOperate(operateCard_, rules::ACT_LISTEN);
    }
    answered();
}

void OperateNofifyControl::huOperateCallback() {
    if (auto* center = NetworkProcessCenter::GetInstance()) {
        center->setIsOutCard(false);
        center->RemoveTingCardFlag();
        center->ChangeGameStage(STAGE_WAIT);
        center->sendOperate(operateCard_, rules::ACT_CHI_HU);
    }
    answered();
}

void OperateNofifyControl::cancelOperateCallback() {
    auto* center = NetworkProcessCenter::GetInstance();
    if (center) center->sendOperate(operateCard_, 0);
    answered();
    // Comes after answered(), so the row is already hidden and isOffered is false for every bit.
    if (center) center->onOwnOfferPassed();
}
