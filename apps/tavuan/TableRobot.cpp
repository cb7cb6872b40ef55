/*
 * Plays the local seat by queueing taps and sending them to the pointer one at a time. Each step()
 * releases the tap in progress, waits out the pause, or presses the next queued tap; the table is
 * looked at for a new decision only when the queue is empty. A queued tap is a function that finds
 * its target when its turn comes, so a target that has moved is still hit and one that has gone is
 * skipped. decide() tries the result buttons first, then the offers, the kong choice and last the
 * discard.
 */
#include "apps/tavuan/TableRobot.h"

#include <string>
#include <vector>

#include "apps/tavuan/PointerInput.h"
#include "apps/tavuan/RobotDiscard.h"
#include "apps/tavuan/SceneQuery.h"
#include "gametable/CardSprite.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/OperateNofifyControl.h"
#include "gametable/SparrowCardLayer.h"
#include "rules/TileCodes.h"

namespace runner {
namespace {

// The buttons the robot presses, in the order it prefers them.
const std::pair<uint8_t, const char*> kOffers[] = {{rules::ACT_CHI_HU, "huMenuItem"},
                                                   {rules::ACT_GANG, "gangMenuItem"},
                                                   {rules::ACT_PENG, "pengMenuItem"},
                                                   {rules::ACT_LISTEN, "listenMenuItem"}};

// Null stands both for a button that is not there and for one still moving, so callers simply look
// again on a later step.
engine::Node* settledNode(const std::string& name) {
    engine::Node* node = frontmostVisibleNode(runningScene(), name);
    // A button still sliding into its row is not pressed yet.
    return node && node->getNumberOfRunningActions() == 0 ? node : nullptr;
}

bool centreOf(engine::Node* node, engine::Vec2& point) {
    if (!node) return false;
    engine::Rect rect = screenRect(*node);
    point = engine::Vec2(rect.getMidX(), rect.getMidY());
    return true;
}

// The local seat's hand and melds, with what the table knows of the rule, the wild tile and the
// tiles still unseen.
RobotHand localHand(NetworkProcessCenter* center, SparrowCardControl* seat) {
    RobotHand hand;
    hand.tiles = seat->handCardValues();
    for (const SparrowCardControl::Meld& meld : seat->getMelds()) {
        rules::tagWeaveItem weave;
        weave.wKindOfWeave = meld.kind;
        weave.cbCenterCard = meld.card;
        hand.melds.push_back(weave);
    }
    hand.tableRule = center->GetGameRule();
    hand.magicCard = center->getMagicCard();
    // Holds the plain pointer, so the hand must not outlive the center. Here it is used up within
    // the call that built it.
    hand.cardLeft = [center](uint8_t index) { return center->GetCardLeft(index); };
    return hand;
}

}  // namespace

void TableRobot::step(PointerInput& pointer, double frameSeconds) {
    // The release comes before anything else, so a press is followed by its own release on the
    // next step and never by a second press.
    if (pressed_) {
        pointer.release(pressedAt_);
        pressed_ = false;
        // Only the last queued tap is followed by the pause: released at 5.0 s, the next decision
        // comes at 5.3 s or later. Taps queued together, such as the two that discard a tile,
        // follow each other without it.
        readyAt_ = frameSeconds + (taps_.empty() ? kPauseSeconds : 0.0);
        return;
    }
    if (frameSeconds < readyAt_) return;
    // May queue nothing, in which case the loop below is skipped and the question is asked again
    // on the next step.
    if (taps_.empty()) decide();
    while (!taps_.empty()) {
        Locate locate = std::move(taps_.front());
        taps_.pop_front();
        engine::Vec2 design;
        // A tap whose target cannot be found is dropped, not retried, and the next one is tried in
        // the same step.
        if (!locate(design)) continue;
        pressedAt_ = PointerInput::designToFrame(design);
        pointer.press(pressedAt_);
        pressed_ = true;
        return;
    }
}

void TableRobot::tapNode(const std::string& name) {
    // The name is captured by copy, since decide() passes a plain character pointer and the
    // temporary string made from it is gone before the tap is located.
    taps_.push_back([name](engine::Vec2& point) { return centreOf(settledNode(name), point); });
}

void TableRobot::tapHandTile(uint8_t card, int times) {
    for (int i = 0; i < times; ++i) {
        // Captures the value and not the sprite, so no pointer to a tile is kept between taps;
        // each tap searches the hand as it is then.
        taps_.push_back([card](engine::Vec2& point) {
            NetworkProcessCenter* center = NetworkProcessCenter::GetInstance();
            if (!center) return false;
            const auto& hand = center->getCardLayer()->getLocalControl()->getHandCards();
            for (auto it = hand.rbegin(); it != hand.rend(); ++it) {
                if ((*it)->getCardNumber() == card) return centreOf(*it, point);
            }
            return false;
        });
    }
}

void TableRobot::decide() {
    // Checked before the center is fetched, so these buttons are handled without a table as well.
    for (const char* name : {"BtnContinue", "BtnTotalScore", "BtnBack", "BtnSure"}) {
        if (settledNode(name)) {
            tapNode(name);
            return;
        }
    }
    NetworkProcessCenter* center = NetworkProcessCenter::GetInstance();
    if (!center) return;
    if (OperateNofifyControl* offers = center->getNotifyControl(); offers && !offers->getIsHidden()) {
        for (const auto& offer : kOffers) {
            if (!offers->isOffered(offer.first) || !settledNode(offer.second)) continue;
            // A peng that does not pay is answered with the cancel button. While that is not
            // offered or not settled, nothing is queued and the choice is made again on the next
            // step.
            if (offer.first == rules::ACT_PENG && !pengPays(offers->getOperateCard())) {
                if (!offers->isOffered(0) || !settledNode("cancelMenuItem")) return;
                tapNode("cancelMenuItem");
                return;
            }
            tapNode(offer.second);
            return;
        }
    }
    SparrowCardLayer* layer = center->getCardLayer();
    if (layer->getGameStage() == STAGE_GANG_CHOICE && center->getIsOutCard()) {
        // Takes the first choice; 0 means there is none. The branch returns either way, so this
        // stage never falls through to a discard.
        uint8_t kong = center->getKongChoices()[0];
        if (kong != 0) tapHandTile(kong, 2);
        return;
    }
    discard();
}

// Does not test the center for null: decide() has done so before it gets here.
bool TableRobot::pengPays(uint8_t tile) {
    NetworkProcessCenter* center = NetworkProcessCenter::GetInstance();
    return robotTakesPeng(localHand(center, center->getCardLayer()->getLocalControl()), tile);
}

bool TableRobot::discard() {
    NetworkProcessCenter* center = NetworkProcessCenter::GetInstance();
    SparrowCardLayer* layer = center->getCardLayer();
    int stage = layer->getGameStage();
    if (!center->getIsOutCard() || (stage != STAGE_DISCARD && stage != STAGE_TING_DISCARD)) return false;
    SparrowCardControl* seat = layer->getLocalControl();
    // The same remainder test as in WaitDiscard: with 13 tiles in hand there is nothing to discard
    // yet.
    if (seat->getHandCardCount() % 3 != 2) return false;
    RobotHand hand = localHand(center, seat);
    std::vector<uint8_t> allowed;
    for (const HandCardSprite* tile : seat->getHandCards()) {
        // The chooser sees only tiles that take touches, because its answer is carried out by
        // tapping.
        if (tile->getTouchEnable()) allowed.push_back(tile->getCardNumber());
    }
    if (allowed.empty()) return false;
    uint8_t card = chooseRobotDiscard(hand, allowed);
    if (card == 0) return false;
    // One tap is enough when a tile of the chosen value is already raised; if another value is
    // raised, or none, two are queued.
    HandCardSprite* raised = nullptr;
    for (HandCardSprite* tile : seat->getHandCards()) {
        if (tile->getIsActive()) raised = tile;
    }
    // A tap raises the tile, the next one discards it.
    tapHandTile(card, raised && raised->getCardNumber() == card ? 1 : 2);
    return true;
}

}  // namespace runner
