/*
 * Draws one chair's tiles as child sprites and records the same values so they can be read back.
 * showMelds lays the melds out from the left, then showHand starts the remaining tiles at an
 * offset picked from the meld count; both place tiles through addTile. Neither method clears what
 * an earlier call added, so each node is filled once.
 */
#include "results/FinalHandNode.h"

#include <algorithm>
#include <cstdio>

#include "gametable/CardSprite.h"
#include "gametable/TableDumpFields.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "rules/TileCodes.h"

namespace {

// Indexed by the meld count: with two melds the last meld tile stands at 130 + 58 = 188, and the
// hand starts at 250.
constexpr float kHandStartByMelds[] = {-20, 120, 250, 380, 510};
constexpr float kTileStep = 39;
constexpr float kWinningTileGap = 20;
constexpr float kRowY = 65;
constexpr float kMeldStep = 130;
constexpr float kMeldPlaces[] = {-20, 19, 58};
constexpr float kKongTopX = 19;
constexpr float kKongTopY = 80;
constexpr int kTileZOrder = 100;
constexpr int kKongTopZOrder = 101;

}  // namespace

FinalHandNode* FinalHandNode::create(uint16_t chair, int resType, uint8_t magicCard) {
    auto* node = new FinalHandNode();
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->setName(kName);
    node->chair_ = chair;
    node->resType_ = resType;
    node->magicCard_ = magicCard;
    node->autorelease();
    return node;
}

void FinalHandNode::addTile(uint8_t card, float x, float y, int zOrder, bool faceDown) {
    CardSprite* tile = faceDown ? static_cast<CardSprite*>(KouCardSprite::create(CARD_KOU_TOP, card, resType_))
                                : static_cast<CardSprite*>(PengCardSprite::create(CARD_PENG_TOP, card, resType_, magicCard_));
    // A tile without a sprite leaves its place empty; the recorded values still include it.
    if (tile == nullptr) return;
    tile->setPosition(x, y);
    addChild(tile, zOrder);
}

void FinalHandNode::showMelds(const tagWeaveItem* weaves, int weaveCount) {
    for (int m = 0; m < weaveCount; ++m) {
        const tagWeaveItem& weave = weaves[m];
        const bool kong = weave.wKindOfWeave == rules::ACT_GANG;
        const bool concealed = kong && weave.cbPublicCard == 0;
        const float x0 = kMeldStep * static_cast<float>(m);
        for (float place : kMeldPlaces) addTile(weave.cbCenterCard, x0 + place, kRowY, kTileZOrder, concealed);
        // For the second meld (m = 1) the lower tiles stand at x 110, 149 and 188, and the fourth
        // at 149, drawn above them by its higher z-order.
        if (kong) addTile(weave.cbCenterCard, x0 + kKongTopX, kKongTopY, kKongTopZOrder, false);
        std::string text = (kong ? "kong " : "peng ") + dumpTileText(weave.cbCenterCard);
        if (concealed) text += " concealed";
        melds_.push_back(text);
    }
}

void FinalHandNode::showHand(const uint8_t* cards, int cardCount, int weaveCount, uint8_t winningTile) {
    const float start = kHandStartByMelds[std::clamp(weaveCount, 0, 4)];
    int shown = 0;
    for (int i = 0; i < cardCount; ++i) {
        // Zero entries leave no gap, because the position follows the count of tiles shown and not
        // the index.
        if (cards[i] == 0) continue;
        addTile(cards[i], start + kTileStep * static_cast<float>(shown), kRowY, kTileZOrder, false);
        hand_.push_back(cards[i]);
        ++shown;
    }
    if (winningTile != 0) {
        addTile(winningTile, start + kTileStep * static_cast<float>(shown) + kWinningTileGap, kRowY, kTileZOrder, false);
        winningTile_ = winningTile;
    }
}
