/*
 * Plays a recorded round on a table of its own. The record is parsed once into seating, settings,
 * hands, steps and final scores; then a timer calls Processing, which shows the start, applies one
 * step per tick and finally shows the scores. curStep_ is the position in that sequence, and the
 * control bar only changes the timer or steps back. The card layer holds the hands and rivers,
 * while this layer holds the clock, the wall count, the discard on show and the values needed to
 * undo the end.
 */
#include "replay/RepProcessCenter.h"

#include <algorithm>
#include <string>

#include "app/AudioEngineManager.h"
#include "app/ButtonFeedback.h"
#include "app/Prompts.h"
#include "app/ScreenBackground.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "gametable/CardSprite.h"
#include "gametable/GameControl.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/RoomDecorations.h"
#include "gametable/TimerBackLayer.h"
#include "replay/RepGameEndLayer.h"
#include "replay/RepUserFaceInfo.h"
#include "replay/ReplayDumpFields.h"
#include "replay/ReplayRecord.h"
#include "replay/SparrowCardRepLayer.h"

// The newest replay layer. The destructor compares itself with it to decide whether the shared
// sheets and flags are still its own to release.
RepProcessCenter* RepProcessCenter::instance_ = nullptr;

namespace {

// Loaded and released as one set, so a sheet added here is covered by both loadResources and the
// destructor.
const char* const kSheets[] = {"game_button.plist", "game_image.plist", "game_jiesuan.plist", "qeMahjong.plist",
                               "tavu_rep.plist"};
constexpr const char* kAnimationFile = "GameAnimations/TypeName2.ExportJson";
constexpr const char* kTickKey = "RepProcessCenterTick";
// Higher values draw over lower ones: the controls at 15 cover the animations at 11, and the end
// scores at 20 cover the controls.
constexpr int kZDesk = -1;
constexpr int kZClock = 0;
constexpr int kZMagicHolder = 1;
constexpr int kZInfo = 2;
constexpr int kZCardLayer = 5;
constexpr int kZControls = 15;
constexpr int kZAnimation = 11;
constexpr int kZCurrentDiscard = 11;
constexpr int kZEndLayer = 20;
constexpr float kClockLift = 17;
const engine::Vec2 kMagicHolderOffset(-265, 67);
// Indexed by side: right, bottom, left, top. These are fixed positions, not derived from the
// visible size.
const engine::Vec2 kAnimationPlaces[4] = {{1080, 400}, {640, 150}, {200, 400}, {640, 600}};
// The two starting counts differ by one tile, the same tile that ClearRoundStatus takes off the
// full wall when gameType is not 0.
constexpr int kWallAtStartDiscardGame = 83;
constexpr int kWallAtStartSelfDrawGame = 82;
constexpr int kFullWall = 136;
constexpr float kControlBarY = 210;

}  // namespace

// --- building -----------------------------------------------------------------------------------

engine::Scene* RepProcessCenter::create(TAVU_RepInfo* record) {
    if (record == nullptr) return nullptr;
    installReplayDumpFields();
    auto* layer = new RepProcessCenter();
    // Init can fail only in Layer::init, before instance_ is set and the resources are loaded, so
    // deleting the layer then leaves the shared state untouched.
    if (!layer->initWithRecord(record)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer, 0, kName);
    return scene;
}

RepProcessCenter::~RepProcessCenter() {
    // A newer replay scene already uses the same sheets and flags: they stay.
    if (instance_ != this) return;
    // From here on the destructor undoes loadResources: sheets, armature file and both GameControl
    // flags.
    instance_ = nullptr;
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    engine::armature::ArmatureDataManager::getInstance()->removeArmatureFileInfo(kAnimationFile);
    GameControl* control = GameControl::GetInstance();
    control->setIsRepPlaying(false);
    control->setReadyForMWSDK(1);
}

// Runs before any widget is built, because the sprites and buttons are created by frame names from
// these sheets.
void RepProcessCenter::loadResources() {
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(kAnimationFile);
    GameControl* control = GameControl::GetInstance();
    control->setIsRepPlaying(true);
    // A link that arrives while the replay is shown waits for the lobby.
    control->setReadyForMWSDK(0);
}

// The order matters. The card layer must exist before InitRepPlayer seats the players, the panels
// and settings_ before setWanfaType, the hands before CreateHandCard, and the buttons of InitUI
// before StartPlay switches them.
bool RepProcessCenter::initWithRecord(TAVU_RepInfo* record) {
    if (!Layer::init()) return false;
    loadResources();
    instance_ = this;
    record_ = record;
    addDesk();

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    timerLayer_ = TimerBackLayer::create();
    timerLayer_->setPosition(visible.width / 2, visible.height / 2 + kClockLift);
    addChild(timerLayer_, kZClock);
    magicHolder_ = engine::Node::create();
    magicHolder_->setName("magicHolder");
    magicHolder_->setPosition(engine::Vec2(visible.width / 2, visible.height / 2) + kMagicHolderOffset);
    magicHolder_->setVisible(false);
    addChild(magicHolder_, kZMagicHolder);
    cardLayer_ = SparrowCardRepLayer::create();
    cardLayer_->setResType(GameControl::GetInstance()->getResType());
    addChild(cardLayer_, kZCardLayer);
    // The clock thinks in chairs and the screen in sides. The lambda reads cardLayer_ when it is
    // called, so it follows the seating set later in InitRepPlayer.
    timerLayer_->setViewSeatOfChair([this](uint16_t chair) { return cardLayer_->sideOfChair(chair); });

    ParsedReplay parsed = parseReplay(*record);
    InitRepPlayer(parsed);
    settings_ = parsed.settings;
    setWanfaType();
    InitUI();
    // The format prompts go to the screen the replay was opened from.
    for (const std::string& prompt : parsed.prompts) showSystemPrompt(prompt);
    AnalysisHandData(parsed);
    AnalysisGameData(parsed);
    CreateHandCard();
    InitReady();
    setName(kName);
    StartPlay();
    return true;
}

void RepProcessCenter::addDesk() {
    deskType_ = GameControl::GetInstance()->getGameDeskResType();
    screens::addFullScreenPicture(this, roomdecor::deskBackground(deskType_), kZDesk)->setName("background");
}

void RepProcessCenter::InitRepPlayer(const ParsedReplay& parsed) {
    // A view chair at or above kChairCount falls back to chair 0.
    repUserChairID_ = static_cast<uint16_t>(parsed.viewChair < replaytext::kChairCount ? parsed.viewChair : 0);
    playerCount_ = parsed.playerCount;
    banker_ = parsed.banker;
    // The seating comes first, because sideOfChair below is asked for the side of each user.
    cardLayer_->setSeating(repUserChairID_, playerCount_);
    cardLayer_->setBankerUser(banker_);
    for (const auto& user : record_->getUsers()) {
        const int side = cardLayer_->sideOfChair(user->chairId);
        // A chair without a side gets no panel, and when two users name the same chair the first
        // one keeps it.
        if (side < 0 || getUserFace(user->chairId) != nullptr) continue;
        RepUserFaceInfo* panel = RepUserFaceInfo::create(*user, side);
        if (panel == nullptr) continue;
        panel->setPosition(NetworkProcessCenter::seatPanelPosition(side));
        panel->showBankerIcon(user->chairId == banker_);
        // The tag carries the chair; getUserFace finds the panel again by the same sum.
        addChild(panel, UserFaceInfo::kZOrder, UserFaceInfo::kTagBase + user->chairId);
    }
}

RepUserFaceInfo* RepProcessCenter::getUserFace(int chair) const {
    // The range check keeps the tag from reaching children outside the four chairs; a chair
    // without a panel gives null too.
    return chair >= 0 && chair < replaytext::kChairCount
               ? dynamic_cast<RepUserFaceInfo*>(getChildByTag(UserFaceInfo::kTagBase + chair))
               : nullptr;
}

void RepProcessCenter::setWanfaType() {
    cardLayer_->setMagicCard(settings_.magicCard);
    UpdateMagicCardInfo(settings_.magicCard);
    for (int chair = 0; chair < replaytext::kChairCount; ++chair) {
        const auto& pao = settings_.pao[static_cast<size_t>(chair)];
        // The pao values are shown only for gameKind 0, and only for chairs whose value is present
        // in the record.
        if (!pao || settings_.gameKind != 0) continue;
        if (RepUserFaceInfo* panel = getUserFace(chair)) panel->showRepPao(pao->first, pao->second, settings_.gameType);
    }
    showRuleText();
}

void RepProcessCenter::showRuleText() {
    roomdecor::RuleFlags flags;
    flags.vesho = settings_.gameKind != 0;
    flags.selfDrawn = settings_.gameType != 0;
    // Each rule is one bit of ruleFlags: 0x13 is 0x10 + 0x02 + 0x01 and sets banBanGao, kaZi and
    // queMen.
    flags.queMen = (settings_.ruleFlags & 0x01) != 0;
    flags.kaZi = (settings_.ruleFlags & 0x02) != 0;
    flags.daJiangMo = (settings_.ruleFlags & 0x04) != 0;
    flags.lianJiu = (settings_.ruleFlags & 0x08) != 0;
    flags.banBanGao = (settings_.ruleFlags & 0x10) != 0;
    roomdecor::addRuleLine(this, roomdecor::ruleText(flags), kZInfo);
}

engine::ui::Button* RepProcessCenter::addControlButton(engine::Node* parent, const std::string& frame,
                                                       const std::string& name, float x, float y) {
    engine::ui::Button* button = screens::createFrameButton(frame, name);
    button->setPosition(engine::Vec2(x, y));
    // The name is captured by value because the listener outlives this call. Acting on ENDED alone
    // gives one command per press, and the name is what onClickButtonCallback compares.
    button->addTouchEventListener([this, name](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) onClickButtonCallback(name);
    });
    parent->addChild(button);
    return button;
}

void RepProcessCenter::InitUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const roomdecor::RoomBoxes boxes = roomdecor::addRoomBoxes(this, kZInfo);
    boxes.roomNumber->setString(std::to_string(record_->getRoomNum()));
    boxes.playCount->setString(std::to_string(record_->getPlayNum()));

    endBanner_ = engine::Sprite::createWithSpriteFrameName("rep_topui.png");
    // Anchored at its top edge, so the banner hangs down from the top of the visible area. It
    // stays hidden until GameEndEvent.
    endBanner_->setAnchorPoint(engine::Vec2(0.5f, 1));
    endBanner_->setPosition(visible.width / 2, visible.height);
    endBanner_->setVisible(false);
    addChild(endBanner_, kZControls, "repEndBanner");

    auto* bar = engine::Sprite::createWithSpriteFrameName("rep_btnbackui.png");
    bar->setPosition(visible.width / 2, kControlBarY);
    addChild(bar, kZControls, "repControlBar");
    addControlButton(bar, "rep_back.png", "pBtnBack", 54, 55);
    // Play and pause share one place on the bar, and showPlayButton makes exactly one of them
    // visible. Button positions are relative to the bar, not to the screen.
    playButton_ = addControlButton(bar, "rep_play.png", "pBtnPlay", 174, 55);
    pauseButton_ = addControlButton(bar, "rep_pause.png", "pBtnPause", 174, 55);
    pauseButton_->setVisible(false);
    addControlButton(bar, "rep_forward.png", "pBtnForward", 294, 55);
    auto* plate = engine::Sprite::createWithSpriteFrameName("rep_quitui.png");
    plate->setPosition(visible.width - 50, visible.height - 50);
    addChild(plate, kZControls, "repClosePlate");
    addControlButton(plate, "rep_quit.png", "pBtnClose", 41, 41);
}

void RepProcessCenter::AnalysisHandData(const ParsedReplay& parsed) {
    for (int chair = 0; chair < replaytext::kChairCount; ++chair) {
        cardLayer_->SetGameCards(chair, parsed.hands[static_cast<size_t>(chair)]);
    }
}

// The steps are moved out, so parsed.steps must not be used after this; that is also why the
// parameter is not const.
void RepProcessCenter::AnalysisGameData(ParsedReplay& parsed) {
    steps_ = std::move(parsed.steps);
    finalScores_ = parsed.finalScores;
}

void RepProcessCenter::CreateHandCard() { cardLayer_->ShowGameStartCards(); }

// gameType 0 starts with 83 tiles on the counter, another type with 82. It reads settings_, which
// must be set by then.
void RepProcessCenter::InitReady() { setCardLast(settings_.gameType == 0 ? kWallAtStartDiscardGame : kWallAtStartSelfDrawGame); }

void RepProcessCenter::onEnter() {
    Layer::onEnter();
    PlaySoundById(kMusic, AudioEngineManager::kNoChair, true, 0);
    // The test prevents a second listener if the layer already has one; onExit clears the pointer
    // so that the next onEnter registers again.
    if (resListener_ == nullptr) {
        resListener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            kChangeResEvent, [this](engine::EventCustom*) { RefrashCardRes(); });
    }
}

void RepProcessCenter::onExit() {
    // The listener captures this layer, so it must not stay registered once the layer has left the
    // stage.
    if (resListener_ != nullptr) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(resListener_);
        resListener_ = nullptr;
    }
    Layer::onExit();
}

// --- the playback clock and the control bar -------------------------------------------------------

void RepProcessCenter::scheduleTicks(float interval) {
    // The old timer goes first, so one timer runs under this key with the new interval. This is
    // how a change of speed takes effect.
    unschedule(kTickKey);
    schedule([this](float dt) { Processing(dt); }, interval, kTickKey);
}

void RepProcessCenter::stopTicks() { unschedule(kTickKey); }

// The timer itself is the playing state; there is no separate flag to keep in step with it.
bool RepProcessCenter::isPlaying() const { return isScheduled(kTickKey); }

void RepProcessCenter::showPlayButton(bool play) {
    playButton_->setVisible(play);
    pauseButton_->setVisible(!play);
}

// Starts or resumes from curStep_ at normal speed, and so also ends fast play.
void RepProcessCenter::StartPlay() {
    showPlayButton(false);
    speedUp_ = false;
    scheduleTicks(kStepSeconds);
}

void RepProcessCenter::pausePlay() {
    showPlayButton(true);
    stopTicks();
}

void RepProcessCenter::playFaster() {
    if (speedUp_) return;
    showPlayButton(false);
    // Besides the shorter interval, this flag doubles the animation speed and is passed on when a
    // discard moves to the river.
    speedUp_ = true;
    scheduleTicks(kFastStepSeconds);
}

void RepProcessCenter::stepBack() {
    // Before the first tick there is nothing to undo. Otherwise playback stops, so the table stays
    // at the earlier step until play is pressed.
    if (curStep_ == kNotStarted) return;
    showPlayButton(true);
    speedUp_ = false;
    stopTicks();
    BackProcessRepOrder();
}

void RepProcessCenter::quitGame() {
    // Actions and ticks end before the scene is popped, which returns to the screen below the
    // replay.
    stopAllActions();
    stopTicks();
    engine::Director::getInstance()->popScene();
}

void RepProcessCenter::onClickButtonCallback(const std::string& buttonName) {
    // The names are those given to addControlButton in InitUI; a button added there needs a branch
    // here, since an unknown name does nothing.
    if (buttonName == "pBtnPlay") {
        StartPlay();
    } else if (buttonName == "pBtnPause") {
        pausePlay();
    } else if (buttonName == "pBtnForward") {
        playFaster();
    } else if (buttonName == "pBtnBack") {
        stepBack();
    } else if (buttonName == "pBtnClose") {
        quitGame();
    }
}

void RepProcessCenter::Processing(float) {
    // The position moves first and is then acted on. With three steps, the ticks after the start
    // show play indexes 0, 1 and 2; the next one reaches 3, which is past the end.
    ++curStep_;
    if (curStep_ == kStartShown) {
        GameStartEvent();
    } else if (curStep_ < static_cast<int>(steps_.size())) {
        ProcessRepOrder(steps_[static_cast<size_t>(curStep_)]);
    } else {
        // Back to the last valid index, so curStep_ again names the last step played rather than a
        // position past the list.
        curStep_ = static_cast<int>(steps_.size()) - 1;
        stopTicks();
        GameEndEvent();
    }
}

// --- the table's state --------------------------------------------------------------------------

void RepProcessCenter::setCardLast(int tiles) {
    // The count does not go below zero: cutting 3 from 2 leaves 0. Every change goes through here,
    // which keeps the clock's number equal to cardLast_.
    cardLast_ = std::max(0, tiles);
    timerLayer_->SetLastCardsNum(cardLast_);
}

// The two are a pair: the second puts back the tiles that the first took off.
void RepProcessCenter::CutLastCardsNum(int tiles) { setCardLast(cardLast_ - tiles); }
void RepProcessCenter::ReverseCutLastCardsNum(int tiles) { setCardLast(cardLast_ + tiles); }

void RepProcessCenter::pointClock(int chair) {
    // Remembered so that GameEndEvent can save whose turn it was and ReverseGameEndEvent can point
    // the clock there again.
    turnChair_ = chair;
    timerLayer_->showTimeClockWithChair(static_cast<uint16_t>(chair));
}

void RepProcessCenter::stopClock() {
    // -1 means that the clock points at nobody.
    turnChair_ = -1;
    timerLayer_->stopTimer();
}

int RepProcessCenter::getCurrentDiscardOwner() const {
    return currentDiscard_ != nullptr ? static_cast<int>(currentDiscard_->getOutUser()) : -1;
}

void RepProcessCenter::showCurrentDiscard(int owner, uint8_t card) {
    // At most one discard is on show; an earlier one is dropped, not moved to the river. For a
    // chair without a side nothing takes its place.
    removeCurrentDiscard();
    const int side = cardLayer_->sideOfChair(owner);
    if (side < 0) return;
    currentDiscard_ = ActionSpriteCard::create(card, static_cast<uint16_t>(owner), cardLayer_->getResType(), 0);
    currentDiscard_->SetViewPos(side);
    addChild(currentDiscard_, kZCurrentDiscard, "shownDiscard");
}

void RepProcessCenter::removeCurrentDiscard() {
    if (currentDiscard_ == nullptr) return;
    currentDiscard_->removeFromParent();
    // Leaving the parent may destroy the tile, so the pointer is cleared at once; other methods
    // take null as no discard on show.
    currentDiscard_ = nullptr;
}

void RepProcessCenter::moveCurrentDiscardToRiver() {
    if (currentDiscard_ == nullptr) return;
    // Owner and card are read from the tile, so it must be removed only after this call.
    cardLayer_->OnCardToRiver(currentDiscard_->getOutUser(), currentDiscard_->getCardNumber(), true, speedUp_);
    removeCurrentDiscard();
}

void RepProcessCenter::UpdateMagicCardInfo(uint8_t card) {
    // Only gameType 1 shows this holder; for the other types it stays hidden as it was built.
    if (settings_.gameType != 1) return;
    // The holder shows one tile, so the earlier one goes before the new one is added.
    magicHolder_->removeAllChildren();
    magicHolder_->setVisible(true);
    // Card 0 means that no magic card is known and takes the KouCardSprite. The casts give both
    // branches the same pointer type, which the conditional operator needs.
    CardSprite* tile = card != 0 ? static_cast<CardSprite*>(PengCardSprite::create(CARD_PENG_UNDER, card, cardLayer_->getResType(), card))
                                 : static_cast<CardSprite*>(KouCardSprite::create(CARD_KOU_UNDER, 0, cardLayer_->getResType()));
    if (card != 0) tile->setMagicFlag(true);
    magicHolder_->addChild(tile, 0, "magicTile");
}

void RepProcessCenter::ShowAnimation(int side, const std::string& movement) {
    if (side < 0 || side > 3) return;
    const auto slot = static_cast<size_t>(side);
    // Each side's armature is created on first use and then kept, so later movements reuse the
    // same node.
    if (animations_[slot] == nullptr) {
        animations_[slot] = engine::armature::Armature::create("TypeName2");
        animations_[slot]->setName("TypeName2Armature" + std::to_string(side));
        animations_[slot]->setPosition(kAnimationPlaces[slot]);
        addChild(animations_[slot], kZAnimation);
    }
    // Set before each movement, because the playing speed may have changed since the last one.
    animations_[slot]->getAnimation()->setSpeedScale(speedUp_ ? 2.0f : 1.0f);
    animations_[slot]->getAnimation()->play(movement);
}

void RepProcessCenter::RefrashCardRes() {
    const int resType = GameControl::GetInstance()->getResType();
    // Tiles live in three places: the card layer, the discard on show and the magic holder. All
    // three must change, or the table would mix two looks.
    cardLayer_->RefrashCardRes(resType);
    if (currentDiscard_ != nullptr) currentDiscard_->RefrashCardRes(resType);
    for (engine::Node* child : magicHolder_->getChildren()) {
        if (auto* tile = dynamic_cast<CardSprite*>(child)) tile->RefrashCardRes(resType);
    }
}

// --- start and end ------------------------------------------------------------------------------

void RepProcessCenter::GameStartEvent() {
    screens::playCommonSound(kStartSound);
    // The banker has the first turn.
    pointClock(banker_);
}

void RepProcessCenter::GameEndEvent() {
    repEnded_ = true;
    // The turn, the discard's owner and its card are saved first, because moving the discard and
    // stopping the clock below erase them. ReverseGameEndEvent needs all three.
    endTurnChair_ = turnChair_;
    endDiscardOwner_ = getCurrentDiscardOwner();
    endDiscardCard_ = currentDiscard_ != nullptr ? currentDiscard_->getCardNumber() : 0;
    moveCurrentDiscardToRiver();
    endBanner_->setVisible(true);
    stopClock();
    ShowRepGameEnd();
}

void RepProcessCenter::ShowRepGameEnd() {
    // Removing by name first keeps a second score layer from being stacked on the first.
    removeChildByName(RepGameEndLayer::kName);
    RepGameEndLayer* scores = RepGameEndLayer::create();
    scores->showSettlementDetail(finalScores_, playerCount_, [this](int chair) { return cardLayer_->sideOfChair(chair); });
    addChild(scores, kZEndLayer);
}

void RepProcessCenter::ReverseGameEndEvent() {
    removeChildByName(RepGameEndLayer::kName);
    endBanner_->setVisible(false);
    // Undoes the move made at the end: the tile leaves the river and is on show again. An owner of
    // -1 means that no discard was on show when the round ended.
    if (endDiscardOwner_ >= 0 && currentDiscard_ == nullptr) {
        cardLayer_->ReverseOnCardToRiver(endDiscardOwner_, endDiscardCard_);
        showCurrentDiscard(endDiscardOwner_, endDiscardCard_);
    }
    // The saved discard is used up, so it cannot be taken from the river twice.
    endDiscardOwner_ = -1;
    // The clock goes back to the saved turn, or stays stopped if it pointed at nobody. The wall
    // count needs no undo, since the end does not change it.
    if (endTurnChair_ >= 0) {
        pointClock(endTurnChair_);
    } else {
        stopClock();
    }
    repEnded_ = false;
}

void RepProcessCenter::ClearRoundStatus() {
    repEnded_ = false;
    // The counter goes to the wall before dealing, 136 tiles for gameType 0 and 135 otherwise, not
    // to the 83 or 82 of InitReady.
    setCardLast(settings_.gameType != 0 ? kFullWall - 1 : kFullWall);
    stopClock();
    // The discard is dropped without passing through the river, which the card layer's own
    // clearing below deals with.
    removeCurrentDiscard();
    stopAllActions();
    cardLayer_->ClearRoundStatus();
    endBanner_->setVisible(false);
    removeChildByName(RepGameEndLayer::kName);
    // Forgets the saved discard, so a later undo of the end does not bring back a tile from before
    // the clearing.
    endDiscardOwner_ = -1;
}
