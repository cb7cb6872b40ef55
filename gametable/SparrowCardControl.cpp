/*
 * Draws one seat's hand, melds and discards and keeps them in step with play. hand_, melds_ and
 * river_ hold the sprites, while userType_ chooses artwork, places and stacking; seats other than
 * the local one hold tiles of value 0 until the round end. A deal runs in timed batches ending in
 * SendCardFinish. Later draws, discards and melds change hand_ and then call layoutHand, which
 * settles order, positions and the gap before a tile set apart. The OffLine methods rebuild the
 * same lists from records, and LocalHandAnalysis is given this object to work out ready marks and
 * kong choices.
 */
#include "gametable/SparrowCardControl.h"

#include <algorithm>

#include "app/AudioEngineManager.h"
#include "app/GameNotifytionCenter.h"
#include "engine/actions/Actions.h"
#include "gametable/LocalHandAnalysis.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/SparrowCardLayer.h"
#include "gametable/TilePositions.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "rules/TileCodes.h"

namespace {

constexpr int kDealtHand = 13;
constexpr int kBankerHand = 14;
// Amounts handed to reduceCardLast during a deal. Three batches of 13 and a last one of 14 make
// 53, which is 13 * 3 + 14 for four seats. With three seats all four steps take 10, making 40,
// which is 13 * 2 + 14.
constexpr int kFourPlayerDealBatch = 13;
constexpr int kFourPlayerDealLast = 14;
constexpr int kThreePlayerDealBatch = 10;
constexpr int kMeldZBase = 40;
constexpr int kGangTopZ = 20;

// Direction along a seat's row in which its hidden dealt tiles start.
engine::Vec2 rowDirection(const tablepos::HandRow& row) {
    // For a row along one axis this sum is the step's length, so a step of (0, -30) gives (0, -1).
    // A zero step falls back to (1, 0) to avoid dividing by zero.
    float length = std::abs(row.step.x) + std::abs(row.step.y);
    if (length <= 0) return engine::Vec2(1, 0);
    return engine::Vec2(row.step.x / length, row.step.y / length);
}

void removeSprite(engine::Node* node) {
    if (node) node->removeFromParent();
}

}  // namespace

SparrowCardControl* SparrowCardControl::create(int userType) {
    auto* control = new SparrowCardControl();
    if (!control->initWithUserType(userType)) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

bool SparrowCardControl::initWithUserType(int userType) {
    if (!Layer::init()) return false;
    userType_ = userType;
    return true;
}

int SparrowCardControl::resType() const { return cardLayer_ ? cardLayer_->getResType() : 1; }
uint8_t SparrowCardControl::magicCard() const { return cardLayer_ ? cardLayer_->getMagicCard() : 0; }

// During play the tiles of other seats carry 0, so for them the list tells no more than the number
// of tiles.
std::vector<uint8_t> SparrowCardControl::handCardValues() const {
    std::vector<uint8_t> values;
    values.reserve(hand_.size());
    for (const HandCardSprite* card : hand_) values.push_back(card->getCardNumber());
    return values;
}

// atGameEnd_ must be right before this is called, because it chooses between face-up meld artwork
// with the real value and hand artwork. In the second case another seat's tile gets 0 for its
// value and its magic tile, whatever the caller passes. The new tile has no place until a layout
// gives it one.
HandCardSprite* SparrowCardControl::makeHandTile(uint8_t card) {
    HandCardSprite* tile = atGameEnd_
        ? HandCardSprite::create(cardart::pengType(userType_), card, resType(), magicCard())
        : HandCardSprite::create(cardart::handType(userType_), isLocalSeat() ? card : 0, resType(),
                                 isLocalSeat() ? magicCard() : 0);
    addChild(tile);
    return tile;
}

int SparrowCardControl::handZOrder(int index) const {
    // Face up at the round end, a side tile shows its face in its lower part: up each side column
    // the upper tile lies on top, covering only the top edge of the one below.
    if (atGameEnd_ && (userType_ == 0 || userType_ == 2)) return faceUpColumnZOrder(index);
    switch (userType_) {
        // Stacked backwards: tile 0 gets 14 and tile 13 gets 1, so earlier tiles lie on top of
        // later ones.
        case 0: return 14 - index;
        case 2: return 5;
        default: return index;
    }
}

// The right column runs up and the left one down: the order that puts upper tiles on top.
int SparrowCardControl::faceUpColumnZOrder(int order) const { return userType_ == 2 ? kMeldZBase - order : order; }

// Sorts where values are known, then gives each tile its index, place and stacking. With lastApart
// the tile to set apart must already be the last in hand_, since it is left out of the sort; an
// empty hand clears the flag.
void SparrowCardControl::layoutHand(bool lastApart) {
    if (isLocalSeat() || atGameEnd_) {
        // Magic tiles first (their sort key is 0), then by value; a tile set apart stays last.
        auto end = lastApart && !hand_.empty() ? hand_.end() - 1 : hand_.end();
        std::stable_sort(hand_.begin(), end, [](const HandCardSprite* a, const HandCardSprite* b) {
            if (a->getSortIndex() != b->getSortIndex()) return a->getSortIndex() < b->getSortIndex();
            return a->getCardNumber() < b->getCardNumber();
        });
    }
    lastApart_ = lastApart && !hand_.empty();
    // Fetched anew for each layout, because the row depends on the weave count and on whether the
    // hand lies face up.
    tablepos::HandRow row = tablepos::handRow(userType_, getWeaveCount(), atGameEnd_);
    for (size_t i = 0; i < hand_.size(); ++i) {
        HandCardSprite* tile = hand_[i];
        auto index = static_cast<float>(i);
        engine::Vec2 place(row.start.x + row.step.x * index, row.start.y + row.step.y * index);
        if (lastApart_ && i + 1 == hand_.size()) place = place + row.drawnGap;
        tile->setCardIndex(static_cast<int>(i));
        tile->setDragOriginalPos(place);
        tile->setLocalZOrder(handZOrder(static_cast<int>(i)));
    }
}

// The sprite and its entry go together, so later loops over hand_ do not meet a tile that has left
// the scene. Positions and indices are stale until the next layoutHand, and index must be below
// hand_.size().
void SparrowCardControl::removeHandAt(size_t index) {
    removeSprite(hand_[index]);
    hand_.erase(hand_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SparrowCardControl::removeAllHand() {
    for (HandCardSprite* tile : hand_) removeSprite(tile);
    hand_.clear();
    lastApart_ = false;
}

// --- deal -------------------------------------------------------------------------------------

void SparrowCardControl::GameStartSendCardEvent(const uint8_t* cards, int cardCount) {
    // Drops steps still waiting from an earlier deal, which would otherwise shift and uncover the
    // new tiles.
    stopAllActions();
    removeAllHand();
    atGameEnd_ = false;
    // isBanker_ has to be set before the deal. It alone fixes the number of hidden tiles for other
    // seats, while the local seat also stops at the end of the list or at the first 0.
    int handCount = isBanker_ ? kBankerHand : kDealtHand;
    for (int i = 0; i < handCount; ++i) {
        if (isLocalSeat()) {
            if (i >= cardCount || cards[i] == 0) break;
            hand_.push_back(makeHandTile(cards[i]));
        } else {
            hand_.push_back(makeHandTile(0));
        }
    }
    // Laid out at their final places (unsorted), hidden, and pushed back along the row.
    tablepos::HandRow row = tablepos::handRow(userType_, getWeaveCount(), false);
    engine::Vec2 direction = rowDirection(row);
    float offset = isLocalSeat() ? kLocalDealOffset : kOtherDealOffset;
    if (isLocalSeat()) direction = engine::Vec2(1, 0);
    for (size_t i = 0; i < hand_.size(); ++i) {
        auto index = static_cast<float>(i);
        engine::Vec2 place(row.start.x + row.step.x * index, row.start.y + row.step.y * index);
        hand_[i]->setCardIndex(static_cast<int>(i));
        // Each batch pulls the tiles back by one step. The final layout sets exact places, so the
        // steps need not add up to this offset.
        hand_[i]->setDragOriginalPos(place + direction * offset);
        hand_[i]->setLocalZOrder(handZOrder(static_cast<int>(i)));
        hand_[i]->setVisible(false);
    }
    for (int batch = 1; batch <= 4; ++batch) {
        // Batches 1 to 3 run after 0, 1 and 2 intervals and uncover tiles; the fourth, after 3
        // intervals, finishes the deal.
        float delay = kDealBatchSeconds * static_cast<float>(batch - 1);
        runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                           engine::CallFunc::create([this, batch] {
                                               if (batch < 4) {
                                                   GameStartDelaySendCardEvent(batch);
                                               } else {
                                                   SendCardFinish();
                                               }
                                           }),
                                           nullptr));
    }
}

void SparrowCardControl::GameStartDelaySendCardEvent(int batch) {
    tablepos::HandRow row = tablepos::handRow(userType_, getWeaveCount(), false);
    engine::Vec2 direction = isLocalSeat() ? engine::Vec2(1, 0) : rowDirection(row);
    float step = isLocalSeat() ? kLocalDealStep : kOtherDealStep;
    for (size_t i = 0; i < hand_.size(); ++i) {
        HandCardSprite* tile = hand_[i];
        tile->setDragOriginalPos(tile->getDragOriginalPos() - direction * step);
        // Batch 1 shows tiles 0 to 2, batch 2 goes up to 5 and batch 3 up to 8. The tiles from 9
        // on appear in SendCardFinish.
        if (static_cast<int>(i) < 3 * batch) tile->setVisible(true);
    }
    // The amounts taken off here cover all seats together, so the local seat alone reports them
    // and plays the sound; otherwise they would be repeated for each seat's control.
    if (isLocalSeat()) {
        bool threePlayers = cardLayer_ && cardLayer_->getPlayerNumRule() == 3;
        if (auto* center = NetworkProcessCenter::GetInstance()) {
            center->reduceCardLast(threePlayers ? kThreePlayerDealBatch : kFourPlayerDealBatch);
        }
        PlaySoundById(kDealSound, AudioEngineManager::kNoChair, false, 0);
    }
}

void SparrowCardControl::SendCardFinish() {
    if (isLocalSeat()) {
        bool threePlayers = cardLayer_ && cardLayer_->getPlayerNumRule() == 3;
        if (auto* center = NetworkProcessCenter::GetInstance()) {
            center->reduceCardLast(threePlayers ? kThreePlayerDealBatch : kFourPlayerDealLast);
        }
    }
    // Sorted whole; the banker's fourteenth tile then sits apart as the tile to play.
    layoutHand(false);
    // The full sort has to come first: layoutHand(true) skips the last tile, so on its own it
    // would set apart whichever tile was dealt last.
    if (hand_.size() == static_cast<size_t>(kBankerHand)) layoutHand(true);
    for (HandCardSprite* tile : hand_) {
        tile->setVisible(true);
        if (isLocalSeat()) tile->setTouchEnable(!tile->getIsMask());
    }
    if (isLocalSeat()) GameNotifytionCenter::GetInstance()->postNotify(kSendCardFinishEvent);
}

// --- draws and discards -----------------------------------------------------------------------

void SparrowCardControl::SendCard(uint8_t card) {
    atGameEnd_ = false;
    ReSetAllHandCardSprite();
    // The hand sorted and closed up first, so the drawn tile lands right after it.
    if (lastApart_) layoutHand(false);
    HandCardSprite* tile = makeHandTile(card);
    hand_.push_back(tile);
    layoutHand(true);
    tile->setVisible(true);
    if (isLocalSeat()) {
        tile->setTouchEnable(true);
        // Once the ready declaration is finished, a drawn tile is masked like the rest of the hand
        // and AddTingCardTypeFlag returns without marking anything. Before that the marks are
        // worked out again, because the new tile changes which discards leave a ready hand.
        if (tingCardFinish_) tile->SetMask(true);
        ClearTingCardFlag();
        AddTingCardTypeFlag();
    }
}

void SparrowCardControl::OutCardData(uint8_t card) {
    // Searches from the end, so when the drawn tile equals one in the row, the drawn one leaves.
    // If no tile matches, nothing is removed, but the hand is still closed up.
    for (size_t i = hand_.size(); i-- > 0;) {
        if (hand_[i]->getCardNumber() == card) {
            removeHandAt(i);
            break;
        }
    }
    ClearTingCardFlag();
    layoutHand(false);
}

void SparrowCardControl::displayCurrentOutCardWithCard(uint8_t card) {
    if (isLocalSeat()) {
        // A discard the server made for us (time-out or trustee play) still has to leave the hand.
        if (hand_.size() % 3 == 2) OutCardData(card);
        return;
    }
    // Hidden tiles all have value 0, so any of them can stand for the discard; taking the last one
    // removes a drawn tile set apart.
    if (!hand_.empty()) removeHandAt(hand_.size() - 1);
    layoutHand(false);
}

void SparrowCardControl::displayCardToRiver(uint8_t card) {
    // Read before the push, so the first discard gets place 0. The same number chooses both
    // position and stacking.
    int n = static_cast<int>(river_.size());
    OutCardSprite* tile = OutCardSprite::create(cardart::outType(userType_), card, resType(), magicCard());
    tile->setCardIndex(n);
    tile->setPosition(tablepos::riverPosition(userType_, n));
    addChild(tile, tablepos::riverZOrder(userType_, n));
    river_.push_back(tile);
}

// --- melds ------------------------------------------------------------------------------------

PengCardSprite* SparrowCardControl::makeMeldTile(uint8_t card, bool faceDown) {
    PengCardSprite* tile = faceDown ? KouCardSprite::create(cardart::kouType(userType_), card, resType())
                                    : PengCardSprite::create(cardart::pengType(userType_), card, resType(), magicCard());
    addChild(tile);
    return tile;
}

void SparrowCardControl::placeMeld(Meld& meld, int weaveIndex) {
    tablepos::MeldSlot slot = tablepos::meldSlot(userType_, weaveIndex);
    for (size_t j = 0; j < meld.tiles.size(); ++j) {
        PengCardSprite* tile = meld.tiles[j];
        // Four numbers are reserved per meld. Tile 2 of meld 1 has order 6, so it is stacked at 6,
        // or at 40 - 6 = 34 for seat 2. A fourth tile in that meld has order 7 and gets 40 + 20 +
        // 7 = 67, above the three it lies with.
        int order = weaveIndex * 4 + static_cast<int>(j);
        tile->setCurWeave(weaveIndex);
        tile->setCardIndex(static_cast<int>(j));
        if (j < 3) {
            auto k = static_cast<float>(j);
            tile->setPosition(slot.first.x + slot.step.x * k, slot.first.y + slot.step.y * k);
            tile->setLocalZOrder(faceUpColumnZOrder(order));
        } else {
            // The fourth tile of a kong lies on the middle one.
            tile->setPosition(slot.first.x + slot.step.x, slot.first.y + slot.step.y + slot.gangLift);
            tile->setLocalZOrder(kMeldZBase + kGangTopZ + order);
        }
    }
}

void SparrowCardControl::addMeld(uint8_t kind, uint8_t card, bool concealed, int providerView, bool fromSelf) {
    Meld meld;
    meld.kind = kind;
    meld.card = card;
    meld.concealed = concealed;
    meld.providerView = providerView;
    int tiles = kind == rules::ACT_GANG ? 4 : 3;
    for (int j = 0; j < tiles; ++j) {
        // A concealed kong shows three tiles face down and the fourth, on top, face up.
        meld.tiles.push_back(makeMeldTile(card, concealed && j < 3));
    }
    // A peng carries its arrow on the middle tile; in a kong that one is covered, so the fourth
    // takes it.
    PengCardSprite* marked = meld.tiles.size() == 4 ? meld.tiles[3] : meld.tiles[1];
    marked->SetProviderDirection(providerView, fromSelf);
    melds_.push_back(meld);
    placeMeld(melds_.back(), static_cast<int>(melds_.size()) - 1);
}

// The number of tiles leaving the hand depends on where the meld came from: 2 for a peng and 3 for
// a kong on another seat's discard, 1 for a tile added to a peng, 4 for a concealed kong. Each
// meld is set up before the hand is trimmed, so the layout at the end of RemoveOperationCards sees
// the new state. Codes other than peng and gang do no more than end the face-up view.
void SparrowCardControl::DisplayOperateResult(uint8_t operateCode, uint8_t card, bool fromSelf, int providerView) {
    atGameEnd_ = false;
    auto* center = NetworkProcessCenter::GetInstance();
    if (operateCode == rules::ACT_PENG) {
        if (center) center->ShowAnimation(userType_, "pen");
        addMeld(rules::ACT_PENG, card, false, providerView, false);
        RemoveOperationCards(operateCode, card, 2);
        if (isLocalSeat()) {
            ClearTingCardFlag();
            AddTingCardTypeFlag();
        }
        // A discard is due after a peng: 13 tiles less 2 leave 11, and the last is set apart as
        // after a draw. This must follow RemoveOperationCards, which closes the hand up.
        SetLastHandCard();
        return;
    }
    if (operateCode != rules::ACT_GANG) return;
    if (center) center->ShowAnimation(userType_, "gang");
    if (!fromSelf) {
        addMeld(rules::ACT_GANG, card, false, providerView, false);
        RemoveOperationCards(operateCode, card, 3);
        return;
    }
    // A kong from the seat's own tiles is an added one if a peng of that tile already lies on the
    // table. The loop therefore runs first, and the concealed kong is what remains when it finds
    // none.
    for (size_t m = 0; m < melds_.size(); ++m) {
        Meld& meld = melds_[m];
        if (meld.kind != rules::ACT_PENG || meld.card != card) continue;
        // An added kong: the fourth tile goes on the peng and takes over its arrow.
        meld.kind = rules::ACT_GANG;
        PengCardSprite* top = makeMeldTile(card, false);
        meld.tiles.push_back(top);
        meld.tiles[1]->clearProviderDirection();
        top->SetProviderDirection(meld.providerView, false);
        placeMeld(meld, static_cast<int>(m));
        RemoveOperationCards(operateCode, card, 1);
        return;
    }
    addMeld(rules::ACT_GANG, card, true, userType_, true);
    RemoveOperationCards(operateCode, card, 4);
}

void SparrowCardControl::RemoveOperationCards(uint8_t, uint8_t card, int count) {
    for (int removed = 0; removed < count && !hand_.empty(); ++removed) {
        if (!isLocalSeat()) {
            removeHandAt(hand_.size() - 1);
            continue;
        }
        // Searched again for each copy, because erasing an entry shifts those behind it. If fewer
        // copies are held than asked for, the loop ends early.
        auto found = std::find_if(hand_.begin(), hand_.end(),
                                  [card](const HandCardSprite* tile) { return tile->getCardNumber() == card; });
        if (found == hand_.end()) break;
        removeHandAt(static_cast<size_t>(found - hand_.begin()));
    }
    ClearTingCardFlag();
    layoutHand(false);
}

// Takes one tile for a robbed kong: the first copy in the local hand, or the last hidden tile of
// another seat. With no match or an empty hand, the row is simply laid out again.
void SparrowCardControl::RemoveQiangGangCardData(uint8_t card) {
    if (isLocalSeat()) {
        auto found = std::find_if(hand_.begin(), hand_.end(),
                                  [card](const HandCardSprite* tile) { return tile->getCardNumber() == card; });
        if (found != hand_.end()) removeHandAt(static_cast<size_t>(found - hand_.begin()));
    } else if (!hand_.empty()) {
        removeHandAt(hand_.size() - 1);
    }
    layoutHand(false);
}

void SparrowCardControl::SetLastHandCard() { layoutHand(true); }

void SparrowCardControl::ReflashHandCards() { layoutHand(false); }

void SparrowCardControl::ReflashPengCards() {
    for (size_t m = 0; m < melds_.size(); ++m) placeMeld(melds_[m], static_cast<int>(m));
}

// --- rebuilding -------------------------------------------------------------------------------

void SparrowCardControl::OffLineDisplayHandCard(const uint8_t* cards, int cardCount, bool lastApart) {
    removeAllHand();
    atGameEnd_ = false;
    for (int i = 0; i < cardCount; ++i) {
        // A 0 ends the local list. For another seat a 0 still stands for a hidden tile, so all
        // cardCount entries are drawn.
        if (isLocalSeat() && cards[i] == 0) break;
        HandCardSprite* tile = makeHandTile(cards[i]);
        if (isLocalSeat()) tile->setTouchEnable(true);
        hand_.push_back(tile);
    }
    layoutHand(lastApart);
}

void SparrowCardControl::OffLineDisplayPengCard(const rules::tagWeaveItem* weaves, int weaveCount) {
    for (Meld& meld : melds_) {
        for (PengCardSprite* tile : meld.tiles) removeSprite(tile);
    }
    melds_.clear();
    for (int m = 0; m < std::min<int>(weaveCount, rules::MAX_WEAVE); ++m) {
        const rules::tagWeaveItem& weave = weaves[m];
        // A skipped record leaves no gap on the table, because addMeld numbers a meld by the size
        // of melds_ and not by m.
        if (weave.cbCenterCard == 0) continue;
        uint8_t kind = weave.wKindOfWeave == rules::ACT_GANG ? rules::ACT_GANG : rules::ACT_PENG;
        // Turns the recorded chair into a view seat, the numbering userType_ uses, so the two can
        // be compared in the next line. Without a card layer the meld counts as the seat's own.
        int provider = cardLayer_ ? cardLayer_->viewSeatOf(weave.wProvideUser) : userType_;
        bool fromSelf = provider == userType_;
        // A kong is rebuilt as concealed, three tiles face down, when its public mark is 0; a peng
        // is never concealed.
        addMeld(kind, weave.cbCenterCard, kind == rules::ACT_GANG && weave.cbPublicCard == 0, provider, fromSelf);
    }
}

void SparrowCardControl::OffLineDisplayPengCardFromRecord(const tagWeaveItem* weaves, int weaveCount) {
    rules::tagWeaveItem melds[rules::MAX_WEAVE];
    // Limited to the size of the local array before copying. The fields are copied one by one
    // because the record's weave type and the one in rules are separate types.
    int count = std::min<int>(weaveCount, rules::MAX_WEAVE);
    for (int m = 0; m < count; ++m) {
        melds[m].wKindOfWeave = weaves[m].wKindOfWeave;
        melds[m].cbCenterCard = weaves[m].cbCenterCard;
        melds[m].cbPublicCard = weaves[m].cbPublicCard;
        melds[m].wProvideUser = weaves[m].wProvideUser;
    }
    OffLineDisplayPengCard(melds, count);
}

void SparrowCardControl::OffLineDisplayOutCard(const uint8_t* cards, int cardCount) {
    for (OutCardSprite* tile : river_) removeSprite(tile);
    river_.clear();
    for (int i = 0; i < cardCount; ++i) {
        // Here a 0 is passed over and does not end the list, and the discards after it move up
        // without a gap.
        if (cards[i] != 0) displayCardToRiver(cards[i]);
    }
}

void SparrowCardControl::DisplayGameEndCards(const uint8_t* cards, int cardCount, uint8_t winCard) {
    removeAllHand();
    // Set before the tiles are made, since makeHandTile and layoutHand both read it to choose the
    // face-up artwork and row.
    atGameEnd_ = true;
    std::vector<uint8_t> values;
    for (int i = 0; i < cardCount; ++i) {
        if (cards[i] != 0) values.push_back(cards[i]);
    }
    if (winCard != 0) {
        // The winning tile is shown apart, whether or not the hand record already holds it.
        auto held = std::find(values.begin(), values.end(), winCard);
        // With 14 values that include the winning tile, one copy is taken out and put back at the
        // end, leaving 14. A record of 13 gives 13 % 3 = 1, so a copy it holds stays and the
        // winning tile becomes the fourteenth.
        if (values.size() % 3 == 2 && held != values.end()) values.erase(held);
        values.push_back(winCard);
    }
    for (uint8_t value : values) {
        HandCardSprite* tile = makeHandTile(value);
        tile->setTouchEnable(false);
        hand_.push_back(tile);
    }
    layoutHand(winCard != 0);
}

// --- selection --------------------------------------------------------------------------------

HandCardSprite* SparrowCardControl::GetHandCardSprite(const engine::Vec2& point) {
    HandCardSprite* hit = nullptr;
    // Neighbouring tiles overlap a little: the one drawn on top (later in the row) wins.
    for (size_t i = hand_.size(); i-- > 0;) {
        if (hand_[i]->isVisible() && hand_[i]->getWorldBoundingBox().containsPoint(point)) {
            hit = hand_[i];
            break;
        }
    }
    // Runs even when the point hits no tile, so a touch beside the hand clears the selection. The
    // hit tile's own state is left to the caller.
    for (HandCardSprite* tile : hand_) {
        if (tile != hit && tile->getIsActive()) tile->setActice(false);
    }
    return hit;
}

void SparrowCardControl::ReSetAllHandCardSprite() {
    for (HandCardSprite* tile : hand_) {
        if (tile->getIsActive()) tile->setActice(false);
    }
}

// --- ready-hand marks and states --------------------------------------------------------------

void SparrowCardControl::CheckIsTingCard() {
    if (!isLocalSeat()) return;
    // A declared hand is taken as ready without analysing it again.
    if (isListen_) {
        isCanTingCard_ = true;
        return;
    }
    LocalHandAnalysis analysis(*this);
    isCanTingCard_ = analysis.canBecomeReady();
}

void SparrowCardControl::AddTingCardTypeFlag() {
    if (!isLocalSeat()) return;
    if (tingCardFinish_) {
        isCanTingCard_ = true;
        return;
    }
    LocalHandAnalysis analysis(*this);
    rules::tagTingCardResult result;
    isCanTingCard_ = analysis.readyDiscards(result);
    for (HandCardSprite* tile : hand_) {
        uint8_t index = rules::tiles::toIndex(tile->getCardNumber());
        // The result is flagged by tile index, so all copies of a suitable discard are marked. The
        // range test comes first to keep a tile without a valid index out of the array, and masked
        // tiles get no mark.
        if (index < rules::MAX_INDEX && result.bCardFlag[index] && !tile->getIsMask()) tile->setTingFlag(true);
    }
}

void SparrowCardControl::ClearTingCardFlag() {
    for (HandCardSprite* tile : hand_) {
        if (tile->getIsTingFlag()) tile->setTingFlag(false);
    }
}

void SparrowCardControl::TingCardPrompt(uint8_t card, rules::tagTingCardResult& result) const {
    // The result is left untouched in these cases, so the caller has to pass one that is already
    // initialised. isCanTingCard_ must come from an earlier CheckIsTingCard or
    // AddTingCardTypeFlag.
    if (!isLocalSeat() || !isCanTingCard_) return;
    LocalHandAnalysis analysis(*this);
    analysis.winningTilesAfter(card, result);
}

uint8_t SparrowCardControl::GetGangCardData(rules::tagGangCardResult& result) const {
    LocalHandAnalysis analysis(*this);
    return analysis.kongChoices(result, isListen_);
}

void SparrowCardControl::ShowBaoTingStatue() {
    ReSetAllHandCardSprite();
    // Relies on marks set earlier by AddTingCardTypeFlag: the marked discards stay clear and the
    // others are masked. With no marks the whole hand would be masked.
    for (HandCardSprite* tile : hand_) {
        if (!tile->getIsTingFlag()) tile->SetMask(true);
    }
}

void SparrowCardControl::CancelBaoTingStatue() {
    ReSetAllHandCardSprite();
    // ShowBaoTingStatue leaves marked tiles clear, so undoing it concerns the unmarked ones.
    for (HandCardSprite* tile : hand_) {
        if (!tile->getIsTingFlag()) tile->SetMask(false);
    }
    isListen_ = false;
    tingCardFinish_ = false;
}

void SparrowCardControl::FinishBaoTingStatue() {
    ReSetAllHandCardSprite();
    for (HandCardSprite* tile : hand_) tile->SetMask(true);
    // From here on SendCard masks each tile the local seat draws, and AddTingCardTypeFlag reports
    // a ready hand without analysis.
    tingCardFinish_ = true;
}

void SparrowCardControl::ShowMutiGangCardStatue(const uint8_t choices[4]) {
    ReSetAllHandCardSprite();
    for (HandCardSprite* tile : hand_) {
        // All four entries are compared, so one that is not in use must hold a value no tile in
        // the hand has.
        bool choice = std::find(choices, choices + 4, tile->getCardNumber()) != choices + 4;
        tile->SetMask(!choice);
    }
}

void SparrowCardControl::CloseMutiGangCardStatue() {
    for (HandCardSprite* tile : hand_) tile->SetMask(false);
}

void SparrowCardControl::ShowSameDisCard(uint8_t card) {
    for (OutCardSprite* tile : river_) tile->setSameCardHighlight(tile->getCardNumber() == card);
}

void SparrowCardControl::ClearSameDisCard() {
    for (OutCardSprite* tile : river_) {
        if (tile->getIsSameCardHighlight()) tile->setSameCardHighlight(false);
    }
}

void SparrowCardControl::RefrashCardsRes(int type) {
    for (HandCardSprite* tile : hand_) tile->RefrashCardRes(type);
    for (Meld& meld : melds_) {
        for (PengCardSprite* tile : meld.tiles) tile->RefrashCardRes(type);
    }
    for (OutCardSprite* tile : river_) tile->RefrashCardRes(type);
}

void SparrowCardControl::clearCardControl() {
    // Comes first so that no waiting deal step runs on the emptied hand. The flags go back to
    // their starting state, so the banker has to be set again before the next deal.
    stopAllActions();
    removeAllHand();
    for (Meld& meld : melds_) {
        for (PengCardSprite* tile : meld.tiles) removeSprite(tile);
    }
    melds_.clear();
    for (OutCardSprite* tile : river_) removeSprite(tile);
    river_.clear();
    isBanker_ = false;
    isListen_ = false;
    isCanTingCard_ = false;
    tingCardFinish_ = false;
    atGameEnd_ = false;
}
