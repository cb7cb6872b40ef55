/*
 * Routes replay steps, forward and backward, to the four side controls that hold the tiles. A step
 * names a chair; sideOfChair() turns it into a side, getSideControl() turns the side into a
 * control, and a chair without a side ends as a null pointer that the callers skip. init() has to
 * finish before the loops over controls_ run, and setSeating() has to come before steps are
 * routed, since the mapping is computed from the seating at each call.
 */
#include "replay/SparrowCardRepLayer.h"

#include <algorithm>
#include <string>

#include "replay/ReplayTextParser.h"

namespace {

// Drawing order of each side's tiles: the bottom over everything, then right, top, left.
constexpr std::pair<int, int> kSideOrders[] = {{USER_BOTTOM, 4}, {USER_LEFT, 1}, {USER_RIGHT, 3}, {USER_TOP, 2}};

}  // namespace

SparrowCardRepLayer* SparrowCardRepLayer::create() {
    return engine::autoreleasedIfInitialised(new SparrowCardRepLayer());
}

bool SparrowCardRepLayer::init() {
    if (!Layer::init()) return false;
    setName("SparrowCardRepLayer");
    // The side value doubles as the index into controls_, so it must stay within 0 to 3. The layer
    // keeps plain pointers, so the controls have to remain its children while it is in use.
    for (const auto& [side, order] : kSideOrders) {
        SparrowCardRepControl* control = SparrowCardRepControl::create(side);
        control->setCardLayer(this);
        addChild(control, order);
        controls_[static_cast<size_t>(side)] = control;
    }
    return true;
}

void SparrowCardRepLayer::setSeating(int viewChair, int playerCount) {
    viewChair_ = viewChair;
    playerCount_ = playerCount;
}

// The added 1 puts the viewing chair on side 1, and the second modulo is needed because % keeps a
// negative sign in C++. With viewChair_ 2 and four players, chair 2 gives 1, chair 3 gives 2,
// chair 0 gives (-1 % 4 + 4) % 4 = 3 and chair 1 gives 0. Three players use sides 0 to 2; two
// players still use the ring of four.
int SparrowCardRepLayer::sideOfChair(int chair) const {
    if (chair < 0 || chair >= replaytext::kChairCount || chair >= playerCount_) return -1;
    const int seats = playerCount_ == 3 ? 3 : 4;
    return ((chair - viewChair_ + 1) % seats + seats) % seats;
}

SparrowCardRepControl* SparrowCardRepLayer::getSideControl(int side) const {
    return side >= 0 && side < 4 ? controls_[static_cast<size_t>(side)] : nullptr;
}

SparrowCardRepControl* SparrowCardRepLayer::GetOrderControl(int chair) const { return getSideControl(sideOfChair(chair)); }

void SparrowCardRepLayer::SetGameCards(int chair, const std::vector<uint8_t>& tiles) {
    if (SparrowCardRepControl* control = GetOrderControl(chair)) control->SetGameStartCards(tiles);
}

void SparrowCardRepLayer::ShowGameStartCards() {
    for (SparrowCardRepControl* control : controls_) control->ShowGameStartCards();
}

void SparrowCardRepLayer::setBankerUser(int chair) {
    // Cleared on the four sides first, so a change of banker leaves no old mark; a chair without a
    // side leaves no banker.
    for (SparrowCardRepControl* control : controls_) control->setIsBanker(false);
    if (SparrowCardRepControl* banker = GetOrderControl(chair)) banker->setIsBanker(true);
}

void SparrowCardRepLayer::OnSendCard(const Replay_Order& step) {
    SparrowCardRepControl* control = GetOrderControl(step.chair);
    if (control != nullptr && !step.cards.empty()) control->SendCard(step.cards[0]);
}

// The state to restore comes from the step itself, so savedCard and savedLastApart must be filled
// in before the step is undone.
void SparrowCardRepLayer::ReverseOnSendCard(const Replay_Order& step) {
    SparrowCardRepControl* control = GetOrderControl(step.chair);
    if (control != nullptr && !step.cards.empty()) control->ReverseSendCard(step.cards[0], step.savedCard, step.savedLastApart);
}

void SparrowCardRepLayer::OnOutCard(const Replay_Order& step) {
    SparrowCardRepControl* control = GetOrderControl(step.chair);
    if (control != nullptr && !step.cards.empty()) control->displayCurrentOutCardWithCard(step.cards[0]);
}

void SparrowCardRepLayer::ReverseOnOutCard(const Replay_Order& step) {
    SparrowCardRepControl* control = GetOrderControl(step.chair);
    if (control != nullptr && !step.cards.empty()) {
        control->ReverseDisplayCurrentOutCardWithCard(step.cards[0], step.savedCard, step.savedLastApart);
    }
}

void SparrowCardRepLayer::OnCardToRiver(int chair, uint8_t card, bool animate, bool fast) {
    if (SparrowCardRepControl* control = GetOrderControl(chair)) control->displayCardToRiver(card, animate, fast);
}

void SparrowCardRepLayer::ReverseOnCardToRiver(int chair, uint8_t card) {
    if (SparrowCardRepControl* control = GetOrderControl(chair)) control->ReverseCardToRiver(card);
}

void SparrowCardRepLayer::OperateResult(const Replay_Order& step, int providerChair) {
    SparrowCardRepControl* control = GetOrderControl(step.chair);
    if (control != nullptr && !step.cards.empty()) control->DisplayOperateResult(step.kind, step.cards[0], sideOfChair(providerChair));
}

void SparrowCardRepLayer::ReverseOperateResult(const Replay_Order& step) {
    SparrowCardRepControl* control = GetOrderControl(step.chair);
    if (control != nullptr && !step.cards.empty()) {
        control->ReverseDisplayOperateResult(step.kind, step.cards[0], step.savedCard, step.savedLastApart);
    }
}

// A win step holds the tile in cards[0], the provider in cards[1] and further winners from
// cards[2] on. With chair 1 and cards {tile, 2, 0, 3, 0, 1} the result is {0, 3}: the repeated 0
// and the acting chair are dropped, so no hand gets the tile twice.
std::vector<int> SparrowCardRepLayer::furtherWinners(const Replay_Order& step) {
    std::vector<int> winners;
    if (step.cards.size() < 2) return winners;
    const int provider = step.cards[1];
    for (size_t i = 2; i < step.cards.size(); ++i) {
        const int winner = step.cards[i];
        if (winner != provider && winner != step.chair &&
            std::find(winners.begin(), winners.end(), winner) == winners.end()) {
            winners.push_back(winner);
        }
    }
    return winners;
}

void SparrowCardRepLayer::OperateHu(const Replay_Order& step) {
    if (step.cards.size() < 2) return;
    const uint8_t tile = step.cards[0];
    if (step.cards[1] != step.chair) {
        if (SparrowCardRepControl* control = GetOrderControl(step.chair)) control->DisplayHuCard(tile);
    }
    for (int winner : furtherWinners(step)) {
        if (SparrowCardRepControl* control = GetOrderControl(winner)) control->DisplayHuCard(tile);
    }
}

// Repeats the conditions of OperateHu() so that the hands which got the tile are the ones that
// lose it; a change to one method has to be made in the other.
void SparrowCardRepLayer::ReverseOperateHu(const Replay_Order& step) {
    if (step.cards.size() < 2) return;
    const uint8_t tile = step.cards[0];
    if (step.cards[1] != step.chair) {
        if (SparrowCardRepControl* control = GetOrderControl(step.chair)) control->ReverseDisplayHuCard(tile);
    }
    for (int winner : furtherWinners(step)) {
        if (SparrowCardRepControl* control = GetOrderControl(winner)) control->ReverseDisplayHuCard(tile);
    }
}

void SparrowCardRepLayer::ClearRoundStatus() {
    for (SparrowCardRepControl* control : controls_) control->clearCardControl();
}

void SparrowCardRepLayer::RefrashCardRes(int type) {
    // Stored as well as passed on, so getResType() agrees with the tiles; setResType() stores the
    // type without reaching the controls.
    resType_ = type;
    for (SparrowCardRepControl* control : controls_) control->RefrashCardsRes(type);
}
