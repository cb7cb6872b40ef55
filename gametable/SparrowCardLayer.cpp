/*
 * Routes the table's events to the four seats and turns touches on the local hand into discards
 * and kong choices. Events name a chair, which is mapped to a view seat from the player count and
 * the local chair, so both must be set before events arrive. gameStage_ and the centre's out-card
 * flag together decide what a touch does. In a discard stage the first tap raises a tile and a
 * second tap plays it through TouchOutCard; in the plain discard stage a drag above the discard
 * line does the same. Playing a tile clears the flag and sets the waiting stage, which ends the
 * turn for touches.
 */
#include "gametable/SparrowCardLayer.h"

#include <algorithm>

#include "app/AudioEngineManager.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "gametable/NetworkProcessCenter.h"
#include "net/protocol/messages/TableMessages.h"
#include "rules/GameLogic.h"
#include "rules/TileCodes.h"

namespace {

// Seats in the order they are created, and their drawing order.
constexpr int kSeatOrder[4] = {1, 2, 0, 3};
// Indexed by view seat, not by creation order: view 1, the local hand, gets 4 and is drawn on top,
// while view 2 gets 1 and lies lowest.
constexpr int kSeatZOrder[4] = {3, 4, 1, 2};  // by view seat 0..3

}  // namespace

SparrowCardLayer* SparrowCardLayer::create() {
    return engine::autoreleasedIfInitialised(new SparrowCardLayer());
}

bool SparrowCardLayer::init() {
    if (!Layer::init()) return false;
    for (int view : kSeatOrder) {
        SparrowCardControl* control = SparrowCardControl::create(view);
        control->setCardLayer(this);
        control->setPosition(0, 0);
        control->setName("SparrowCardControl" + std::to_string(view));
        addChild(control, kSeatZOrder[view]);
        controls_[static_cast<size_t>(view)] = control;
    }
    return true;
}

void SparrowCardLayer::onEnter() {
    Layer::onEnter();
    // A layer can enter a scene more than once; the check keeps a second listener from handling
    // each touch twice.
    if (touchListener_) return;
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return onTouchBegan(touch, event);
    };
    touchListener_->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    touchListener_->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    touchListener_->onTouchCancelled = [this](engine::Touch* touch, engine::Event* event) {
        onTouchEnded(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_, this);
}

// Resetting the pointer is what lets the next onEnter register a fresh listener.
void SparrowCardLayer::onExit() {
    if (touchListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
    Layer::onExit();
}

SparrowCardControl* SparrowCardLayer::getCardControl(int viewSeat) const {
    if (viewSeat < 0 || viewSeat > 3) return nullptr;
    return controls_[static_cast<size_t>(viewSeat)];
}

// The array size in the signature is not enforced by the language, so the caller must supply at
// least TABLE_RULE_WORDS words.
void SparrowCardLayer::setTableRule(const uint16_t rule[rules::TABLE_RULE_WORDS]) {
    std::copy(rule, rule + rules::TABLE_RULE_WORDS, tableRule_.begin());
}

uint16_t SparrowCardLayer::viewSeatOf(uint16_t chair) const {
    return rules::CGameLogic::SwitchViewChairID(chair, playerNumRule_, localChair_);
}

// Gives null for a chair above 3 or a view seat outside 0 to 3; the routing methods rely on this
// to ignore events for such chairs.
SparrowCardControl* SparrowCardLayer::controlOfChair(uint16_t chair) const {
    if (chair > 3) return nullptr;
    return getCardControl(viewSeatOf(chair));
}

// --- routing ----------------------------------------------------------------------------------

void SparrowCardLayer::GameStartByInfo(const GameStartInfo& start) {
    for (int view : kSeatOrder) {
        // With three players view seat 3 stays empty and gets no deal. The other seats are all
        // handed the same card array.
        if (view == 3 && playerNumRule_ == 3) continue;
        getCardControl(view)->GameStartSendCardEvent(start.cbCardData, static_cast<int>(sizeof start.cbCardData));
    }
}

void SparrowCardLayer::OnSendCard(uint16_t chair, uint8_t card) {
    if (SparrowCardControl* control = controlOfChair(chair)) control->SendCard(card);
}

void SparrowCardLayer::SetLastHandCardPos(uint16_t chair) {
    if (SparrowCardControl* control = controlOfChair(chair)) control->SetLastHandCard();
}

void SparrowCardLayer::OnCardToRiver(uint16_t chair, uint8_t card) {
    if (SparrowCardControl* control = controlOfChair(chair)) control->displayCardToRiver(card);
}

void SparrowCardLayer::OnOutCard(uint16_t chair, uint8_t card) {
    if (SparrowCardControl* control = controlOfChair(chair)) control->displayCurrentOutCardWithCard(card);
}

// A meld counts as the player's own when the operating and the providing chair are the same. The
// provider is passed on as a view seat, because the seats know nothing of chairs.
void SparrowCardLayer::OperateResult(const GameOperateNotifyResult& result) {
    SparrowCardControl* control = controlOfChair(result.wOperateUser);
    if (!control) return;
    bool fromSelf = result.wOperateUser == result.wProvideUser;
    control->DisplayOperateResult(static_cast<uint8_t>(result.wOperateCode), result.cbOperateCard, fromSelf,
                                  viewSeatOf(result.wProvideUser));
    if (!control->isLocalSeat()) return;
    // After a pung the local player owes a discard, so touches and the out-card flag open up.
    // After any other operation both stay closed until a later event opens them.
    bool peng = result.wOperateCode == rules::ACT_PENG;
    gameStage_ = peng ? STAGE_DISCARD : STAGE_WAIT;
    if (auto* center = NetworkProcessCenter::GetInstance()) center->setIsOutCard(peng);
}

void SparrowCardLayer::RemoveQiangGangCard(uint16_t chair, uint8_t card) {
    if (SparrowCardControl* control = controlOfChair(chair)) control->RemoveQiangGangCardData(card);
}

void SparrowCardLayer::OnGameEndShowCards(const GameEndInfo& end) {
    // The hands are about to be rebuilt, so a pointer to one of their tiles must not be kept.
    draggedCard_ = nullptr;
    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (playerNumRule_ == 3 && viewSeatOf(chair) == 3) continue;
        SparrowCardControl* control = controlOfChair(chair);
        if (!control) continue;
        // Read before the clear and written back after it, so the banker mark lasts into the end
        // display whatever the clear resets.
        bool banker = control->getIsBanker();
        control->clearCardControl();
        control->setIsBanker(banker);
        control->OffLineDisplayPengCardFromRecord(end.WeaveItemArray[chair], end.cbWeaveCount[chair]);
        control->OffLineDisplayOutCard(end.cbDiscardCard[chair],
                                       std::min<int>(end.cbDiscardCount[chair], static_cast<int>(sizeof end.cbDiscardCard[chair])));
        // The winning tile goes only to chairs with a win kind; the others get 0, which means no
        // tile is set apart. The counts from the record are capped at the array sizes, so a larger
        // count cannot read past the arrays.
        bool winner = end.dwHuKind[chair] != 0;
        control->DisplayGameEndCards(end.cbCardData[chair],
                                     std::min<int>(end.cbCardCount[chair], static_cast<int>(sizeof end.cbCardData[chair])),
                                     winner ? end.cbHuCard : 0);
    }
}

// Sets the flag on one seat and clears it on the others; a chair above 3 matches none and leaves
// the table without a banker.
void SparrowCardLayer::setBankerUser(uint16_t chair) {
    for (uint16_t c = 0; c < 4; ++c) {
        if (SparrowCardControl* control = controlOfChair(c)) control->setIsBanker(c == chair);
    }
}

void SparrowCardLayer::SetListenUser(uint16_t chair, bool listen) {
    if (SparrowCardControl* control = controlOfChair(chair)) control->setIsListen(listen);
}

// --- local seat -------------------------------------------------------------------------------

uint8_t SparrowCardLayer::GetGangCardData(rules::tagGangCardResult& result) const {
    return getLocalControl()->GetGangCardData(result);
}

void SparrowCardLayer::CheckTingCard() { getLocalControl()->CheckIsTingCard(); }

void SparrowCardLayer::CalculateTingCard(uint8_t card) {
    auto* center = NetworkProcessCenter::GetInstance();
    if (!center) return;
    SparrowCardControl* local = getLocalControl();
    if (!local->getIsCanTingCard()) {
        center->CloseHuCardPrompt();
        return;
    }
    rules::tagTingCardResult result;
    local->TingCardPrompt(card, result);
    center->ShowHuCardPrompt(result);
}

void SparrowCardLayer::GameStartAnalyseTingCard() {
    SparrowCardControl* local = getLocalControl();
    // Old marks go first, so that tiles which no longer qualify don't keep theirs.
    local->ClearTingCardFlag();
    local->AddTingCardTypeFlag();
}

void SparrowCardLayer::RemoveTingCardFlag() { getLocalControl()->ClearTingCardFlag(); }

// In this stage a second tap on a raised tile discards it as the ready declaration, and dragging
// is off. CanncelBaotingStatue leads back to the plain discard stage.
void SparrowCardLayer::SetBaoTingStatue() {
    if (auto* center = NetworkProcessCenter::GetInstance()) center->ShowGameStatsText(2);
    gameStage_ = STAGE_TING_DISCARD;
    getLocalControl()->ShowBaoTingStatue();
}

void SparrowCardLayer::CanncelBaotingStatue() {
    gameStage_ = STAGE_DISCARD;
    getLocalControl()->CancelBaoTingStatue();
}

void SparrowCardLayer::UserFinishBaoTingStatue() { getLocalControl()->FinishBaoTingStatue(); }

void SparrowCardLayer::SetMutiGangCardStatue(const uint8_t choices[4]) {
    gameStage_ = STAGE_GANG_CHOICE;
    getLocalControl()->ShowMutiGangCardStatue(choices);
}

bool SparrowCardLayer::GetUserIsListen() const { return getLocalControl()->getIsListen(); }
bool SparrowCardLayer::GetUserCanTing() const { return getLocalControl()->getIsCanTingCard(); }
bool SparrowCardLayer::GetUserIsFinishTing() const { return getLocalControl()->getTingCardFinish(); }

void SparrowCardLayer::AddSameDisCardFlag(uint8_t card) {
    for (SparrowCardControl* control : controls_) control->ShowSameDisCard(card);
}

void SparrowCardLayer::ClearSameDisCardFlag() {
    for (SparrowCardControl* control : controls_) control->ClearSameDisCard();
}

// Plays the last hand tile along the same path as a tap, so the prompts and flags are settled the
// same way. An empty hand plays nothing.
void SparrowCardLayer::AutoOutCard() {
    const auto& hand = getLocalControl()->getHandCards();
    if (!hand.empty()) TouchOutCard(hand.back());
}

// Sends the discard by its value alone: unlike TouchOutCard it doesn't call OutCardData, so the
// local hand is not changed here.
void SparrowCardLayer::AutoOutSendCard(uint8_t card) {
    auto* center = NetworkProcessCenter::GetInstance();
    if (!center) return;
    center->TrusteeshipOutCardFinish();
    center->setIsOutCard(false);
    gameStage_ = STAGE_WAIT;
    center->sendOutCard(card);
    center->setIsNeedAutoOutCard(false);
    center->RefreshHuCardPrompt(0);
}

// The common end of taps, drags and AutoOutCard. The tile's value is read before OutCardData
// changes the hand, and only that value is used afterwards, never the sprite.
void SparrowCardLayer::TouchOutCard(HandCardSprite* card) {
    auto* center = NetworkProcessCenter::GetInstance();
    if (!card || !center) return;
    uint8_t value = card->getCardNumber();
    // Kept now because the stage is overwritten below, while the prompt and the ready notice still
    // depend on it.
    bool tingDiscard = gameStage_ == STAGE_TING_DISCARD;
    draggedCard_ = nullptr;
    getLocalControl()->OutCardData(value);
    center->setIsOutCard(false);
    center->CloseNotifyControl();
    center->TrusteeshipOutCardFinish();
    center->sendOutCard(value);
    center->setIsNeedAutoOutCard(false);
    // A listening or just declared hand keeps its waiting-tiles prompt, refreshed; otherwise the
    // prompt is closed, but only for game type 0.
    if (GetUserIsListen() || tingDiscard) {
        center->RefreshHuCardPrompt(0);
    } else if (center->getGameType() == 0) {
        center->CloseHuCardPrompt();
    }
    if (tingDiscard) center->onTingDiscardMade();
    gameStage_ = STAGE_WAIT;
    ClearSameDisCardFlag();
}

void SparrowCardLayer::RefrashCardRes(int resType) {
    resType_ = resType;
    for (SparrowCardControl* control : controls_) control->RefrashCardsRes(resType);
}

void SparrowCardLayer::ClearRoundStatus() {
    for (SparrowCardControl* control : controls_) control->clearCardControl();
    gameStage_ = STAGE_IDLE;
    draggedCard_ = nullptr;
}

// Leaves the seats' tiles on the table, unlike ClearRoundStatus; the idle stage alone makes the
// hand ignore touches.
void SparrowCardLayer::ClearRoundStatusWithRetention() {
    gameStage_ = STAGE_IDLE;
    draggedCard_ = nullptr;
}

// --- touches ----------------------------------------------------------------------------------

bool SparrowCardLayer::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Returning false means that the listener gets no move or end events for this touch.
    if (gameStage_ == STAGE_IDLE || gameStage_ == STAGE_WIN_PENDING) return false;
    auto* center = NetworkProcessCenter::GetInstance();
    SparrowCardControl* local = getLocalControl();
    bool mayDiscard = center && center->getIsOutCard();
    // A normal release already clears draggedCard_, so this catches a tile still held when a new
    // touch starts, for example from a second finger during a drag. It is lowered before the new
    // tile is looked up.
    if (draggedCard_ && gameStage_ == STAGE_DISCARD && mayDiscard) {
        draggedCard_->setActice(false);
        draggedCard_ = nullptr;
    }
    HandCardSprite* card = local->GetHandCardSprite(touch->getLocation());
    if (!card) return false;
    // A touch that can become a move of the player's own drops the pending automatic play; a
    // touch on a locked hand must not, or nothing would ever discard the drawn tile.
    if (center && card->getTouchEnable()) center->TrusteeshipOutCardFinish();
    // Without the right to discard, or in any other stage, a tap merely raises or lowers the tile
    // and sends nothing.
    if (mayDiscard && (gameStage_ == STAGE_DISCARD || gameStage_ == STAGE_TING_DISCARD)) {
        selectForDiscard(card, gameStage_ == STAGE_TING_DISCARD);
    } else if (mayDiscard && gameStage_ == STAGE_GANG_CHOICE) {
        selectKongChoice(card);
    } else {
        toggleRaised(card);
    }
    return true;
}

// A tile that is already up is played at once; one that is down is raised and becomes the tile to
// drag.
void SparrowCardLayer::selectForDiscard(HandCardSprite* card, bool tingStage) {
    if (card->getIsActive()) {
        if (tingStage) {
            if (auto* center = NetworkProcessCenter::GetInstance()) center->ClearGameStatsText();
        }
        TouchOutCard(card);
        return;
    }
    card->setActice(true);
    PlaySoundById(kSelectSound, AudioEngineManager::kNoChair, false, 0);
    // A locked tile stops here: it gets no prompt and never becomes draggedCard_, so it can't be
    // dragged out.
    if (!card->getTouchEnable()) return;
    if (!tingStage) AddSameDisCardFlag(card->getCardNumber());
    CalculateTingCard(card->getCardNumber());
    draggedCard_ = card;
}

// The first tap raises a choice and the second confirms it. The flag and stage are closed before
// the kong is sent, so further taps can't send it again.
void SparrowCardLayer::selectKongChoice(HandCardSprite* card) {
    if (!card->getIsActive()) {
        card->setActice(true);
        // The state is read back so that the sound plays only if the tile really rose.
        if (card->getIsActive()) PlaySoundById(kSelectSound, AudioEngineManager::kNoChair, false, 0);
        return;
    }
    auto* center = NetworkProcessCenter::GetInstance();
    if (!center) return;
    center->setIsOutCard(false);
    gameStage_ = STAGE_WAIT;
    getLocalControl()->CloseMutiGangCardStatue();
    center->ClearGameStatsText();
    center->sendOperate(card->getCardNumber(), rules::ACT_GANG);
}

void SparrowCardLayer::toggleRaised(HandCardSprite* card) {
    if (card->getIsActive()) {
        card->setActice(false);
        return;
    }
    card->setActice(true);
    if (card->getIsActive()) PlaySoundById(kSelectSound, AudioEngineManager::kNoChair, false, 0);
}

void SparrowCardLayer::onTouchMoved(engine::Touch* touch, engine::Event*) {
    auto* center = NetworkProcessCenter::GetInstance();
    // Requires the plain discard stage, so a ready declaration can be made by tapping but not by
    // dragging.
    if (gameStage_ != STAGE_DISCARD || !draggedCard_ || !center || !center->getIsOutCard()) return;
    engine::Vec2 finger = touch->getLocation();
    if (finger.y < kDragFollowLine) {
        draggedCard_->setActice(true);
        return;
    }
    // The tile is drawn up and to the left of the finger: a finger at (300, 150) puts it at (270,
    // 200).
    draggedCard_->setPosition(finger.x + kDragOffsetX, finger.y + kDragOffsetY);
}

void SparrowCardLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    auto* center = NetworkProcessCenter::GetInstance();
    if (gameStage_ != STAGE_DISCARD || !draggedCard_ || !center || !center->getIsOutCard()) return;
    // The finger's height counts, not the tile's, and it must be above the line: 201 discards, 200
    // does not.
    if (touch->getLocation().y > kDiscardLine) {
        TouchOutCard(draggedCard_);
        return;
    }
    // The tile stays raised while the pointer is dropped, so the next tap finds it active and
    // plays it.
    draggedCard_->setActice(true);
    draggedCard_ = nullptr;
}
