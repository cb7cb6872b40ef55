/*
 * Keeps one side's tiles as child sprites and moves them between hand, melds and river as steps
 * are played forward or back. hand_, river_ and melds_ hold plain pointers to those children, so a
 * tile's sprite and its pointer have to go together. Hand and melds are laid out again from their
 * indexes after a change. The reverses of draws, discards and melds need the hand's former last
 * tile and whether it lay apart, since sorting loses both. setCardLayer and setIsBanker belong
 * before the deal is shown, because art, wild tile and the banker's gap are read then.
 */
#include "replay/SparrowCardRepControl.h"

#include <algorithm>

#include "engine/actions/ActionMove.h"
#include "gametable/TilePositions.h"
#include "replay/ReplayOrder.h"
#include "replay/ReplayTextParser.h"
#include "replay/SparrowCardRepLayer.h"

namespace {

// With four melds the row tiles get z 1 to 15, or 39 down to 25 on the left side; a kong's top
// tile starts at 60, above them all.
constexpr int kMeldZBase = 40;
constexpr int kKongTopZ = 20;
// Where a discard starts its way into the river, by side.
const engine::Vec2 kRiverEntry[4] = {{1000, 450}, {600, 230}, {210, 450}, {600, 630}};

void removeSprite(engine::Node* node) {
    if (node != nullptr) node->removeFromParent();
}

// A claimed tile does not come from the hand: a peng takes two and a kong of a discard three.
int tilesTakenFromHand(int kind) {
    switch (kind) {
        case DATE_PENG: return 2;
        case DATE_GANG: return 3;
        case DATE_ADD_GANG: return 1;
        case DATE_AN_GANG: return 4;
        default: return 0;
    }
}

}  // namespace

SparrowCardRepControl* SparrowCardRepControl::create(int side) {
    auto* control = new SparrowCardRepControl();
    if (!control->initWithSide(side)) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    return control;
}

bool SparrowCardRepControl::initWithSide(int side) {
    if (!Layer::init()) return false;
    side_ = side;
    setName("SparrowCardRepControl" + std::to_string(side));
    return true;
}

// Without a layer the tiles get type 1 and wild value 0, which the unmarked sides pass too.
int SparrowCardRepControl::resType() const { return cardLayer_ ? cardLayer_->getResType() : 1; }
uint8_t SparrowCardRepControl::magicCard() const { return cardLayer_ ? cardLayer_->getMagicCard() : 0; }

bool SparrowCardRepControl::RepCompare(const CardSprite* a, const CardSprite* b) {
    return a->getSortIndex() < b->getSortIndex();
}

std::vector<uint8_t> SparrowCardRepControl::handCardValues() const {
    std::vector<uint8_t> values;
    for (const HandCardSprite* tile : hand_) values.push_back(tile->getCardNumber());
    return values;
}

std::vector<uint8_t> SparrowCardRepControl::riverValues() const {
    std::vector<uint8_t> values;
    for (const OutCardSprite* tile : river_) values.push_back(tile->getCardNumber());
    return values;
}

// --- hand ---------------------------------------------------------------------------------------

HandCardSprite* SparrowCardRepControl::makeHandTile(uint8_t card) {
    const bool bottom = side_ == USER_BOTTOM;
    // Only the bottom hand marks the wild tile (and sorts it first).
    HandCardSprite* tile = HandCardSprite::create(bottom ? CARD_HAND_UNDER : cardart::pengType(side_), card, resType(),
                                                  bottom ? magicCard() : 0);
    addChild(tile);
    return tile;
}

void SparrowCardRepControl::addToHand(uint8_t card) { hand_.push_back(makeHandTile(card)); }

// The side columns show their faces in the lower part of each tile, so each tile lies over the
// one that would cover its face: up the right column later tiles on top, down the left one earlier.
int SparrowCardRepControl::handZOrder(int index) const {
    return side_ == USER_LEFT ? static_cast<int>(replaytext::kMaxHandTiles) - index : index;
}

void SparrowCardRepControl::layoutHand() {
    // The row depends on the number of melds, so melds_ has to be updated before the hand is laid
    // out.
    tablepos::HandRow row = tablepos::handRow(side_, getWeaveCount(), side_ != USER_BOTTOM);
    for (size_t i = 0; i < hand_.size(); ++i) {
        auto index = static_cast<float>(i);
        engine::Vec2 place(row.start.x + row.step.x * index, row.start.y + row.step.y * index);
        if (lastApart_ && i + 1 == hand_.size()) place = place + row.drawnGap;
        hand_[i]->setCardIndex(static_cast<int>(i));
        hand_[i]->setDragOriginalPos(place);
        hand_[i]->setLocalZOrder(handZOrder(static_cast<int>(i)));
    }
}

// Rebuilds the order of the hand from two facts. With tiles 11, 12, 12, 15 and lastTile 12 apart,
// the later 12 is taken out, the rest sorts to 11, 12, 15, and the 12 goes back to the end.
void SparrowCardRepControl::arrangeHand(bool lastApart, uint8_t lastTile) {
    HandCardSprite* apart = nullptr;
    if (lastApart) {
        auto found = std::find_if(hand_.rbegin(), hand_.rend(),
                                  [lastTile](const HandCardSprite* tile) { return tile->getCardNumber() == lastTile; });
        if (found != hand_.rend()) {
            apart = *found;
            // A reverse iterator's base lies one element after it, so the next one's base is the
            // element found.
            hand_.erase(std::next(found).base());
        }
    }
    std::stable_sort(hand_.begin(), hand_.end(), RepCompare);
    if (apart != nullptr) hand_.push_back(apart);
    // When no tile has the value, nothing lies apart, whatever the caller asked.
    lastApart_ = apart != nullptr;
    layoutHand();
}

void SparrowCardRepControl::ReflashHandCards() { arrangeHand(false, 0); }

void SparrowCardRepControl::SetBankerLastCard() {
    // Leaves the order alone: the banker's apart tile is the last one in sort order, not one that
    // was drawn.
    lastApart_ = !hand_.empty();
    layoutHand();
}

bool SparrowCardRepControl::RemoveHandCardByCardNum(uint8_t card) {
    // Searched from the back, so a drawn tile at the end goes before an equal one in the sorted
    // part. Testing before the decrement keeps the unsigned index valid in the body.
    for (size_t i = hand_.size(); i-- > 0;) {
        if (hand_[i]->getCardNumber() != card) continue;
        removeSprite(hand_[i]);
        hand_.erase(hand_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }
    return false;
}

bool SparrowCardRepControl::removeFirstHandCard(uint8_t card) {
    auto found = std::find_if(hand_.begin(), hand_.end(), [card](const HandCardSprite* tile) { return tile->getCardNumber() == card; });
    if (found == hand_.end()) return false;
    removeSprite(*found);
    hand_.erase(found);
    return true;
}

// Only stores the deal; the sprites are made in ShowGameStartCards, which can therefore show it
// again later.
void SparrowCardRepControl::SetGameStartCards(const std::vector<uint8_t>& tiles) {
    startTiles_.clear();
    for (uint8_t tile : tiles) {
        if (tile == 0) break;
        startTiles_.push_back(tile);
    }
}

void SparrowCardRepControl::ShowGameStartCards() {
    for (HandCardSprite* tile : hand_) removeSprite(tile);
    hand_.clear();
    for (uint8_t tile : startTiles_) addToHand(tile);
    // Sorted first, because ReflashHandCards clears the apart flag that SetBankerLastCard sets.
    ReflashHandCards();
    if (isBanker_) SetBankerLastCard();
}

void SparrowCardRepControl::SendCard(uint8_t card) {
    // Not sorted: the tile has to stay last for lastApart_ to mean the drawn one. The next discard
    // or meld sorts it in.
    addToHand(card);
    lastApart_ = true;
    layoutHand();
}

void SparrowCardRepControl::ReverseSendCard(uint8_t card, uint8_t lastTile, bool lastApart) {
    RemoveHandCardByCardNum(card);
    arrangeHand(lastApart, lastTile);
}

void SparrowCardRepControl::displayCurrentOutCardWithCard(uint8_t card) {
    RemoveHandCardByCardNum(card);
    ReflashHandCards();
}

// The discard is appended and then arranged: with lastTile 15 apart, returning a 12 sorts the 12
// in and leaves the 15 at the end.
void SparrowCardRepControl::ReverseDisplayCurrentOutCardWithCard(uint8_t card, uint8_t lastTile, bool lastApart) {
    addToHand(card);
    arrangeHand(lastApart, lastTile);
}

void SparrowCardRepControl::DisplayHuCard(uint8_t card) { SendCard(card); }

void SparrowCardRepControl::ReverseDisplayHuCard(uint8_t card) {
    RemoveHandCardByCardNum(card);
    ReflashHandCards();
}

// --- river --------------------------------------------------------------------------------------

void SparrowCardRepControl::displayCardToRiver(uint8_t card, bool animate, bool fast) {
    const int n = static_cast<int>(river_.size());
    OutCardSprite* tile = OutCardSprite::create(cardart::outType(side_), card, resType(), 0);
    tile->setCardIndex(n);
    const engine::Vec2 slot = tablepos::riverPosition(side_, n);
    addChild(tile, tablepos::riverZOrder(side_, n));
    // Added at once, so riverValues reports the tile while it is still moving.
    river_.push_back(tile);
    if (!animate) {
        tile->setPosition(slot);
        return;
    }
    tile->setPosition(kRiverEntry[std::clamp(side_, 0, 3)]);
    tile->runAction(engine::MoveTo::create(fast ? kRiverMoveSecondsFast : kRiverMoveSeconds, slot));
}

void SparrowCardRepControl::ReverseCardToRiver(uint8_t card) {
    // Searched from the back, as an earlier discard of the same value must keep its slot.
    for (size_t i = river_.size(); i-- > 0;) {
        if (river_[i]->getCardNumber() != card) continue;
        removeSprite(river_[i]);
        river_.erase(river_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// --- melds --------------------------------------------------------------------------------------

PengCardSprite* SparrowCardRepControl::makeMeldTile(uint8_t card, bool faceDown) {
    PengCardSprite* tile = faceDown ? KouCardSprite::create(cardart::kouType(side_), card, resType())
                                    : PengCardSprite::create(cardart::pengType(side_), card, resType(), 0);
    addChild(tile);
    return tile;
}

int SparrowCardRepControl::findMeld(uint8_t card) const {
    for (size_t m = 0; m < melds_.size(); ++m) {
        if (melds_[m].card == card) return static_cast<int>(m);
    }
    return -1;
}

void SparrowCardRepControl::ReflashPengCards() {
    // Weave numbers are the vector's indexes, so removing a meld moves the later ones up.
    for (size_t m = 0; m < melds_.size(); ++m) {
        const int weave = static_cast<int>(m);
        tablepos::MeldSlot slot = tablepos::meldSlot(side_, weave);
        for (int place = 0; place < 4; ++place) {
            PengCardSprite* tile = melds_[m].places[static_cast<size_t>(place)];
            if (tile == nullptr) continue;
            tile->setCurWeave(weave);
            tile->setCardIndex(place);
            if (place == 0) {
                // One step from the first tile is the middle of the row, so the fourth tile lies
                // on place 2, raised by gangLift.
                tile->setPosition(slot.first.x + slot.step.x, slot.first.y + slot.step.y + slot.gangLift);
                tile->setLocalZOrder(kMeldZBase + kKongTopZ + weave * 4);
                continue;
            }
            auto k = static_cast<float>(place - 1);
            tile->setPosition(slot.first.x + slot.step.x * k, slot.first.y + slot.step.y * k);
            const int order = weave * 4 + place;
            // As in the hand: the left column's earlier tiles on top, so that every face shows.
            tile->setLocalZOrder(side_ == USER_LEFT ? kMeldZBase - order : order);
        }
    }
}

void SparrowCardRepControl::RemoveOperationCards(int kind, uint8_t card) {
    for (int taken = 0; taken < tilesTakenFromHand(kind); ++taken) {
        if (!removeFirstHandCard(card)) break;
    }
    ReflashHandCards();
}

// Either extends an existing peng or lays a new meld, then takes tiles from the hand. For a
// DATE_PENG the row gets three tiles, two leave the hand and place 2 is marked with the provider's
// direction.
void SparrowCardRepControl::DisplayOperateResult(int kind, uint8_t card, int providerSide) {
    const int existing = findMeld(card);
    const bool addsToPeng = (kind == DATE_ADD_GANG || kind == DATE_AN_GANG) && existing >= 0 && !melds_[static_cast<size_t>(existing)].kong;
    if (addsToPeng) {
        Meld& peng = melds_[static_cast<size_t>(existing)];
        peng.kong = true;
        peng.addedKong = true;
        peng.places[0] = makeMeldTile(card, false);
        peng.places[0]->SetProviderDirection(side_, true);
        // The mark moves to the top tile; providerSide keeps the old direction for the reverse.
        if (peng.places[2] != nullptr) peng.places[2]->clearProviderDirection();
    } else if (kind >= DATE_PENG && kind <= DATE_AN_GANG) {
        Meld meld;
        meld.card = card;
        meld.kong = kind != DATE_PENG;
        // DATE_ADD_GANG arrives here when findMeld gave no peng to extend, and is then laid out as
        // a concealed kong.
        meld.concealed = kind == DATE_ADD_GANG || kind == DATE_AN_GANG;
        meld.providerSide = meld.concealed ? side_ : providerSide;
        for (int place = meld.kong ? 0 : 1; place < 4; ++place) {
            meld.places[static_cast<size_t>(place)] = makeMeldTile(card, meld.concealed && place > 0);
        }
        PengCardSprite* marked = meld.kong ? meld.places[0] : meld.places[2];
        if (meld.concealed) {
            marked->SetProviderDirection(side_, true);
        } else if (providerSide >= 0) {
            marked->SetProviderDirection(providerSide, false);
        }
        melds_.push_back(meld);
    } else {
        return;
    }
    ReflashPengCards();
    RemoveOperationCards(kind, card);
}

void SparrowCardRepControl::removeMeld(size_t index) {
    for (PengCardSprite* tile : melds_[index].places) removeSprite(tile);
    melds_.erase(melds_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SparrowCardRepControl::ReverseDisplayOperateResult(int kind, uint8_t card, uint8_t lastTile, bool lastApart) {
    const int found = findMeld(card);
    // Checked first, so that an unknown meld or kind leaves the side untouched and adds no tile to
    // the hand.
    if (found < 0 || kind < DATE_PENG || kind > DATE_AN_GANG) return;
    Meld& meld = melds_[static_cast<size_t>(found)];
    // addedKong tells a peng that grew from a kong laid in one go: the first shrinks back to its
    // three tiles, the second goes altogether.
    if ((kind == DATE_ADD_GANG || kind == DATE_AN_GANG) && meld.addedKong) {
        removeSprite(meld.places[0]);
        meld.places[0] = nullptr;
        meld.kong = false;
        meld.addedKong = false;
        // Puts back the mark that the forward step cleared, from the stored side.
        if (meld.places[2] != nullptr && meld.providerSide >= 0) meld.places[2]->SetProviderDirection(meld.providerSide, false);
    } else {
        // The meld reference must not be used after this, as its element is erased.
        removeMeld(static_cast<size_t>(found));
    }
    for (int given = 0; given < tilesTakenFromHand(kind); ++given) addToHand(card);
    ReflashPengCards();
    arrangeHand(lastApart, lastTile);
}

// --- the whole side -----------------------------------------------------------------------------

void SparrowCardRepControl::clearCardControl() {
    for (HandCardSprite* tile : hand_) removeSprite(tile);
    hand_.clear();
    lastApart_ = false;
    while (!melds_.empty()) removeMeld(melds_.size() - 1);
    for (OutCardSprite* tile : river_) removeSprite(tile);
    river_.clear();
    // startTiles_ and isBanker_ are kept, so ShowGameStartCards can show the same deal again.
    isListen_ = false;
}

// Changes only the tiles that exist; later ones ask the layer, so its type has to match the one
// given here.
void SparrowCardRepControl::RefrashCardsRes(int type) {
    for (HandCardSprite* tile : hand_) tile->RefrashCardRes(type);
    for (Meld& meld : melds_) {
        for (PengCardSprite* tile : meld.places) {
            if (tile != nullptr) tile->RefrashCardRes(type);
        }
    }
    for (OutCardSprite* tile : river_) tile->RefrashCardRes(type);
}
