/*
 * Builds the table's corner buttons and keeps their panels from crowding each other. init places
 * the buttons and parks the frame off screen; menuOpen_ then decides whether a press slides it in
 * or out. The chat view and the skin panel belong to NetworkProcessCenter, which is looked up and
 * checked for null at each use. Opening the menu closes the chat view, while the chat button
 * closes an open menu before it will show the chat. The table touch listener exists only between
 * onEnter and onExit.
 */
#include "gametable/MenuListLayer.h"

#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "app/ButtonFeedback.h"
#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/Button.h"
#include "gametable/NetworkProcessCenter.h"

namespace {

constexpr float kCornerMargin = 15;
constexpr float kFrameTopGap = 110;
constexpr float kFrameOpenX = 5;
// Marks the frame's slide, so that it can be stopped without touching other actions on the frame.
constexpr int kSlideActionTag = 0x4d454e55;
constexpr const char* kCooldownKey = "quickChatCooldown";
// After the buttons and panels, so that only touches nothing else took close the menus.
constexpr int kTableTouchPriority = 1;

}  // namespace

MenuListLayer* MenuListLayer::create() {
    return engine::autoreleasedIfInitialised(new MenuListLayer());
}

bool MenuListLayer::init() {
    if (!Layer::init()) return false;
    setName(kName);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    auto* menuButton = screens::createFrameButton("qela_game_icon_menu.png", "menuButton");
    menuButton->setAnchorPoint(engine::Vec2(0, 1));
    menuButton->setPosition(engine::Vec2(kCornerMargin, visible.height - kCornerMargin));
    screens::wireButton(menuButton, [this] { onMainMenuListBtn(); });
    addChild(menuButton, 2);

    frame_ = engine::Sprite::createWithSpriteFrameName("qela_game_icon_frame.png");
    frame_->setAnchorPoint(engine::Vec2(0, 1));
    openPosition_ = engine::Vec2(kFrameOpenX, visible.height - kFrameTopGap);
    // With the anchor at the top left, x = -width puts the frame just past the left edge: a frame
    // 200 wide waits at -200 and slides to 5.
    closedPosition_ = engine::Vec2(-frame_->getContentSize().width, visible.height - kFrameTopGap);
    frame_->setPosition(closedPosition_);
    addChild(frame_, 1, "menuFrame");

    // The four offsets are measured from the frame's middle and lie 140 apart: 210, 70, -70, -210.
    engine::ui::Button* music = addFrameButton("qela_game_icon_set.png", "musicButton", 210, &MenuListLayer::onSetBtn);
    musicOff_ = addOffMark(music, "qela_game_icon_set2.png", "musicOffMark");
    engine::ui::Button* effect = addFrameButton("qela_game_icon_set3.png", "effectButton", 70, &MenuListLayer::onChangeColorBtn);
    effectOff_ = addOffMark(effect, "qela_game_icon_set4.png", "effectOffMark");
    addFrameButton("qela_game_icon_huangfu.png", "skinButton", -70, &MenuListLayer::onHuanFuBtn);
    addFrameButton("qela_game_icon_jiesan.png", "leaveButton", -210, &MenuListLayer::onBackGameBtn);
    // The marks are created visible or not without regard to the switches, so they are matched to
    // the session once both exist.
    showOffMarks();

    chatButton_ = screens::createFrameButton("qela_game_icon_chat.png", "quyuButton");
    chatButton_->setAnchorPoint(engine::Vec2(1, 1));
    chatButton_->setPosition(engine::Vec2(visible.width - kCornerMargin, visible.height - kCornerMargin));
    screens::wireButton(chatButton_, [this] { onQuyuBtn(); });
    addChild(chatButton_, 2);
    return true;
}

engine::ui::Button* MenuListLayer::addFrameButton(const char* picture, const char* name, float offsetY,
                                                  void (MenuListLayer::*action)()) {
    auto* button = screens::createFrameButton(picture, name);
    const engine::Size size = frame_->getContentSize();
    // The button is a child of the frame, so the position is in the frame's own coordinates and
    // the button slides along with it.
    button->setPosition(engine::Vec2(size.width / 2, size.height / 2 + offsetY));
    screens::wireButton(button, [this, action] { (this->*action)(); });
    frame_->addChild(button);
    return button;
}

// The mark is a child laid over the middle of the button, so switching a sound off only needs the
// mark shown and the button's picture stays as it is.
engine::Sprite* MenuListLayer::addOffMark(engine::ui::Button* button, const char* picture, const char* name) {
    auto* mark = engine::Sprite::createWithSpriteFrameName(picture);
    const engine::Size size = button->getContentSize();
    mark->setPosition(size.width / 2, size.height / 2);
    button->addChild(mark, 1, name);
    return mark;
}

void MenuListLayer::showOffMarks() {
    AppData* session = AppData::GetInstance();
    musicOff_->setVisible(session->getCloseGameMusic());
    effectOff_->setVisible(session->getCloseGameEffect());
}

void MenuListLayer::onEnter() {
    Layer::onEnter();
    // Keeps a second listener from being added if one is still registered.
    if (tableTouches_) return;
    tableTouches_ = engine::EventListenerTouchOneByOne::create();
    // The touch stays available to other listeners. onTouchBegan has to return true, or
    // onTouchEnded would not be called for that touch.
    tableTouches_->setSwallowTouches(false);
    tableTouches_->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    tableTouches_->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        closeLeftTopMenuList(true);
        closeRightTopMenuList();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(tableTouches_, kTableTouchPriority);
}

void MenuListLayer::onExit() {
    if (tableTouches_) {
        // The callback captures this, and a fixed-priority listener is not bound to the node, so
        // it has to be taken out by hand before the layer goes.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(tableTouches_);
        tableTouches_ = nullptr;
    }
    Layer::onExit();
}

void MenuListLayer::onMainMenuListBtn() {
    closeRightTopMenuList();
    // The chat view is closed even when the menu is already open; the slide is not started again.
    if (menuOpen_) return;
    menuOpen_ = true;
    // A closing slide may still be running, and two moves at once would both set the frame's
    // position.
    frame_->stopActionByTag(kSlideActionTag);
    auto* slide = engine::MoveTo::create(kOpenSeconds, openPosition_);
    slide->setTag(kSlideActionTag);
    frame_->runAction(slide);
}

// The skin panel is handled apart from the frame: closeSkin closes it even when the menu is
// already shut, and false leaves it open.
void MenuListLayer::closeLeftTopMenuList(bool closeSkin) {
    if (menuOpen_) {
        menuOpen_ = false;
        frame_->stopActionByTag(kSlideActionTag);
        auto* slide = engine::MoveTo::create(kCloseSeconds, closedPosition_);
        slide->setTag(kSlideActionTag);
        frame_->runAction(slide);
    }
    if (closeSkin) closeHuanFuLayer();
}

void MenuListLayer::closeRightTopMenuList() {
    if (NetworkProcessCenter* table = NetworkProcessCenter::GetInstance()) table->hideQuyuView();
}

void MenuListLayer::closeHuanFuLayer() {
    if (NetworkProcessCenter* table = NetworkProcessCenter::GetInstance()) table->hideChangeColorLayer();
}

namespace {

// One of the two sound switches: flipped, stored, and the sound paused or resumed at full volume.
struct SoundSwitch {
    // onSetBtn and onChangeColorBtn fill these members by position. pause and resume have the same
    // type, so exchanging them would still compile.
    bool (AppData::*closed)() const;
    void (AppData::*setClosed)(bool);
    const char* setting;
    void (AudioEngineManager::*pause)();
    void (AudioEngineManager::*setVolume)(float);
    void (AudioEngineManager::*resume)();
};

void flip(const SoundSwitch& which) {
    AppData* session = AppData::GetInstance();
    // Holds the new state, the opposite of the session's: a sound that was on gives true here and
    // is paused below.
    const bool closed = !(session->*which.closed)();
    (session->*which.setClosed)(closed);
    // The stored value means closed, so true stands for silence. The same value goes to the
    // session, which showOffMarks reads.
    engine::UserDefault::getInstance()->setBoolForKey(which.setting, closed);
    AudioEngineManager* audio = AudioEngineManager::GetInstance();
    if (closed) {
        (audio->*which.pause)();
    } else {
        (audio->*which.setVolume)(1.0f);
        (audio->*which.resume)();
    }
}

}  // namespace

void MenuListLayer::onSetBtn() {
    flip({&AppData::getCloseGameMusic, &AppData::setCloseGameMusic, kMusicSetting, &AudioEngineManager::pauseGameMusic,
          &AudioEngineManager::setGameMusicVolume, &AudioEngineManager::resumeGameMusic});
    showOffMarks();
}

void MenuListLayer::onChangeColorBtn() {
    flip({&AppData::getCloseGameEffect, &AppData::setCloseGameEffect, kEffectSetting, &AudioEngineManager::pauseGameEffect,
          &AudioEngineManager::setGameEffectVolume, &AudioEngineManager::resumeGameEffect});
    showOffMarks();
}

void MenuListLayer::onHuanFuBtn() {
    if (NetworkProcessCenter* table = NetworkProcessCenter::GetInstance()) table->showChangeColorLayer();
    // Passing false keeps the skin panel that was just opened; true would close it again at once.
    closeLeftTopMenuList(false);
}

void MenuListLayer::onBackGameBtn() {
    if (NetworkProcessCenter* table = NetworkProcessCenter::GetInstance()) table->quitGame();
    closeLeftTopMenuList(true);
}

void MenuListLayer::onQuyuBtn() {
    // With the menu open this press only closes it, and a second press opens the chat.
    if (menuOpen_) {
        closeLeftTopMenuList(true);
        return;
    }
    if (NetworkProcessCenter* table = NetworkProcessCenter::GetInstance()) table->showQuyuView();
}

void MenuListLayer::startCD() {
    // setEnabled blocks the presses and setBright changes the look; cdTick has to undo both.
    chatButton_->setEnabled(false);
    chatButton_->setBright(false);
    scheduleOnce([this](float dt) { cdTick(dt); }, kChatCooldown, kCooldownKey);
}

void MenuListLayer::cdTick(float) {
    chatButton_->setEnabled(true);
    chatButton_->setBright(true);
}
