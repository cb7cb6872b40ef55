// The round flow of the table scene: pao stage, start, dice, deal, draws, discards, offers,
// claims and kongs, ting with its automatic play, and the end of the round.
#include <algorithm>

#include "app/AudioEngineManager.h"
#include "app/GlobalUserData.h"
#include "engine/core/Log.h"
#include "engine/actions/Actions.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "gametable/CardSprite.h"
#include "gametable/GameTableRequests.h"
#include "gametable/GameTypeSelectLayer.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/OperateNofifyControl.h"
#include "gametable/SparrowCardLayer.h"
#include "gametable/TableSession.h"
#include "gametable/TableSounds.h"
#include "gametable/TimerBackLayer.h"
#include "gametable/UserFaceInfo.h"
#include "net/protocol/messages/GameOperateNotify.h"
#include "net/protocol/messages/TableMessages.h"
#include "rules/TileCodes.h"

namespace {

// Shared tag for the scene's delayed round steps: the dice-and-deal sequence of GameStartEvent and
// the result delay of GameEndEvent. clearRound stops both through it, so a step left over from one
// round does not fire into the next.
constexpr int kRoundFlowTag = 0x524E44;
constexpr int kButtonsZOrder = 10;
constexpr int kDiceZOrder = 11;
constexpr int kPaoLayerZOrder = 100;
constexpr int kDealtCards = 14;
// The discard shown in the middle of the table, by the discarder's view seat.
constexpr int kShownDiscardZOrder = 12;

// The value counts from zero: 0 plays BRN_DiceA1 and 5 plays BRN_DiceA6. Anything above 5 falls
// back to BRN_DiceA1.
std::string diceMovement(uint16_t value) {
    return value <= 5 ? "BRN_DiceA" + std::to_string(value + 1) : "BRN_DiceA1";
}

}  // namespace

// --- deferral during the deal -----------------------------------------------------------------

bool NetworkProcessCenter::deferWhileDealing(engine::Ref* message, std::function<void()> handler) {
    // Queues the message and its handler while the deal is still being shown. On true the caller
    // must return at once without releasing the message, because the queued handler runs the whole
    // method again and releases it then; on false the caller carries on itself.
    if (!dealPending_) return false;
    deferred_.push_back({message, std::move(handler)});
    return true;
}

// Replays the queued handlers in order of arrival. dealPending_ is false by then, so the
// deferWhileDealing call at the head of a handler lets it through instead of queueing it again;
// should a new deal begin, the loop stops and the rest stay queued.
void NetworkProcessCenter::runDeferred() {
    while (!deferred_.empty() && !dealPending_) {
        Deferred next = std::move(deferred_.front());
        deferred_.erase(deferred_.begin());
        next.run();  // the handler releases the message
    }
}

// --- pao stage --------------------------------------------------------------------------------

void NetworkProcessCenter::OnGameBuyChip(GameChip* chip) {
    roundInProgress_ = true;
    RemoveWeChatBtn();
    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (UserFaceInfo* panel = getUserFace(chair)) panel->showUserReady(false);
    }
    captureUserList();
    bankerUser_ = chip->wBankerUser;
    // As a table entered during the pao stage shows it: the banker marked, the wall full.
    showBankerMark(bankerUser_);
    cardLayer_->setBankerUser(bankerUser_);
    // Any game type but 0 starts with one tile fewer in the wall count. GameStartEvent and
    // GameSceneOfStatusChip apply the same rule, so the three must change together.
    cardLast_ = getGameType() == 0 ? kWallTiles : kWallTiles - 1;
    timerLayer_->SetLastCardsNum(cardLast_);
    // Everyone is seated: the free table's "waiting for other players" is over.
    ClearGameStatsText();
    if (!paoLayer_) {
        paoLayer_ = GameTypeSelectLayer::create();
        addChild(paoLayer_, kPaoLayerZOrder);
    }
    paoLayer_->showXiaPaoViewState(true);
    cardLayer_->setGameStage(STAGE_CHOOSE_PAO);
    chip->release();
}

void NetworkProcessCenter::SendChip(uint8_t firstPao, uint8_t secondPao) {
    if (paoLayer_) paoLayer_->showXiaPaoViewState(false);
    ShowGameStatsText(3);
    cardLayer_->setGameStage(STAGE_IDLE);
    tableRequests().SendChip(firstPao, secondPao);
}

void NetworkProcessCenter::OnGameBuyChipResult(GameChipResult* result) {
    uint16_t chair = result->wChairID;
    if (UserFaceInfo* panel = getUserFace(chair)) {
        panel->showPaoType(true, result->cbFirstPao[chair], result->cbSecondPao[chair], getGameType(),
                           tableSession().getGameCity());
    }
    result->release();
}

// --- start, dice, deal ------------------------------------------------------------------------

void NetworkProcessCenter::clearRound() {
    // Brings the table back to an empty state before a round starts, is restored or is continued.
    // Tiles must be counted after this call, since it resets seenTiles_. The pending start and end
    // records are left alone and released where they are replaced or used up.
    stopAllActionsByTag(kRoundFlowTag);
    TrusteeshipOutCardFinish();
    cardLayer_->ClearRoundStatus();
    CloseNotifyControl();
    removeShownDiscard();
    seenTiles_.reset();
    kongChoices_.fill(0);
    actionMaskBackUp_ = 0;
    operateCardBackup_ = 0;
    isOutCard_ = false;
    isNeedAutoOutCard_ = false;
    CloseHuCardPrompt();
    ClearGameStatsText();
    cancelTingButton_->setVisible(false);
    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (UserFaceInfo* panel = getUserFace(chair)) {
            panel->showUserReady(false);
            panel->ShowTingCardSprite(false);
        }
    }
    removeChildByName(kRoundResultName);
}

void NetworkProcessCenter::GameStartEvent(GameStartInfo* start) {
    clearRound();
    if (pendingStart_) pendingStart_->release();
    pendingStart_ = start;  // kept until the deal has been shown
    roundInProgress_ = true;
    cardLast_ = getGameType() == 0 ? kWallTiles : kWallTiles - 1;
    magicCard_ = start->cbMagicCard;
    cardLayer_->setMagicCard(magicCard_);
    // Counts the local hand as seen at once, before it is shown; dealCards therefore adds the
    // extra tile only when it was not among these fourteen.
    seenTiles_.CutCards(start->cbCardData, kDealtCards);

    PlaySoundById(tablesound::kGameStart, AudioEngineManager::kNoChair, false, 0);
    ShowAnimation(kNoChair, "GameStart");
    timerLayer_->SetLastCardsNum(cardLast_);
    timerLayer_->showTimeClockWithChair(start->wCurrentUser);
    if (paoLayer_) paoLayer_->hideAllSelectNode();

    markMatchRunning();
    bankerUser_ = start->wBankerUser;
    showBankerMark(bankerUser_);
    cardLayer_->setBankerUser(bankerUser_);
    captureUserList();
    refreshUserScore();

    // From here until onSendCardFinish, draws, discards, offers, claims, ting notices and the
    // round end go into the deferred queue, so they cannot touch hands that are not on the table
    // yet.
    dealPending_ = true;
    // The delays add up: the dice show after kDiceDelay and the deal begins kDealDelay after that.
    // The lambdas read pendingStart_ when they fire rather than capturing the record, so a
    // replaced record is not used after its release.
    auto* flow = engine::Sequence::create(
        engine::DelayTime::create(kDiceDelay), engine::CallFunc::create([this] {
            if (pendingStart_) showDice(pendingStart_->wSiceCount1, pendingStart_->wSiceCount2);
        }),
        engine::DelayTime::create(kDealDelay), engine::CallFunc::create([this] { dealCards(); }), nullptr);
    flow->setTag(kRoundFlowTag);
    runAction(flow);
}

void NetworkProcessCenter::showDice(uint16_t first, uint16_t second) {
    PlaySoundById(tablesound::kDice, AudioEngineManager::kNoChair, false, 0);
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const std::pair<const char*, engine::Vec2> dice[2] = {
        {"sice1Armature", engine::Vec2(visible.width / 2 - 50, visible.height / 2 + 20)},
        {"sice2Armature", engine::Vec2(visible.width / 2 + 50, visible.height / 2 - 20)}};
    const uint16_t values[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
        removeChildByName(dice[i].first);
        auto* die = engine::armature::Armature::create("WeChat_Lroding");
        die->setName(dice[i].first);
        die->setPosition(dice[i].second);
        addChild(die, kDiceZOrder);
        die->getAnimation()->play(diceMovement(values[i]));
        auto* away = engine::Sequence::create(engine::DelayTime::create(kDiceShown), engine::RemoveSelf::create(), nullptr);
        away->setTag(kRoundFlowTag);
        die->runAction(away);
    }
}

// Hands the record to the card layer and, for the player to move, works out the first offer. The
// record stays pending: onSendCardFinish makes the offer and releases it.
void NetworkProcessCenter::dealCards() {
    if (!pendingStart_) return;
    GameStartInfo& start = *pendingStart_;
    cardLayer_->GameStartByInfo(start);
    UpdateMagicCardInfo(magicCard_);
    cardLayer_->setGameStage(STAGE_WAIT);
    if (start.wCurrentUser != getLocalChair()) return;
    // The dealer's extra tile is one of the dealt fourteen when the hand holds them all.
    int dealt = static_cast<int>(std::count_if(std::begin(start.cbCardData), std::end(start.cbCardData),
                                               [](uint8_t card) { return card != 0; }));
    // With 13 nonzero codes in the hand, the extra tile has not been counted yet and is added
    // here; with 14, GameStartEvent counted it already and adding it again would count one tile
    // twice.
    if (start.cbSendCardData != 0 && dealt < kDealtCards) seenTiles_.CutCard(start.cbSendCardData);
    isOutCard_ = true;
    cardLayer_->GameStartAnalyseTingCard();
    uint8_t mask = static_cast<uint8_t>(start.wActionMask & 0xFF);
    addListenAction(mask);
    // Writes the mask back with the ting bit that addListenAction may have set, so
    // onSendCardFinish offers ting along with the server's actions.
    start.wActionMask = mask;
}

// Ends the deal. The record is taken out of pendingStart_ and dealPending_ is cleared first, the
// opening offer comes next, and the queued messages run last, so they meet a finished hand.
void NetworkProcessCenter::onSendCardFinish() {
    hidePlayerIpConflictTips();
    GameStartInfo* start = pendingStart_;
    pendingStart_ = nullptr;
    dealPending_ = false;
    if (start) {
        if (start->wCurrentUser == getLocalChair()) {
            cardLayer_->setGameStage(STAGE_DISCARD);
            isNeedAutoOutCard_ = true;
        }
        uint8_t mask = static_cast<uint8_t>(start->wActionMask & 0xFF);
        if (mask != 0) offerOwnNotice(mask, start->cbSendCardData);
        start->release();
    }
    runDeferred();
}

void NetworkProcessCenter::addListenAction(uint8_t& mask) const {
    // Only on the player's own turn, with ting allowed and a hand that can become ready.
    if (!isTingAllowed() || !cardLayer_->GetUserCanTing() || cardLayer_->GetUserIsListen()) return;
    // A hand about to discard holds 3n+2 tiles: 14 % 3 and 11 % 3 both give 2, while a waiting
    // hand of 13 or 10 gives 1 and leaves the mask as it was.
    if (cardLayer_->getLocalControl()->getHandCardCount() % 3 != 2) return;
    mask |= rules::ACT_LISTEN;
}

// --- draws and discards -----------------------------------------------------------------------

void NetworkProcessCenter::SendCardEvent(GameSendCard* send) {
    if (deferWhileDealing(send, [this, send] { SendCardEvent(send); })) return;
    moveShownDiscardToRiver();
    reduceCardLast(1);
    timerLayer_->showTimeClockWithChair(send->wCurrentUser);
    if (send->wCurrentUser != getLocalChair()) {
        cardLayer_->OnSendCard(send->wCurrentUser, 0);
        send->release();
        return;
    }
    uint8_t card = send->cbCardData;
    uint8_t mask = static_cast<uint8_t>(send->wActionMask & 0xFF);
    seenTiles_.CutCard(card);
    isOutCard_ = true;
    isNeedAutoOutCard_ = true;
    // The ting bit is added before the mask is tested, so a draw with no server action can still
    // bring up an offer.
    if (!cardLayer_->GetUserIsListen()) {
        cardLayer_->OnSendCard(send->wCurrentUser, card);
        addListenAction(mask);
        cardLayer_->setGameStage(STAGE_DISCARD);
        if (mask != 0) offerOwnNotice(mask, card);
        send->release();
        return;
    }
    // After a declared ting the hand plays itself.
    isNeedAutoOutCard_ = false;
    // With nothing to offer, the tile goes to AutoOutSendCard after the delay; OnSendCard is not
    // called on this path. The tile is captured by value because the message is released right
    // away.
    if (mask == 0) {
        scheduleAutoPlay(kAutoDiscardDelay, [this, card] { cardLayer_->AutoOutSendCard(card); });
        send->release();
        return;
    }
    cardLayer_->OnSendCard(send->wCurrentUser, card);
    bool win = (mask & rules::ACT_CHI_HU) != 0;
    if (win) isOutCard_ = false;
    cardLayer_->setGameStage(win ? STAGE_WIN_PENDING : STAGE_DISCARD);
    offerOwnNotice(mask, card);
    // Kong is tested first, so a mask with both kong and win waits kAutoKongDelay; a win alone
    // waits kAutoWinDelay.
    float delay = (mask & rules::ACT_GANG) ? kAutoKongDelay : win ? kAutoWinDelay : kAutoDiscardDelay;
    scheduleAutoPlay(delay, [this] { TrusteeshipOutCard(); });
    send->release();
}

void NetworkProcessCenter::OutCardEvent(GameOutCard* out) {
    if (deferWhileDealing(out, [this, out] { OutCardEvent(out); })) return;
    uint16_t chair = out->wOutCardUser;
    uint8_t card = out->cbOutCardData;
    // A discard still shown (nothing was drawn since) goes to its river before the next one shows.
    moveShownDiscardToRiver();
    showDiscardInMiddle(chair, card);
    // The local player's own tile was counted when it was dealt or drawn, so counting the discard
    // too would take it twice.
    if (chair != getLocalChair()) seenTiles_.CutCard(card);
    timerLayer_->stopPulse();
    cardLayer_->OnOutCard(chair, card);
    if (chair == getLocalChair()) {
        // Also a discard the server made for us: the turn is over.
        isOutCard_ = false;
        isNeedAutoOutCard_ = false;
        TrusteeshipOutCardFinish();
        CloseNotifyControl();
        if (cardLayer_->getGameStage() != STAGE_IDLE) cardLayer_->setGameStage(STAGE_WAIT);
    }
    playTileVoice(chair, card);
    out->release();
}

// Callers must have emptied shownDiscard_ first, as OutCardEvent does with
// moveShownDiscardToRiver; a second sprite would replace the pointer while the first stayed on the
// scene.
void NetworkProcessCenter::showDiscardInMiddle(uint16_t chair, uint8_t card) {
    if (chair > 3) return;
    shownDiscard_ = ActionSpriteCard::create(card, chair, cardLayer_->getResType(), magicCard_);
    shownDiscard_->SetViewPos(viewSeatOf(chair));
    addChild(shownDiscard_, kShownDiscardZOrder, "shownDiscard");
}

// Applies to game mode 1 alone. matchStarted_ set with matchOver_ clear is what makes
// onServerDropped try to reconnect instead of leaving the table.
void NetworkProcessCenter::markMatchRunning() {
    if (tableSession().GetGameMode() != 1) return;
    matchStarted_ = true;
    matchOver_ = false;
    // Dissolving and inviting are for the room before its first round.
    RemoveWeChatBtn();
}

void NetworkProcessCenter::playTileVoice(uint16_t chair, uint8_t card) {
    int voice = tablesound::tileVoice(card);
    if (voice >= 0) PlaySoundById(voice, chair, false, genderOf(chair));
}

// --- offers -----------------------------------------------------------------------------------

void NetworkProcessCenter::offerOwnNotice(uint8_t mask, uint8_t card) {
    GameOperateNotify* notice = GameOperateNotify::createWithNoAutoRelease();
    notice->wActionMask = mask;
    notice->wTargetUser = getLocalChair();
    notice->setOperateNotifyCard(card);
    notice->setGangActionCard(card);
    notice->setIsForMe(true);
    presentNotice(notice);
}

void NetworkProcessCenter::OperateNotifyEvent(GameOperateNotify* notify) {
    if (deferWhileDealing(notify, [this, notify] { OperateNotifyEvent(notify); })) return;
    presentNotice(notify);
}

void NetworkProcessCenter::presentNotice(GameOperateNotify* notify) {
    if (!notifyControl_) {
        notifyControl_ = OperateNofifyControl::create();
        addChild(notifyControl_, kButtonsZOrder);
    }
    // Worked on as a copy: the ting bit added below reaches the buttons through setHidden but is
    // not written back to the notice.
    uint8_t mask = notify->wActionMask;
    bool listening = cardLayer_->GetUserIsListen();
    // Kong choices come from the hand only on the player's own turn; on another player's discard
    // the only kong is the discard itself.
    bool ownTurn = cardLayer_->getLocalControl()->getHandCardCount() % 3 == 2;
    if (notify->getIsForMe() && (mask & rules::ACT_GANG) && ownTurn) {
        if (!cardLayer_->GetUserIsFinishTing()) addListenAction(mask);
        rules::tagGangCardResult kongs;
        cardLayer_->GetGangCardData(kongs);
        kongChoices_.fill(0);
        int choices = std::min<int>(kongs.cbCardCount, 4);
        for (int i = 0; i < choices; ++i) kongChoices_[static_cast<size_t>(i)] = kongs.cbCardData[i];
        // After ting the hand may not pick among kongs, so a list of two or more is cut down to
        // the tile the notice came with.
        if (listening && choices > 1) {
            uint8_t kept = notify->getGangActionCard();
            kongChoices_.fill(0);
            kongChoices_[0] = kept;
            choices = 1;
        }
        // A single kong found replaces the notice's tile; none found leaves that tile in place.
        // With two or more, the buttons are told that there is a choice.
        if (choices < 2) {
            auto first = std::find_if(kongChoices_.begin(), kongChoices_.end(), [](uint8_t c) { return c != 0; });
            if (first != kongChoices_.end()) notify->setGangActionCard(*first);
        } else {
            notify->setIsMultiGang(true);
        }
    }
    notifyControl_->setOperateCard(notify->getOperateNotifyCard());
    notifyControl_->setGangActionCard(notify->getGangActionCard());
    notifyControl_->setIsSelfProvide(notify->getIsForMe());
    notifyControl_->setIsMutableGang(notify->getIsMultiGang());
    notifyControl_->setHidden(false, mask);
    endClaimEffects();

    bool win = (mask & rules::ACT_CHI_HU) != 0;
    // Who may pass: a hand without ting can. A listening hand wins by itself on another's discard,
    // with no cancel button; on its own draw it can pass unless the mask holds a win; on another's
    // discard without a win it can pass.
    if (!listening) {
        notifyControl_->SetCancelButton(true);
    } else if (!notify->getIsForMe() && win) {
        notifyControl_->SetCancelButton(false);
        float delay = (mask & rules::ACT_GANG) ? kAutoKongDelay : kAutoWinDelay;
        scheduleAutoPlay(delay, [this] {
            if (notifyControl_ && notifyControl_->isOffered(rules::ACT_CHI_HU)) notifyControl_->huOperateCallback();
        });
    } else if (notify->getIsForMe()) {
        notifyControl_->SetCancelButton(!win);
    } else {
        notifyControl_->SetCancelButton(true);
    }
    notify->release();
}

void NetworkProcessCenter::afterOwnOfferPassed() {
    // A hand locked by ting that passed on its own draw (a kong, or even the win) still has to
    // discard the tile it drew.
    bool ownTurn = cardLayer_->getLocalControl()->getHandCardCount() % 3 == 2;
    if (!ownTurn || !cardLayer_->GetUserIsFinishTing()) return;
    // A draw that offered a win had cleared isOutCard_ and set STAGE_WIN_PENDING in SendCardEvent;
    // both go back to the discard state here before the automatic step is scheduled.
    isOutCard_ = true;
    cardLayer_->setGameStage(STAGE_DISCARD);
    scheduleAutoPlay(kAutoDiscardDelay, [this] { TrusteeshipOutCard(); });
}

// --- claims and kongs -------------------------------------------------------------------------

void NetworkProcessCenter::OperateNotifyResultEvent(GameOperateNotifyResult* result) {
    if (deferWhileDealing(result, [this, result] { OperateNotifyResultEvent(result); })) return;
    if (shownDiscard_ && shownDiscard_->getCardNumber() == result->cbOperateCard) removeShownDiscard();
    bool peng = result->wOperateCode == rules::ACT_PENG;
    bool kong = result->wOperateCode == rules::ACT_GANG;
    if (peng) {
        timerLayer_->showTimeClockWithChair(result->wOperateUser);
    } else {
        timerLayer_->stopTimer();
    }
    bool local = result->wOperateUser == getLocalChair();
    if (local) {
        TrusteeshipOutCardFinish();
        CloseNotifyControl();
    }
    cardLayer_->OperateResult(*result);
    // Runs after OperateResult because addListenAction counts the hand: 13 tiles less the 2 laid
    // down make 11, and 11 % 3 is 2, so a peng can be followed by ting.
    if (local && peng) {
        uint8_t mask = 0;
        addListenAction(mask);
        if (mask != 0) offerOwnNotice(mask, result->cbOperateCard);
    }
    // Another player's peng reveals two new tiles, the third being the discard already counted.
    // The local player's own two were counted when they came into the hand.
    if (peng && !local) seenTiles_.CutPengCards(result->cbOperateCard, 2);
    if (kong) seenTiles_.CutPengCards(result->cbOperateCard, 4);
    if (peng || kong) {
        PlaySoundById(peng ? tablesound::kPeng : tablesound::kGang, result->wOperateUser, false,
                      genderOf(result->wOperateUser));
    }
    result->release();
}

// --- ting -------------------------------------------------------------------------------------

void NetworkProcessCenter::OperateNotifyListenEvent(uint16_t chair) {
    if (deferWhileDealing(nullptr, [this, chair] { OperateNotifyListenEvent(chair); })) return;
    if (UserFaceInfo* panel = getUserFace(chair)) panel->ShowTingCardSprite(true);
    cardLayer_->SetListenUser(chair, true);
    ShowAnimation(viewSeatOf(chair), "ting");
    PlaySoundById(tablesound::kTing, chair, false, genderOf(chair));
    if (chair != getLocalChair()) return;
    // The local player still owes the discard that completes the ting. Until then it can be
    // undone: the button shows here and goes again in onTingDiscardMade or CancelBaotingStatue.
    isOutCard_ = true;
    cardLayer_->SetBaoTingStatue();
    cancelTingButton_->setVisible(true);
}

void NetworkProcessCenter::onTingDiscardMade() {
    cancelTingButton_->setVisible(false);
    cardLayer_->UserFinishBaoTingStatue();
}

// Undoes a ting declared but not yet completed. The card layer is reset before the saved offer
// returns, since presentNotice asks it whether the hand is listening and would treat a hand still
// marked so as locked.
void NetworkProcessCenter::CancelBaotingStatue() {
    TrusteeshipOutCardFinish();
    cardLayer_->CanncelBaotingStatue();
    if (UserFaceInfo* panel = getUserFace(getLocalChair())) panel->ShowTingCardSprite(false);
    if (actionMaskBackUp_ != 0) offerOwnNotice(actionMaskBackUp_, operateCardBackup_);
    ClearGameStatsText();
    cancelTingButton_->setVisible(false);
    tableRequests().SencCancelTing();
}

// --- automatic play ---------------------------------------------------------------------------

void NetworkProcessCenter::scheduleAutoPlay(float delay, std::function<void()> step) {
    // Runs on actionNode_ rather than on the scene, so stopping the scene's actions does not stop
    // these steps; they have to be stopped on that node.
    actionNode_->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                    engine::CallFunc::create(std::move(step)), nullptr));
}

void NetworkProcessCenter::TrusteeshipOutCard() {
    // The stage is read when the step fires, not when it was scheduled: a turn that has ended in
    // between is left alone.
    int stage = cardLayer_->getGameStage();
    if (stage != STAGE_DISCARD && stage != STAGE_WIN_PENDING) return;
    if (cardLayer_->GetUserIsListen() && notifyControl_ && notifyControl_->isOffered(rules::ACT_CHI_HU)) {
        notifyControl_->huOperateCallback();
        return;
    }
    cardLayer_->AutoOutCard();
}

// --- round end --------------------------------------------------------------------------------

void NetworkProcessCenter::GameEndEvent(GameEndInfo* end) {
    if (deferWhileDealing(end, [this, end] { GameEndEvent(end); })) return;
    roundInProgress_ = false;
    hidePlayerIpConflictTips();
    // The rivers are rebuilt from the end record, the last discard among them.
    removeShownDiscard();
    TrusteeshipOutCardFinish();
    timerLayer_->stopTimer();
    CloseNotifyControl();
    CloseHuCardPrompt();
    ClearGameStatsText();
    cancelTingButton_->setVisible(false);
    cardLayer_->OnGameEndShowCards(*end);
    cardLayer_->setGameStage(STAGE_IDLE);
    isOutCard_ = false;
    if (paoLayer_) paoLayer_->hideAllSelectNode();

    bool anyWinner = false;
    // A nonzero entry in dwHuKind marks a winner. The loop does not stop at the first, so two
    // seats winning together both get the effect and the voice.
    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (end->dwHuKind[chair] == 0) continue;
        anyWinner = true;
        ShowAnimation(viewSeatOf(chair), "hu");
        PlaySoundById(tablesound::kHu, chair, false, genderOf(chair));
    }
    if (end->wProvideUser != kNoChair && end->wProvideUser <= 3) {
        ShowAnimation(viewSeatOf(end->wProvideUser), "dianpao");
        if (end->wProvideUser == getLocalChair()) {
            PlaySoundById(tablesound::kDianPao, AudioEngineManager::kNoChair, false, 0);
        }
    }
    if (!anyWinner) {
        ShowAnimation(kNoChair, "huangzhuang");
        PlaySoundById(tablesound::kDrawnRound, AudioEngineManager::kNoChair, false, 0);
    }
    // The match ends on the server's flag or on the count: with wPlayCount 8, a wPlayedCount of 8
    // is enough. matchOver_ then makes a dropped connection lead out of the table instead of to a
    // reconnect.
    if (tableSession().GetGameMode() == 1 && tableInfo_ &&
        (tableInfo_->cbMatchOver != 0 || tableInfo_->wPlayedCount >= tableInfo_->TableRule.wPlayCount)) {
        matchOver_ = true;
    }
    logRoundEnd(*end);
    removeChildByName(kRoundResultName);
    // A record whose result delay was stopped, for example by clearRound, is still held here and
    // is released before it is replaced.
    if (pendingEnd_) pendingEnd_->release();
    pendingEnd_ = end;  // kept until the round result shows
    auto* show = engine::Sequence::create(engine::DelayTime::create(kRoundResultDelay),
                                          engine::CallFunc::create([this] { ShowGameEnd(); }), nullptr);
    show->setTag(kRoundFlowTag);
    runAction(show);
}

void NetworkProcessCenter::logRoundEnd(const GameEndInfo& end) const {
    // One line per round for people and tests reading the log: the round's and the match's scores.
    int32_t totals[4] = {};
    unsigned played = 0, rounds = 0;
    if (tableInfo_) {
        for (int chair = 0; chair < 4; ++chair) totals[chair] = tableInfo_->UserTotal[chair].lTotalScore;
        played = tableInfo_->wPlayedCount;
        rounds = tableInfo_->TableRule.wPlayCount;
    }
    ENGINE_LOG_INFO("table: round %u/%u ended, winner %d, scores %d %d %d %d, totals %d %d %d %d", played, rounds,
                    end.wHuUser == kNoChair ? -1 : static_cast<int>(end.wHuUser), end.lGameScore[0], end.lGameScore[1],
                    end.lGameScore[2], end.lGameScore[3], totals[0], totals[1], totals[2], totals[3]);
}

void NetworkProcessCenter::ShowGameEnd() {
    // The record is taken out first, so a second call finds nothing to show. It is released after
    // showRoundResult has read it.
    GameEndInfo* end = pendingEnd_;
    pendingEnd_ = nullptr;
    if (!end) return;
    removeChildByName(kRoundResultName);
    engine::Node* result = showRoundResult(*end);
    if (result) {
        result->setName(kRoundResultName);
        addChild(result, kRoundResultZOrder);
    }
    refreshUserScore();
    end->release();
}

void NetworkProcessCenter::continueGame() {
    clearRound();
    removeChildByName(kRoundResultName);
    if (tableSession().GetGameMode() == 1) tableRequests().SendWeChatSingleRoundReady();
}
