/*
 * Slides in a panel at the right edge of the screen with a row of card styles and a row of desk
 * styles, and applies the one tapped. init builds the panel, ticks the session's current values
 * and starts the opening slide; onEnter adds a touch listener that starts the closing slide, at
 * whose end the layer removes itself. The table session holds the current styles, and a changed
 * choice is written both there and to the user settings. The value tables link a button's column
 * to its stored number for the callbacks and the ticks alike.
 */
#include "gametable/GameSetLayer.h"

#include "app/ButtonFeedback.h"
#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/Button.h"
#include "gametable/TableSession.h"

namespace {

constexpr const char* kSheet = "set_image.plist";
constexpr const char* kCheckName = "selectFlag";
// The values of the green, blue and yellow buttons of each row.
constexpr int kCardValues[3] = {1, 3, 2};
// Unlike the cards, the desk values follow the column order: the third button means 2 here, while
// in the card row the second button means 3 and the third 2.
constexpr int kDeskValues[3] = {0, 1, 2};
constexpr float kRowY[2] = {270, 90};
constexpr float kColumnX[3] = {110, 280, 450};

}  // namespace

GameSetLayer* GameSetLayer::create() {
    return engine::autoreleasedIfInitialised(new GameSetLayer());
}

bool GameSetLayer::init() {
    if (!Layer::init()) return false;
    setName(kName);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    panel_ = engine::Sprite::createWithSpriteFrameName("QELA_Set_HuanFu/qela_set_huanfu_bg.png");
    // The position now means the middle of the panel's right edge, so at x = visible.width the
    // open panel lies flush with the screen's edge.
    panel_->setAnchorPoint(engine::Vec2(1, 0.5f));
    const engine::Size size = panel_->getContentSize();
    closedPosition_ = engine::Vec2(visible.width + size.width / 2, visible.height / 2);
    openPosition_ = engine::Vec2(visible.width, visible.height / 2);
    // Starts from the closed position so that the opening slide has a way to go.
    panel_->setPosition(closedPosition_);
    addChild(panel_, 0, "huanFuPanel");

    const char* const cardNames[3] = {"cardGreenButton", "cardBlueButton", "cardYellowButton"};
    const char* const cardPictures[3] = {"QELA_Set_HuanFu/qela_set_huanfu_mj_green.png", "QELA_Set_HuanFu/qela_set_huanfu_mj_blue.png",
                                         "QELA_Set_HuanFu/qela_set_huanfu_mj_yellow.png"};
    const char* const deskNames[3] = {"bgGreenButton", "bgBlueButton", "bgYellowButton"};
    const char* const deskPictures[3] = {"QELA_Set_HuanFu/qela_set_huanfu_bg_green.png", "QELA_Set_HuanFu/qela_set_huanfu_bg_blue.png",
                                         "QELA_Set_HuanFu/qela_set_huanfu_bg_yellow.png"};
    // addChoice attaches to panel_, so the panel must exist before this loop. The lambdas copy i,
    // as the loop variable is gone when a button is tapped.
    for (int i = 0; i < 3; ++i) {
        cardButtons_[i] = addChoice(cardNames[i], cardPictures[i], "QELA_Set_HuanFu/qela_set_huanfu_mj_selected.png", kColumnX[i], kRowY[0]);
        screens::wireButton(cardButtons_[i], [this, i] { onCardButtonCallback(kCardValues[i]); });
        deskButtons_[i] = addChoice(deskNames[i], deskPictures[i], "QELA_Set_HuanFu/qela_set_huanfu_bg_selected.png", kColumnX[i], kRowY[1]);
        screens::wireButton(deskButtons_[i], [this, i] { onBgButtonCallback(kDeskValues[i]); });
    }
    TableSession& session = tableSession();
    // Needs all six buttons, since checkChoices looks up the check mark in every one without a
    // null check.
    checkChoices(session.getResType(), session.getGameDeskResType());
    setLayerOpenAnima();
    return true;
}

engine::ui::Button* GameSetLayer::addChoice(const char* name, const char* picture, const char* checkPicture, float x, float y) {
    auto* button = screens::createFrameButton(picture, name);
    button->setPosition(engine::Vec2(x, y));
    auto* check = engine::Sprite::createWithSpriteFrameName(checkPicture);
    const engine::Size size = button->getContentSize();
    // Puts the mark's centre 12 units in from the button's top right corner.
    check->setPosition(size.width - 12, size.height - 12);
    button->addChild(check, 1, kCheckName);
    panel_->addChild(button);
    return button;
}

// Ticks by value, not by column: resType 2 ticks the third card button. A value missing from the
// table leaves its row without a tick.
void GameSetLayer::checkChoices(int resType, int deskType) {
    for (int i = 0; i < 3; ++i) {
        cardButtons_[i]->getChildByName(kCheckName)->setVisible(kCardValues[i] == resType);
        deskButtons_[i]->getChildByName(kCheckName)->setVisible(kDeskValues[i] == deskType);
    }
}

void GameSetLayer::onEnter() {
    Layer::onEnter();
    // Keeps a second listener from being added while one is registered; onExit clears the pointer
    // so that entering again makes a new one.
    if (touches_) return;
    touches_ = engine::EventListenerTouchOneByOne::create();
    touches_->setSwallowTouches(false);
    touches_->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        setLayerCloseAnima();
        // Returning false leaves the touch unclaimed, so this listener gets none of its later
        // moves or its end.
        return false;
    };
    // Before every button, so that the touch closes the panel and still reaches them.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touches_, -1);
}

void GameSetLayer::onExit() {
    if (touches_) {
        // A fixed-priority listener isn't bound to a node and its lambda holds this, so it must be
        // removed before the layer can go away.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touches_);
        touches_ = nullptr;
    }
    Layer::onExit();
}

void GameSetLayer::setLayerOpenAnima() {
    open_ = true;
    panel_->stopAllActions();
    panel_->runAction(engine::MoveTo::create(kOpenSeconds, openPosition_));
}

void GameSetLayer::setLayerCloseAnima() {
    // Further touches during the closing slide end here; without this they would stop the running
    // sequence and start it over.
    if (!open_) return;
    open_ = false;
    // Ends an opening slide still under way, so that two moves don't pull at the panel together.
    // The removal is last in the sequence because it takes the panel away too.
    panel_->stopAllActions();
    panel_->runAction(engine::Sequence::create(engine::MoveTo::create(kCloseSeconds, closedPosition_),
                                               engine::CallFunc::create([this] { removeFromParent(); }), nullptr));
}

void GameSetLayer::onCardButtonCallback(int resType) {
    TableSession& session = tableSession();
    // The ticks are set before the early return, so tapping the current style leaves it ticked but
    // writes nothing. The desk value is passed along because checkChoices redraws both rows.
    checkChoices(resType, session.getGameDeskResType());
    if (resType == session.getResType()) return;
    engine::UserDefault::getInstance()->setIntegerForKey(kCardSetting, resType);
    session.setResType(resType);
}

void GameSetLayer::onBgButtonCallback(int deskType) {
    TableSession& session = tableSession();
    checkChoices(session.getResType(), deskType);
    if (deskType == session.getGameDeskResType()) return;
    engine::UserDefault::getInstance()->setIntegerForKey(kDeskSetting, deskType);
    session.setGameDeskResType(deskType);
}
