// The replay's steps, forward and back. A step's first forward play memorises the table as it
// was (wall count, turn clock, enlarged discard, the acting hand's last tile); playing it back
// undoes its tiles and puts that back, so that the table after a step back is the table of that
// step going forward.
#include "app/AudioEngineManager.h"
#include "gametable/CardSprite.h"
#include "gametable/TableSounds.h"
#include "replay/RepProcessCenter.h"
#include "replay/RepUserFaceInfo.h"
#include "replay/SparrowCardRepLayer.h"

namespace {

// The range test holds only while the enum keeps the peng and gang kinds consecutive, from
// DATE_PENG to DATE_AN_GANG.
bool isClaim(_enDateKind kind) { return kind >= DATE_PENG && kind <= DATE_AN_GANG; }

}  // namespace

void RepProcessCenter::playVoice(int voice, int chair) {
    PlaySoundById(voice, static_cast<uint16_t>(chair), false, kVoiceGender);
}

void RepProcessCenter::playDiscardVoice(int chair, uint8_t card) {
    const int voice = tablesound::tileVoice(card);
    if (voice >= 0) playVoice(voice, chair);
}

// Must run before the step touches the table, since it reads the live wall count, clock, discard
// and hand.
void RepProcessCenter::rememberTable(Replay_Order& step) {
    step.savedWallCount = cardLast_;
    step.savedTurn = turnChair_;
    step.savedDiscardOwner = getCurrentDiscardOwner();
    step.savedDiscardCard = currentDiscard_ != nullptr ? currentDiscard_->getCardNumber() : 0;
    const SparrowCardRepControl* acting = cardLayer_->GetOrderControl(step.chair);
    step.savedCard = acting != nullptr ? acting->lastHandCard() : 0;
    step.savedLastApart = acting != nullptr && acting->getIsLastCardApart();
    // Stays -1 when no discard is involved. With chair 2's discard enlarged, a draw records 2, as
    // does a peng of that same tile or a win whose cards[1] is 2; a gang of another tile keeps -1.
    step.savedChair = -1;
    if (step.kind == DATE_SEND_CARD) {
        step.savedChair = step.savedDiscardOwner;
    } else if ((isClaim(step.kind) || step.kind == DATE_HU) && currentDiscard_ != nullptr && !step.cards.empty()) {
        // The provider of a claim: the discard's owner, when it is the claimed tile.
        const bool claimed = step.kind == DATE_HU ? step.cards.size() >= 2 && step.savedDiscardOwner == step.cards[1]
                                                  : currentDiscard_->getCardNumber() == step.cards[0];
        if (claimed) step.savedChair = step.savedDiscardOwner;
    }
    // ProcessRepOrder skips this call once the flag is set, so a step played again after a step
    // back keeps its first memo.
    step.saved = true;
}

// Restores what the kinds of step have in common. A negative turn means the clock was stopped, a
// negative owner that no discard was enlarged.
void RepProcessCenter::restoreTable(const Replay_Order& step) {
    setCardLast(step.savedWallCount);
    if (step.savedTurn >= 0) {
        pointClock(step.savedTurn);
    } else {
        stopClock();
    }
    if (step.savedDiscardOwner >= 0) {
        showCurrentDiscard(step.savedDiscardOwner, step.savedDiscardCard);
    } else {
        removeCurrentDiscard();
    }
}

void RepProcessCenter::ProcessRepOrder(Replay_Order& step) {
    if (!step.saved) rememberTable(step);
    const int chair = step.chair;
    const int side = cardLayer_->sideOfChair(chair);
    const bool hasTile = !step.cards.empty();
    const uint8_t tile = hasTile ? step.cards[0] : 0;
    switch (step.kind) {
        case DATE_SEND_CARD:
            CutLastCardsNum(1);
            // A discard nobody claimed has stayed enlarged until now; this draw sends it to its
            // owner's river.
            moveCurrentDiscardToRiver();
            pointClock(chair);
            cardLayer_->OnSendCard(step);
            break;
        case DATE_OUT_CARD:
            if (currentDiscard_ == nullptr && hasTile) showCurrentDiscard(chair, tile);
            stopClock();
            cardLayer_->OnOutCard(step);
            if (hasTile) playDiscardVoice(chair, tile);
            break;
        case DATE_PENG:
        case DATE_GANG:
        case DATE_ADD_GANG:
        case DATE_AN_GANG: {
            if (!hasTile) break;
            // The provider stays -1 when the tile is not the enlarged discard, as with a gang made
            // from the hand. The owner is read before the removal, because afterwards there is no
            // discard to ask.
            int provider = -1;
            if (currentDiscard_ != nullptr && currentDiscard_->getCardNumber() == tile) {
                provider = getCurrentDiscardOwner();
                removeCurrentDiscard();
            }
            // After a peng the claimer discards without drawing, so the clock turns to that chair.
            // After a gang it stops until the next draw step points it again.
            if (step.kind == DATE_PENG) {
                pointClock(chair);
            } else {
                stopClock();
            }
            ShowAnimation(side, step.kind == DATE_PENG ? "pen" : "gang");
            cardLayer_->OperateResult(step, provider);
            playVoice(step.kind == DATE_PENG ? kVoicePeng : kVoiceKong, chair);
            break;
        }
        case DATE_HU: {
            if (step.cards.size() < 2) break;
            const int provider = step.cards[1];
            if (getCurrentDiscardOwner() == provider) removeCurrentDiscard();
            ShowAnimation(side, "hu");
            const std::vector<int> further = SparrowCardRepLayer::furtherWinners(step);
            for (int winner : further) ShowAnimation(cardLayer_->sideOfChair(winner), "hu");
            // Several winners on one discard: no "dianpao".
            if (provider != chair && step.cards.size() == 2) ShowAnimation(cardLayer_->sideOfChair(provider), "dianpao");
            // One voice covers the whole win; further winners get only their animation here. For
            // chair 1, cards[1] of 1 means a self-drawn win and voice 4, cards[1] of 3 a win on
            // chair 3's discard and voice 2.
            playVoice(provider == chair ? kVoiceSelfDrawn : kVoiceWinOnDiscard, chair);
            cardLayer_->OperateHu(step);
            break;
        }
        case DATE_LISTEN:
            ShowAnimation(side, "ting");
            playVoice(kVoiceReady, chair);
            if (RepUserFaceInfo* panel = getUserFace(chair)) panel->showReadyMark(true);
            break;
    }
}

void RepProcessCenter::undoStep(const Replay_Order& step) {
    // A step never played forward has no memo and changed nothing, so it is left alone.
    if (!step.saved) return;
    switch (step.kind) {
        case DATE_SEND_CARD:
            cardLayer_->ReverseOnSendCard(step);
            // The discard the draw moved into its owner's river comes back out.
            if (step.savedDiscardOwner >= 0) cardLayer_->ReverseOnCardToRiver(step.savedDiscardOwner, step.savedDiscardCard);
            break;
        case DATE_OUT_CARD:
            cardLayer_->ReverseOnOutCard(step);
            break;
        case DATE_PENG:
        case DATE_GANG:
        case DATE_ADD_GANG:
        case DATE_AN_GANG:
            cardLayer_->ReverseOperateResult(step);
            break;
        case DATE_HU:
            cardLayer_->ReverseOperateHu(step);
            break;
        case DATE_LISTEN:
            if (RepUserFaceInfo* panel = getUserFace(step.chair)) panel->showReadyMark(false);
            break;
    }
    // Comes after the tiles are undone. For a draw, the tile just taken out of the river becomes
    // the enlarged discard again.
    restoreTable(step);
}

void RepProcessCenter::resetToStart() {
    ClearRoundStatus();
    // The wild tile shows face up again, as it does when the replay starts.
    ClearMagicCardInfo();
    UpdateMagicCardInfo(settings_.magicCard);
    cardLayer_->setBankerUser(banker_);
    CreateHandCard();
    InitReady();
    curStep_ = kNotStarted;
}

// With curStep_ at 0, steps_[0] is undone and curStep_ becomes -1; the next call deals the start
// again and sets -2. A finished replay first takes back its end and returns before the decrement
// below.
void RepProcessCenter::BackProcessRepOrder() {
    if (curStep_ < 0) {
        resetToStart();
        return;
    }
    if (repEnded_) {
        ReverseGameEndEvent();
        return;
    }
    // An index equal to the step count has no step to undo and is only decremented: with 40 steps,
    // 40 becomes 39.
    if (curStep_ < static_cast<int>(steps_.size())) undoStep(steps_[static_cast<size_t>(curStep_)]);
    --curStep_;
}
