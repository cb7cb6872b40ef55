#pragma once
// The rules engine: tile encoding, the wild (magic) tile, the regional rule switches and the hand
// searches built on them (win test, kongs, ready hands), plus chair-to-seat conversion. The game
// server decides for real; the client uses this to offer choices and prompts.
//
// Count arrays are MAX_INDEX wide, one count per tile index. Melds are passed as an array and a
// count; at most MAX_WEAVE of them are read.
#include <cstdint>

#include "rules/AnalyseItemClass.h"
#include "rules/RefCounted.h"
#include "rules/RuleRecords.h"

namespace rules {

namespace detail {
class HandSummary;
struct WinRules;
}

class CGameLogic : public RefCounted {
public:
    CGameLogic() = default;
    // One reference owned by the caller, who releases it.
    static CGameLogic* createWithNoAutoRelease();

    // Ignored for NO_MAGIC_INDEX, for the current value and for anything that is not a tile index
    // (above 33): once set, a magic index stays.
    void SetMagicIndex(uint8_t magicIndex);
    uint8_t GetMagicIndex() const { return magicIndex_; }
    // cityType CITY_QELARO or CITY_VESHO; queMen non-zero: a win must lack a numbered suit.
    // daJiangMo is kept only under the Vesho rules and consulted by nothing.
    void SetGameCity(int cityType, uint8_t queMen, uint8_t daJiangMo);
    int GetGameCity() const { return cityType_; }
    uint8_t GetQueMen() const { return queMen_; }
    uint8_t GetDaJiangMo() const { return daJiangMo_; }

    static uint8_t SwitchToCardIndex(uint8_t cardData) { return tiles::toIndex(cardData); }
    static uint8_t SwitchToCardData(uint8_t cardIndex) { return tiles::toValue(cardIndex); }
    static bool IsValidCard(uint8_t cardData) { return tiles::isValid(cardData); }
    // Sum of all counts; 255 stands for 255 or more.
    static uint8_t GetCardCount(const CardIndexArray& cardIndex);
    uint8_t GetMagicCardCount(const CardIndexArray& cardIndex) const;
    // Takes one tile of that value out; false (nothing changed) when none is held or the value
    // has no index in the array.
    static bool RemoveCard(CardIndexArray& cardIndex, uint8_t cardData);

    // The win test: ACT_CHI_HU or 0, kind and right bits in result. currentCard 0 = none.
    uint8_t AnalyseChiHuCard(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                             uint8_t weaveCount, uint8_t currentCard, uint32_t chiHuRight,
                             tagChiHuResult& result) const;
    // Four melds and a pair without wild tiles; appends the first split found to the list and
    // returns whether the list is non-empty. substitutes: indices the wild tiles stand in for.
    bool AnalyseCard(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                     uint8_t weaveCount, AnalyseItemArray& analyseItems,
                     const uint8_t substitutes[4]) const;
    // The same with the magic tiles substituted; queYiSeCode 5-7 keeps them out of that suit.
    bool AnalyseMagicCard(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                          uint8_t weaveCount, AnalyseItemArray& analyseItems,
                          uint8_t queYiSeCode) const;
    static bool IsNeedChangeCard(uint8_t cardIndexValue, const CardIndexArray& cardIndex);
    bool IsQiDui(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                 uint8_t weaveCount) const;
    bool IsSiJinDao(const CardIndexArray& cardIndex) const;
    // 0 all three numbered suits present, 5 + s the only missing suit s, 1 two or more missing.
    uint8_t IsQueYiSe(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                      uint8_t weaveCount) const;
    // False only when the melds and the tile together cover all three numbered suits.
    static bool IsEnablePengGang(const tagWeaveItem* weaveItems, uint8_t weaveCount, uint8_t cardData);
    // Kong choices: ACT_GANG or 0. A player who has declared ting passes forbidConcealed.
    uint8_t AnalyseGangCard(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                            uint8_t weaveCount, tagGangCardResult& result, bool forbidConcealed) const;

    // Ready-hand tests. A 13-tile-shape hand: ACT_LISTEN when some tile wins.
    uint8_t AnalyseTingCard3(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                             uint8_t weaveCount) const;
    // A 14-tile-shape hand: flags every index whose discard leaves the hand ready.
    uint8_t AnalyseTingCardEx(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                              uint8_t weaveCount, tagTingCardResult& result) const;
    // A 13-tile-shape hand: flags every index 0-33 that wins as the next tile.
    void AnalyseTingCard2(const CardIndexArray& cardIndex, const tagWeaveItem* weaveItems,
                          uint8_t weaveCount, tagTingCardResult& result) const;

    // View seat of a chair: 1 the local player, then 2, 3, 0 in turn order. playerRule 3 means a
    // three-player room. The caller supplies the local chair, which lives in the session state.
    static uint16_t SwitchViewChairID(uint16_t chair, int playerRule, uint16_t localChair);
    static uint16_t SwitchRepViewChairID(uint16_t chair, uint16_t referenceChair, int playerRule);

private:
    detail::WinRules winRules() const;
    static bool winsWithOneMore(detail::HandSummary& hand, uint8_t index);
    bool readyWithOneMore(detail::HandSummary& hand) const;

    uint8_t magicIndex_ = NO_MAGIC_INDEX;
    int cityType_ = CITY_QELARO;
    uint8_t queMen_ = 0;
    uint8_t daJiangMo_ = 0;
};

}  // namespace rules
