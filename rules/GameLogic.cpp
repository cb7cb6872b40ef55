/*
 * Answers rule questions about a hand given as tile counts plus laid-down melds. The wild tile and
 * the regional switches are kept between calls and shape the answers, so the setters must run
 * before the tests. The win and ready tests build a HandSummary from the hand and those rules, and
 * the ready tests then add and remove tiles on that one summary. AnalyseCard and AnalyseMagicCard
 * instead record an actual split through the candidate search, while the suit, pair and kong
 * checks read counts and melds directly.
 */
#include "rules/GameLogic.h"

#include <algorithm>

#include "rules/CandidateSearch.h"
#include "rules/HandSummary.h"
#include "rules/SubstitutionOrder.h"
#include "rules/WinSearch.h"

namespace rules {

namespace {

uint8_t clampedWeaves(uint8_t weaveCount) { return std::min(weaveCount, MAX_WEAVE); }

constexpr uint8_t DRAGON_INDICES[3] = {31, 32, 33};

}  // namespace

CGameLogic* CGameLogic::createWithNoAutoRelease() { return new CGameLogic(); }

void CGameLogic::SetMagicIndex(uint8_t magicIndex) {
    if (magicIndex >= MAX_CARD_KIND || magicIndex == magicIndex_) return;
    magicIndex_ = magicIndex;
}

void CGameLogic::SetGameCity(int cityType, uint8_t queMen, uint8_t daJiangMo) {
    cityType_ = cityType;
    queMen_ = queMen;
    // Under other rules the earlier value stays rather than being cleared.
    if (cityType == CITY_VESHO) daJiangMo_ = daJiangMo;
}

// The sum is kept in a wider type and capped, so a large array cannot wrap round to a legal size:
// 270 tiles give 255, not 14, which matters to IsQiDui.
uint8_t CGameLogic::GetCardCount(const CardIndexArray& cardIndex) {
    unsigned total = 0;
    for (uint8_t c : cardIndex) total += c;
    return static_cast<uint8_t>(std::min(total, 255u));
}

uint8_t CGameLogic::GetMagicCardCount(const CardIndexArray& cardIndex) const {
    return magicIndex_ < MAX_CARD_KIND ? cardIndex[magicIndex_] : 0;
}

bool CGameLogic::RemoveCard(CardIndexArray& cardIndex, uint8_t cardData) {
    const uint8_t index = SwitchToCardIndex(cardData);
    if (index >= MAX_INDEX || cardIndex[index] == 0) return false;
    --cardIndex[index];
    return true;
}

detail::WinRules CGameLogic::winRules() const {
    detail::WinRules rules;
    rules.magicIndex = magicIndex_;
    rules.cityType = cityType_;
    rules.queMen = queMen_;
    return rules;
}

// The current tile goes into a copy, so the caller's counts stay as they were. result is filled on
// a loss too: with right 0, a hand that does not win keeps HU_KIND_NONE and returns 0, while the
// same hand with a non-zero right becomes HU_KIND_NORMAL and returns ACT_CHI_HU.
uint8_t CGameLogic::AnalyseChiHuCard(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                                     uint8_t weaveCount, uint8_t currentCard, uint32_t chiHuRight,
                                     tagChiHuResult& result) const {
    result = tagChiHuResult{};
    CardIndexArray hand = cardIndex;
    if (currentCard != 0) {
        const uint8_t index = SwitchToCardIndex(currentCard);
        // The limit matters because 255 + 1 would wrap to 0 and empty the index.
        if (index < MAX_INDEX && hand[index] < 255) ++hand[index];
    }
    uint32_t kind = detail::HandSummary(hand, weaveItems, weaveCount, winRules()).huKind();
    // Only a split into melds marks the right bits; a right passed in makes any hand a win.
    if (kind == HU_KIND_NORMAL) {
        chiHuRight |= ACT_CHI_HU;
    } else if (chiHuRight != 0 && kind == HU_KIND_NONE) {
        kind = HU_KIND_NORMAL;
    }
    result.dwChiHuKind = kind;
    result.dwChiHuRight = chiHuRight;
    return kind != HU_KIND_NONE ? ACT_CHI_HU : 0;
}

// Laid-down melds fill the first slots and the found ones follow; the search refuses a hand that
// would need more than MAX_WEAVE in total, so slot cannot run past the end. Items left in the list
// by an earlier call make the answer true even when this hand has no split, so pass an empty list
// to ask about this hand alone.
bool CGameLogic::AnalyseCard(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                             uint8_t weaveCount, AnalyseItemArray& analyseItems,
                             const uint8_t substitutes[4]) const {
    const uint8_t weaves = clampedWeaves(weaveCount);
    detail::FoundSplit found;
    if (detail::findFirstSplit(cardIndex, weaves, substitutes, cityType_, found)) {
        tagAnalyseItem item;
        int slot = 0;
        for (; slot < weaves; ++slot) {
            item.cbWeaveKind[slot] = static_cast<uint8_t>(weaveItems[slot].wKindOfWeave);
            item.cbCenterCard[slot] = weaveItems[slot].cbCenterCard;
        }
        for (int m = 0; m < found.meldCount; ++m, ++slot) {
            item.cbWeaveKind[slot] = found.melds[m].kind;
            // A found peng carries its index here and a found chow the value of its lowest tile,
            // so a reader must check the kind first.
            item.cbCenterCard[slot] = found.melds[m].centre;
        }
        item.cbCardEye = SwitchToCardData(found.eyeIndex);
        analyseItems.push_back(AnalyseItemClass::create(item));
        return true;
    }
    return !analyseItems.empty();
}

bool CGameLogic::AnalyseMagicCard(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                                  uint8_t weaveCount, AnalyseItemArray& analyseItems,
                                  uint8_t queYiSeCode) const {
    const uint8_t weaves = clampedWeaves(weaveCount);
    // The fast test picks the substitution; the search then records the same split it would have
    // found there. A list that already held items stops the walk after the first try.
    detail::forEachSubstitution(
        cardIndex, magicIndex_, queYiSeCode, [&](const CardIndexArray& work, const uint8_t* subs) {
            if (detail::splitsIntoMelds(work, weaves, subs, cityType_)) {
                // subs goes along with the changed counts so that wild tiles placed on dragons are
                // kept out of dragon runs.
                return AnalyseCard(work, weaveItems, weaves, analyseItems, subs);
            }
            return !analyseItems.empty();
        });
    return !analyseItems.empty();
}

bool CGameLogic::IsNeedChangeCard(uint8_t cardIndexValue, const CardIndexArray& cardIndex) {
    if (cardIndexValue >= MAX_INDEX) return false;
    return detail::isWorthSubstituting(cardIndexValue, cardIndex.data());
}

// An index with 1 or 3 tiles needs one wild tile to become even, and wild tiles left over must
// pair among themselves. Ten paired tiles, two singles and two wild tiles give 2 >= 2 with 0 left,
// so true. Four copies count as two pairs. Without a wild tile the first odd count ends the test.
bool CGameLogic::IsQiDui(const CardIndexArray& cardIndex, const tagWeaveItem*,
                         uint8_t weaveCount) const {
    if (cityType_ != CITY_QELARO || weaveCount != 0 || GetCardCount(cardIndex) != 14) return false;
    const bool hasMagic = magicIndex_ != NO_MAGIC_INDEX;
    int oddIndices = 0;
    for (int i = 0; i < MAX_INDEX; ++i) {
        const uint8_t c = cardIndex[i];
        if (c != 1 && c != 3) continue;
        if (!hasMagic) return false;
        if (i != magicIndex_) ++oddIndices;
    }
    if (!hasMagic) return true;
    const int magic = GetMagicCardCount(cardIndex);
    return magic >= oddIndices && (magic - oddIndices) % 2 == 0;
}

bool CGameLogic::IsSiJinDao(const CardIndexArray& cardIndex) const {
    const uint8_t magic = GetMagicCardCount(cardIndex);
    return magicIndex_ != NO_MAGIC_INDEX && (magic == 4 || magic == 5);
}

uint8_t CGameLogic::IsQueYiSe(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                              uint8_t weaveCount) const {
    bool present[3] = {};
    for (int suit = 0; suit < 3; ++suit) {
        for (int i = suit * 9; i < suit * 9 + 9; ++i) {
            // A wild tile in the hand does not make its suit present.
            if (i != magicIndex_ && cardIndex[i] > 0) present[suit] = true;
        }
    }
    for (int w = 0; w < clampedWeaves(weaveCount); ++w) {
        const int suit = tiles::numberedSuit(weaveItems[w].cbCenterCard);
        if (suit >= 0) present[suit] = true;
    }
    uint8_t code = 0;
    // The first missing suit sets the code and a second one ends the search with 1. With suits 0
    // and 2 present the result is 6; with only suit 0, suit 1 sets 6 and suit 2 then returns 1.
    for (int suit = 0; suit < 3; ++suit) {
        if (present[suit]) continue;
        if (code != 0) return 1;
        code = static_cast<uint8_t>(5 + suit);
    }
    return code;
}

bool CGameLogic::IsEnablePengGang(const tagWeaveItem* weaveItems, uint8_t weaveCount,
                                  uint8_t cardData) {
    bool marked[3] = {};
    for (int w = 0; w < clampedWeaves(weaveCount); ++w) {
        const int suit = tiles::numberedSuit(weaveItems[w].cbCenterCard);
        if (suit >= 0) marked[suit] = true;
    }
    // Below 0x30 the high half of the value is the suit, so 0x25 marks suit 2. Other tiles mark
    // none and leave the answer to the melds.
    if (cardData < 0x30) marked[cardData >> 4] = true;
    return !(marked[0] && marked[1] && marked[2]);
}

uint8_t CGameLogic::AnalyseGangCard(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                                    uint8_t weaveCount, tagGangCardResult& result,
                                    bool forbidConcealed) const {
    result = tagGangCardResult{};
    auto record = [&result](uint8_t card, uint8_t type) {
        result.cbCardData[result.cbCardCount] = card;
        result.cbGangType[result.cbCardCount] = type;
        ++result.cbCardCount;
    };
    // Both loops check the count before they record, so at most four entries are written,
    // concealed kongs first.
    for (int i = 0; i < MAX_INDEX && result.cbCardCount < 4; ++i) {
        if (cardIndex[i] != 4 || i == magicIndex_) continue;
        const uint8_t card = SwitchToCardData(static_cast<uint8_t>(i));
        // The missing-suit rule is asked only here: a concealed kong can bring in a new suit,
        // while an added one extends a peng already laid down.
        if (!forbidConcealed && (queMen_ == 0 || IsEnablePengGang(weaveItems, weaveCount, card))) {
            record(card, GANG_TYPE_CONCEALED);
        }
    }
    for (int w = 0; w < clampedWeaves(weaveCount) && result.cbCardCount < 4; ++w) {
        const uint8_t centre = weaveItems[w].cbCenterCard;
        // A centre that is not a tile has no count to look at.
        if (weaveItems[w].wKindOfWeave != ACT_PENG || !IsValidCard(centre)) continue;
        if (cardIndex[SwitchToCardIndex(centre)] == 1) record(centre, GANG_TYPE_ADDED);
    }
    return result.cbCardCount > 0 ? ACT_GANG : 0;
}

// The tile is taken out again only if it went in. Callers try many tiles on the same summary and
// count on getting it back unchanged.
bool CGameLogic::winsWithOneMore(detail::HandSummary& hand, uint8_t index) {
    const bool added = hand.add(index);
    const bool wins = hand.huKind() != HU_KIND_NONE;
    if (added) hand.remove(index);
    return wins;
}

bool CGameLogic::readyWithOneMore(detail::HandSummary& hand) const {
    if (magicIndex_ == NO_MAGIC_INDEX) {
        // The hint describes the hand as it is now, so it is made on each call; AnalyseTingCardEx
        // changes the hand between calls.
        const detail::NextTileHint hint = hand.nextTileHint();
        for (uint8_t i = 0; i < MAX_CARD_KIND; ++i) {
            if (hint.worthTrying(hand, i) && winsWithOneMore(hand, i)) return true;
        }
        return false;
    }
    // With a wild tile only the wild itself and the three dragons are tried.
    if (winsWithOneMore(hand, magicIndex_)) return true;
    for (uint8_t dragon : DRAGON_INDICES) {
        if (winsWithOneMore(hand, dragon)) return true;
    }
    return false;
}

uint8_t CGameLogic::AnalyseTingCard3(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                                     uint8_t weaveCount) const {
    detail::HandSummary hand(cardIndex, weaveItems, weaveCount, winRules());
    return readyWithOneMore(hand) ? ACT_LISTEN : 0;
}

// Takes out one held tile at a time, tests the rest for readiness and puts the tile back before
// the next index. Only hits are written and result is not cleared, so the caller must pass a fresh
// record; AnalyseTingCard2 overwrites the whole tile range instead.
uint8_t CGameLogic::AnalyseTingCardEx(const CardIndexArray& cardIndex,
                                      const tagWeaveItem* weaveItems, uint8_t weaveCount,
                                      tagTingCardResult& result) const {
    detail::HandSummary hand(cardIndex, weaveItems, weaveCount, winRules());
    bool any = false;
    for (uint8_t i = 0; i < MAX_CARD_KIND; ++i) {
        if (hand.count(i) == 0) continue;
        hand.remove(i);
        if (readyWithOneMore(hand)) {
            result.bCardFlag[i] = true;
            result.nCardLeft[i] = 0;
            result.nReserved[i] = 0;
            any = true;
        }
        hand.add(i);
    }
    return any ? ACT_LISTEN : 0;
}

void CGameLogic::AnalyseTingCard2(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                                  uint8_t weaveCount, tagTingCardResult& result) const {
    detail::HandSummary hand(cardIndex, weaveItems, weaveCount, winRules());
    const detail::NextTileHint hint = hand.nextTileHint();
    // The whole range is gone through even with a wild tile, unlike in readyWithOneMore, because
    // each winning tile has to be named here.
    for (uint8_t i = 0; i < MAX_CARD_KIND; ++i) {
        result.bCardFlag[i] = hint.worthTrying(hand, i) && winsWithOneMore(hand, i);
        result.nCardLeft[i] = 0;
        result.nReserved[i] = 0;
    }
}

uint16_t CGameLogic::SwitchViewChairID(uint16_t chair, int playerRule, uint16_t localChair) {
    return SwitchRepViewChairID(chair, localChair, playerRule);
}

uint16_t CGameLogic::SwitchRepViewChairID(uint16_t chair, uint16_t referenceChair, int playerRule) {
    const uint16_t players = playerRule == 3 ? 3 : 4;
    // The 1 puts the reference chair at seat 1, and adding players keeps the sum from going
    // negative: with four players, reference 3 and chair 0 give 0 - 3 + 1 + 4 = 2.
    const auto shifted = static_cast<uint16_t>(chair - referenceChair + 1 + players);
    return static_cast<uint16_t>(shifted % players);
}

}  // namespace rules
