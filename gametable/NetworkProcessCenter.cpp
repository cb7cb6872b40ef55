/*
 * Runs the table scene: it stacks the desk, timer, tile layer, seat panels and menus, and serves
 * as the point through which the rest of the table reaches them. initWithTable builds the
 * children, then registers for table messages, and last reports that the table is entered. Seats
 * are stored by chair, while places on screen go by view seat, which viewSeatOf works out from the
 * local chair. Prompts, state texts and banners are made on first use, then hidden and reused.
 * onEnter and onExit pair the listeners and voice, and the destructor gives back registrations,
 * held messages and sheets.
 */
#include "gametable/NetworkProcessCenter.h"

#include <algorithm>

#include "app/AudioEngineManager.h"
#include "app/GlobalUserData.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "gametable/CardSprite.h"
#include "gametable/GameDismissLayer.h"
#include "gametable/MenuListLayer.h"
#include "voice/TableVoice.h"
#include "gametable/GameTableRequests.h"
#include "gametable/GameTypeSelectLayer.h"
#include "gametable/HupaiPromptLayer.h"
#include "gametable/OperateNofifyControl.h"
#include "gametable/PlayerIPTipsLayer.h"
#include "gametable/RoomDecorations.h"
#include "gametable/SparrowCardLayer.h"
#include "gametable/TableDumpFields.h"
#include "gametable/TableSession.h"
#include "gametable/TimerBackLayer.h"
#include "gametable/UserFaceInfo.h"
#include "net/protocol/LocalSession.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/room/TableControl.h"
#include "rules/GameLogic.h"
#include "rules/TingPrompt.h"

// The scene built last. While a table is being entered again, two can exist for a moment, and the
// older one must not clear this pointer.
NetworkProcessCenter* NetworkProcessCenter::instance_ = nullptr;

namespace {

// The sheets the table's own pictures live in, loaded with the scene and released with it.
const char* const kSheets[] = {"game_button.plist", "game_image.plist", "qeMahjong.plist", "table_dialogs.plist"};
const char* const kAnimations[] = {"GameAnimations/TypeName2.ExportJson", "GameAnimations/ZH_WaitingPoint.ExportJson"};

constexpr int kTableMusic = 2;
// Drawing order from back to front: the tile layer covers the indicator and wild tile, the
// winning-tile prompt lies over the tiles, and buttons and banners come above that.
constexpr int kZBackground = -1;
constexpr int kZIndicator = 0;
constexpr int kZMagicHolder = 1;
constexpr int kZCardLayer = 5;
constexpr int kZHuPrompt = 9;
constexpr int kZButtons = 10;
constexpr int kZAnimation = 11;
const engine::Vec2 kCancelTingPosition(860, 200);
constexpr float kIndicatorLift = 17;
const engine::Vec2 kMagicHolderOffset(-265, 67);
const engine::Vec2 kStateTextPosition(640, 160);
const engine::Vec2 kWaitingDotsOffset(183, 3);
constexpr float kPaoWaitScale = 0.6f;
// Lets a new show or hide request cancel the hide that is still waiting.
constexpr int kIpFrameActionTag = 0x495046;
// Where each view seat's banners play.
const engine::Vec2 kAnimationPlaces[4] = {{1080, 400}, {640, 150}, {200, 400}, {640, 600}};

// The factory is kept outside any table object, so it can be installed before the first table
// exists and stays in place from one table to the next.
NetworkProcessCenter::RoundResultFactory& roundResultFactory() {
    static NetworkProcessCenter::RoundResultFactory factory;
    return factory;
}

NetworkProcessCenter::MatchResultFactory& matchResultFactory() {
    static NetworkProcessCenter::MatchResultFactory factory;
    return factory;
}

}  // namespace

// The one hand-over to the round result, the results screens' (nothing while none is installed).
engine::Node* NetworkProcessCenter::showRoundResult(const GameEndInfo& end) {
    return roundResultFactory() ? roundResultFactory()(end) : nullptr;
}

void NetworkProcessCenter::setRoundResultFactory(RoundResultFactory factory) {
    roundResultFactory() = std::move(factory);
}

void NetworkProcessCenter::setMatchResultFactory(MatchResultFactory factory) {
    matchResultFactory() = std::move(factory);
}

void NetworkProcessCenter::showGameAllEndLayer() {
    // The name lookup makes a repeated call harmless: while a match result is on this layer, no
    // second one is made.
    if (!matchResultFactory() || getChildByName(kMatchResultName)) return;
    if (engine::Node* result = matchResultFactory()()) addChild(result, kMatchResultZOrder, kMatchResultName);
}

engine::Scene* NetworkProcessCenter::createScene(TableControl* table) {
    installTableDumpFields();
    engine::Scene* scene = engine::Scene::create();
    // The scene is returned even if the layer cannot be set up; it then has no table in it.
    if (NetworkProcessCenter* center = create(table)) scene->addChild(center, 0, "NetworkProcessCenter");
    return scene;
}

NetworkProcessCenter* NetworkProcessCenter::create(TableControl* table) {
    auto* center = new NetworkProcessCenter();
    if (!center->initWithTable(table)) {
        // The object is not yet autoreleased here, so it is deleted directly. If Layer::init was
        // what failed, instance_ was never set to this object, and the destructor leaves the
        // sheets alone.
        delete center;
        return nullptr;
    }
    center->autorelease();
    return center;
}

NetworkProcessCenter::NetworkProcessCenter() = default;

NetworkProcessCenter::~NetworkProcessCenter() {
    // Registrations go first, so no message is passed to an object whose members are being
    // released.
    ReceiverRegistry::instance().clearTableReceiver(this);
    TableSceneControl::clearCurrent(this);
    // A newer table scene (re-entering a table) already uses the same sheets: they stay.
    bool newest = instance_ == this;
    if (newest) instance_ = nullptr;
    // This object holds a reference on the waiting messages and the table info, and each one
    // present has to be released here.
    if (pendingStart_) pendingStart_->release();
    if (pendingEnd_) pendingEnd_->release();
    for (Deferred& waiting : deferred_) {
        if (waiting.message) waiting.message->release();
    }
    if (tableInfo_) tableInfo_->release();
    if (newest) {
        for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheet);
    }
}

bool NetworkProcessCenter::initWithTable(TableControl* table) {
    if (!Layer::init()) return false;
    instance_ = this;
    table_ = table;
    // The frames have to be cached before a picture is asked for by frame name, as the cancel
    // button does below.
    for (const char* sheet : kSheets) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    for (const char* file : kAnimations) engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    TableSession& session = tableSession();
    session.onTableSceneBuilt();

    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    background_ = engine::Sprite::create(roomdecor::deskBackground(session.getGameDeskResType()));
    background_->setPosition(visible.width / 2, visible.height / 2);
    const engine::Size& picture = background_->getContentSize();
    // Avoids dividing by zero when the picture has no size.
    if (picture.width > 0 && picture.height > 0) {
        // The larger ratio fills the whole screen and lets the other side overhang. A 1024x768
        // picture on a 1280x720 view gives 1.25 and 0.94; 1.25 makes it 1280x960, with 120 cut off
        // at top and bottom.
        float scale = std::max(visible.width / picture.width, visible.height / picture.height);
        background_->setScale(scale);
    }
    addChild(background_, kZBackground, "background");

    // An empty node that only carries actions, so stopping all of them does not touch those
    // running on the layer itself.
    actionNode_ = engine::Node::create();
    addChild(actionNode_, kZBackground, "autoPlayActionNode");

    cancelTingButton_ = engine::ui::Button::create("qela_game_cancellisten.png", "", "", engine::TextureResType::PLIST);
    cancelTingButton_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    cancelTingButton_->setPosition(kCancelTingPosition);
    cancelTingButton_->setPressedActionEnabled(true);
    cancelTingButton_->setZoomScale(0.1f);
    cancelTingButton_->setVisible(false);
    cancelTingButton_->addClickEventListener([this](engine::Ref*) {
        PlaySoundById(15, AudioEngineManager::kNoChair, false, 0);
        CancelBaotingStatue();
    });
    addChild(cancelTingButton_, kZButtons, "cancelListenButton");

    decorationNode_ = engine::Node::create();
    addChild(decorationNode_, kZBackground, "decorationNode");

    timerLayer_ = TimerBackLayer::create();
    timerLayer_->setPosition(visible.width / 2, visible.height / 2 + kIndicatorLift);
    // The timer gets a function instead of fixed seats, so each lookup uses the local chair and
    // player number of that moment.
    timerLayer_->setViewSeatOfChair([this](uint16_t chair) { return static_cast<int>(viewSeatOf(chair)); });
    addChild(timerLayer_, kZIndicator);

    magicHolder_ = engine::Node::create();
    magicHolder_->setPosition(visible.width / 2 + kMagicHolderOffset.x, visible.height / 2 + kMagicHolderOffset.y);
    // Stays hidden until UpdateMagicCardInfo puts a tile in it.
    magicHolder_->setVisible(false);
    addChild(magicHolder_, kZMagicHolder, "magicCardHolder");

    cardLayer_ = SparrowCardLayer::create();
    addChild(cardLayer_, kZCardLayer, "SparrowCardLayer");
    syncCardLayerSettings();

    rebuildSeatPanels();
    buildMenus();
    // Registered only after the children exist, because methods here use cardLayer_ and
    // timerLayer_ without a null check. The enter request goes last, so whatever it sets off finds
    // the receiver in place.
    ReceiverRegistry::instance().setTableReceiver(this);
    TableSceneControl::setCurrent(this);
    tableRequests().SendEnterTableOK();
    return true;
}

void NetworkProcessCenter::onEnter() {
    Layer::onEnter();
    // The pictures of the screens before the table (entry and lobby backgrounds) are decoded
    // again if they are shown again; at the table they would only take memory.
    engine::TextureCache::getInstance()->removeUnusedTextures();
    PlaySoundById(kTableMusic, AudioEngineManager::kNoChair, true, 0);
    // onExit resets this pointer, so the listener is added once per stay on screen.
    if (!sendCardFinishListener_) {
        sendCardFinishListener_ = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            SparrowCardControl::kSendCardFinishEvent, [this](engine::EventCustom*) { onSendCardFinish(); });
    }
    addTableEventListeners();
    startVoice();
}

void NetworkProcessCenter::onExit() {
    stopVoice();
    removeTableEventListeners();
    if (sendCardFinishListener_) {
        // The callback captures this, so it must not outlive the layer's time on screen.
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(sendCardFinishListener_);
        sendCardFinishListener_ = nullptr;
    }
    stopAllActions();
    // stopAllActions on the layer reaches only its own actions; the two helper nodes have to be
    // stopped separately.
    actionNode_->stopAllActions();
    decorationNode_->stopAllActions();
    Layer::onExit();
}

void NetworkProcessCenter::syncCardLayerSettings() {
    TableSession& session = tableSession();
    cardLayer_->setLocalChair(getLocalChair());
    cardLayer_->setPlayerNumRule(session.getPlayerNumRule());
    cardLayer_->RefrashCardRes(session.getResType());
    cardLayer_->setTableRule(tableRule_.data());
    cardLayer_->setMagicCard(magicCard_);
}

uint16_t NetworkProcessCenter::getLocalChair() const { return protocol::localChairID(); }

// The result depends on the local chair and the player number, so a stored view seat is out of
// date once either changes.
uint16_t NetworkProcessCenter::viewSeatOf(uint16_t chair) const {
    return rules::CGameLogic::SwitchViewChairID(chair, tableSession().getPlayerNumRule(), getLocalChair());
}

int NetworkProcessCenter::getGameType() const { return tableSession().getGameType(); }

// Game type 0 passes whatever the city value is; other types pass only with city value 1. Type 1
// with city value 0 gives false.
bool NetworkProcessCenter::isTingAllowed() const {
    // Not under the Qelaro rules with self-draw and the wild tile.
    return tableSession().getGameType() == 0 || tableSession().getGameCity() == 1;
}

// --- requests ---------------------------------------------------------------------------------

void NetworkProcessCenter::sendOutCard(uint8_t card) { tableRequests().OnOutCard(card); }

void NetworkProcessCenter::sendOperate(uint8_t card, uint16_t code) { tableRequests().OnCardOperate(card, code); }

// --- seat panels ------------------------------------------------------------------------------

UserFaceInfo* NetworkProcessCenter::getUserFace(uint16_t chair) const {
    // Panels are found by tag, kTagBase plus chair. A chair above 3 would reach tags outside the
    // seat range.
    if (chair > 3) return nullptr;
    return dynamic_cast<UserFaceInfo*>(getChildByTag(UserFaceInfo::kTagBase + chair));
}

// Goes in chair order and skips empty chairs, so an index is not a chair: with chairs 0 and 2
// taken, index 1 is chair 2.
std::vector<GlobalUserData*> NetworkProcessCenter::seatedUsers() const {
    std::vector<GlobalUserData*> users;
    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (UserFaceInfo* panel = getUserFace(chair)) users.push_back(panel->GetUserData());
    }
    return users;
}

void NetworkProcessCenter::addSeatPanel(GlobalUserData* user) {
    // A chair that already has a panel keeps it; to replace a panel, the old one has to be removed
    // first.
    if (!user || user->wChairID > 3 || getUserFace(user->wChairID)) return;
    int view = viewSeatOf(user->wChairID);
    UserFaceInfo* panel = UserFaceInfo::create(user, view);
    if (!panel) return;
    panel->setPosition(seatPanelPosition(view));
    addChild(panel, UserFaceInfo::kZOrder, UserFaceInfo::kTagBase + user->wChairID);
    // Without table info the panel is added with no total or owner mark set. refreshUserScore can
    // fill in the total later, but not the owner mark.
    if (tableInfo_) {
        panel->refreshUserAllScore(tableInfo_->UserTotal[user->wChairID].lTotalScore);
        panel->showRoomOwnerIcon(tableInfo_->dwOwnerUserID == user->dwUserID);
    }
}

void NetworkProcessCenter::rebuildSeatPanels() {
    // The old panels must go first, because addSeatPanel skips an occupied chair. The view seat is
    // fixed when a panel is made, so this is also how panels move after the local chair changes.
    for (uint16_t chair = 0; chair < 4; ++chair) removeChildByTag(UserFaceInfo::kTagBase + chair);
    if (!table_) return;
    for (uint16_t chair = 0; chair < 4; ++chair) addSeatPanel(table_->getUserDataWithIndex(chair));
}

void NetworkProcessCenter::captureUserList() {
    // The first call that finds anyone seated fixes the list, and later calls leave it alone even
    // if players have gone. A call at an empty table stores nothing, so the next one tries again.
    if (!userList_.empty()) return;
    for (GlobalUserData* user : seatedUsers()) {
        userList_.push_back({user->dwUserID, user->dwGameID, user->szNickName, user->wChairID});
    }
}

// Points into userList_, so it is valid only while that list is unchanged. Null means the chair
// was empty when the list was taken.
const NetworkProcessCenter::SeatedUser* NetworkProcessCenter::getSeatedUser(uint16_t chair) const {
    for (const SeatedUser& user : userList_) {
        if (user.chairID == chair) return &user;
    }
    return nullptr;
}

void NetworkProcessCenter::refreshUserScore() {
    if (!tableInfo_) return;
    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (UserFaceInfo* panel = getUserFace(chair)) panel->refreshUserAllScore(tableInfo_->UserTotal[chair].lTotalScore);
    }
}

void NetworkProcessCenter::showBankerMark(uint16_t banker) {
    for (uint16_t chair = 0; chair < 4; ++chair) {
        // Each panel is told yes or no, so the old banker's mark goes out in the same pass. A
        // banker value outside 0 to 3 clears all marks.
        if (UserFaceInfo* panel = getUserFace(chair)) panel->showBankerIcon(chair == banker);
    }
}

int NetworkProcessCenter::genderOf(uint16_t chair) const {
    UserFaceInfo* panel = getUserFace(chair);
    // An empty chair gives 0.
    return panel ? panel->GetUserData()->cbGender : 0;
}

void NetworkProcessCenter::showUserIpFrame() {
    // A hide left over from addDelayIpFrame would otherwise close the frames shown here.
    stopActionByTag(kIpFrameActionTag);
    for (uint16_t chair = 0; chair < 4; ++chair) {
        // View seat 1, whose banners play at the bottom of the screen, is left out.
        if (UserFaceInfo* panel = getUserFace(chair); panel && panel->getViewSeat() != 1) panel->showIpFrame(true);
    }
}

void NetworkProcessCenter::addDelayIpFrame() {
    // Restarts the wait: after two calls in quick succession the frames are hidden once,
    // kIpFrameHideDelay after the second.
    stopActionByTag(kIpFrameActionTag);
    auto* hide = engine::Sequence::create(engine::DelayTime::create(kIpFrameHideDelay), engine::CallFunc::create([this] {
                                              for (uint16_t chair = 0; chair < 4; ++chair) {
                                                  // The panels are looked up when the delay ends, so a
                                                  // player who has left in the meantime is simply
                                                  // skipped.
                                                  if (UserFaceInfo* panel = getUserFace(chair)) panel->showIpFrame(false);
                                              }
                                          }),
                                          nullptr);
    hide->setTag(kIpFrameActionTag);
    runAction(hide);
}

void NetworkProcessCenter::showPlayerIpConflictTips() {
    // Removing the old notice first keeps it to one, and also takes it away when the players now
    // seated no longer share an address.
    hidePlayerIpConflictTips();
    std::vector<GlobalUserData*> seated = seatedUsers();
    if (!PlayerIPTipsLayer::hasSharedAddress(seated)) return;
    if (PlayerIPTipsLayer* tips = PlayerIPTipsLayer::create(seated)) addChild(tips, PlayerIPTipsLayer::kZOrder);
}

void NetworkProcessCenter::hidePlayerIpConflictTips() { removeChildByName(PlayerIPTipsLayer::kName); }

// --- state texts, wild tile, prompts ----------------------------------------------------------

void NetworkProcessCenter::ShowGameStatsText(int kind) {
    if (!stateText_) {
        stateText_ = engine::Sprite::create();
        stateText_->setPosition(kStateTextPosition);
        addChild(stateText_, kZIndicator, "gameStatsText");
    }
    if (kind == 3) {
        stateText_->setTexture("animations/GameAnimations/QE_SeletRunFont2.png");
        // The kinds share one sprite, so each branch sets the scale; otherwise the 0.6 used here
        // would carry over to the next text.
        stateText_->setScale(kPaoWaitScale);
        if (!waitingDots_) {
            waitingDots_ = engine::armature::Armature::create("ZH_WaitingPoint");
            addChild(waitingDots_, kZAnimation, "waitingDots");
        }
        waitingDots_->setPosition(kStateTextPosition + kWaitingDotsOffset);
        waitingDots_->setVisible(true);
        waitingDots_->getAnimation()->play("Animation1");
    } else {
        stateText_->setSpriteFrame(kind == 0 ? "game_wait_other_player.png" : "game_wait_font_1.png");
        stateText_->setScale(1);
    }
    stateText_->setVisible(true);
}

void NetworkProcessCenter::ClearGameStatsText() {
    if (stateText_) stateText_->setVisible(false);
    if (waitingDots_) {
        waitingDots_->getAnimation()->stop();
        waitingDots_->setVisible(false);
    }
}

void NetworkProcessCenter::UpdateMagicCardInfo(uint8_t card) {
    // Only game type 1 has a wild tile on show; for other types the holder stays hidden.
    if (getGameType() != 1) return;
    magicHolder_->setVisible(true);
    magicHolder_->removeAllChildren();
    int resType = cardLayer_->getResType();
    // Card 0 means no wild tile is known, and a face-down tile is shown in its place. The casts
    // give both branches the same base type, which the conditional needs.
    CardSprite* tile = card != 0 ? static_cast<CardSprite*>(PengCardSprite::create(CARD_PENG_UNDER, card, resType, card))
                                 : static_cast<CardSprite*>(KouCardSprite::create(CARD_KOU_UNDER, 0, resType));
    tile->setName("magicCard");
    magicHolder_->addChild(tile);
}

void NetworkProcessCenter::ClearMagicCardInfo() {
    // Clearing does not hide the holder: it turns the tile face down.
    if (getGameType() == 1) UpdateMagicCardInfo(0);
}

void NetworkProcessCenter::ShowHuCardPrompt(const rules::tagTingCardResult& result) {
    // The count of copies left is asked for by tile index while the list is built, so the numbers
    // are those of this moment.
    std::vector<rules::tagTingPromptResult> prompts =
        rules::BuildTingPromptList(result, [this](uint8_t index) { return GetCardLeft(index); });
    // setCurHupaiType ignores an empty list, so the panel has to be closed here or it would go on
    // showing the previous tiles.
    if (prompts.empty()) {
        CloseHuCardPrompt();
        return;
    }
    if (!huPrompt_) {
        huPrompt_ = HupaiPromptLayer::create();
        addChild(huPrompt_, kZHuPrompt);
    }
    // setResType only stores the style, so it comes before the call that rebuilds the tiles.
    huPrompt_->setResType(cardLayer_->getResType());
    huPrompt_->setCurHupaiType(prompts);
    huPrompt_->setVisible(true);
}

void NetworkProcessCenter::RefreshHuCardPrompt(uint8_t card) {
    // A panel already on screen is left as it is; the tile layer calculates only when none is
    // shown.
    if (isHuCardPromptShown()) return;
    cardLayer_->CalculateTingCard(card);
}

void NetworkProcessCenter::CloseHuCardPrompt() {
    if (huPrompt_) huPrompt_->setVisible(false);
}

bool NetworkProcessCenter::isHuCardPromptShown() const { return huPrompt_ && huPrompt_->isVisible(); }

// --- small services ---------------------------------------------------------------------------

void NetworkProcessCenter::ChangeGameStage(int stage) { cardLayer_->setGameStage(stage); }

void NetworkProcessCenter::RemoveTingCardFlag() { cardLayer_->RemoveTingCardFlag(); }

void NetworkProcessCenter::SelectGangCardAtMutable() {
    // The ready-hand marks are taken off before the tile layer switches to choosing among the
    // kongs in kongChoices_.
    cardLayer_->RemoveTingCardFlag();
    cardLayer_->SetMutiGangCardStatue(kongChoices_.data());
    ShowGameStatsText(1);
}

void NetworkProcessCenter::TrusteeshipOutCardFinish() { actionNode_->stopAllActions(); }

void NetworkProcessCenter::CloseNotifyControl() {
    // A control that is missing or already hidden is left alone, so this can be called at any
    // stage.
    if (notifyControl_ && !notifyControl_->getIsHidden()) notifyControl_->setHidden(true, 0);
}

void NetworkProcessCenter::ShowAnimation(int viewSeat, const std::string& movement) {
    // View seats 0 to 3 have a slot each, and any other value uses slot 3. Seat 2 plays at (200,
    // 400); kNoChair borrows slot 3 but plays in the middle of the screen, replacing whatever that
    // slot was playing.
    size_t slot = viewSeat >= 0 && viewSeat <= 3 ? static_cast<size_t>(viewSeat) : 3;
    if (!animations_[slot]) {
        animations_[slot] = engine::armature::Armature::create("TypeName2");
        animations_[slot]->setName("TypeName2Armature" + std::to_string(slot));
        addChild(animations_[slot], kZAnimation);
    }
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    bool centre = viewSeat == kNoChair;
    // Set on each call, because slot 3 serves both its own seat and the centre.
    animations_[slot]->setPosition(centre ? engine::Vec2(visible.width / 2, visible.height / 2) : kAnimationPlaces[slot]);
    animations_[slot]->setVisible(true);
    animations_[slot]->getAnimation()->play(movement);
}

// A claim's big banner would otherwise stay over the hand and the buttons the player must use now.
void NetworkProcessCenter::endClaimEffects() {
    for (engine::armature::Armature* effect : animations_) {
        // Slots that were never used are null, and finished banners are left as they are.
        if (!effect || !effect->getAnimation()->isPlaying()) continue;
        effect->getAnimation()->stop();
        effect->setVisible(false);
    }
}

void NetworkProcessCenter::reduceCardLast(int tiles) {
    // The count stops at zero: with 3 tiles left, taking 4 gives 0 and not -1.
    cardLast_ = std::max(0, cardLast_ - tiles);
    timerLayer_->SetLastCardsNum(cardLast_);
}

void NetworkProcessCenter::ChangeCardRes(int resType) {
    cardLayer_->RefrashCardRes(resType);
    // The discard and the prompt exist only at times, so they are checked; the tile layer and the
    // wild tile holder are made in initWithTable.
    if (shownDiscard_) shownDiscard_->RefrashCardRes(resType);
    if (huPrompt_) huPrompt_->RefrashCardBack(resType);
    for (engine::Node* child : magicHolder_->getChildren()) {
        if (auto* tile = dynamic_cast<CardSprite*>(child)) tile->RefrashCardRes(resType);
    }
}

void NetworkProcessCenter::ChangeDeskRes(int deskType) { background_->setTexture(roomdecor::deskBackground(deskType)); }

// --- the discard in the middle ----------------------------------------------------------------

void NetworkProcessCenter::moveShownDiscardToRiver() {
    if (!shownDiscard_) return;
    // The player and the tile are read from the shown discard itself, so this has to happen before
    // it is removed.
    cardLayer_->OnCardToRiver(shownDiscard_->getOutUser(), shownDiscard_->getCardNumber());
    removeShownDiscard();
}

void NetworkProcessCenter::removeShownDiscard() {
    if (!shownDiscard_) return;
    shownDiscard_->removeFromParent();
    // The sprite may be gone once it leaves its parent. The null pointer makes further calls
    // return at once, so a tile cannot be put in the river twice.
    shownDiscard_ = nullptr;
}
