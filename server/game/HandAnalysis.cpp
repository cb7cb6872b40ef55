/*
 * Puts one chair's tiles to the rules library and turns its result records into plain values and
 * vectors. The analysing queries each build a newly configured CGameLogic through configuredLogic,
 * so no logic object is kept between calls; only the rule and the wild tile are. Concealed tiles
 * travel as counts per tile index, while the exposed melds go separately as a pointer with a
 * count.
 */
#include "server/game/HandAnalysis.h"

#include "rules/GameLogic.h"
#include "rules/TableSetup.h"

namespace server::game {

namespace {

using LogicHandle = rules::RefHandle<rules::CGameLogic>;

uint8_t weaveCount(const std::vector<rules::tagWeaveItem>& melds) {
    // Caps the count before narrowing it to uint8_t, so the library is never told of more than
    // MAX_WEAVE melds.
    return static_cast<uint8_t>(melds.size() < rules::MAX_WEAVE ? melds.size() : rules::MAX_WEAVE);
}

const rules::tagWeaveItem* weaves(const std::vector<rules::tagWeaveItem>& melds) {
    return melds.empty() ? nullptr : melds.data();
}

}  // namespace

HandAnalysis::HandAnalysis(const TableRule& rule, uint8_t magicTile) : rule_(rule), magicTile_(magicTile) {}

static LogicHandle configuredLogic(const TableRule& rule, uint8_t magicTile) {
    LogicHandle logic = LogicHandle::adopt(rules::CGameLogic::createWithNoAutoRelease());
    // The words are told apart by position alone, so this order must match the one
    // ConfigureForTable reads.
    const uint16_t words[rules::TABLE_RULE_WORDS] = {rule.wGameCity, rule.wPlayCount, rule.wGameType,
                                                     rule.wQueMen,   rule.wKaZi,      rule.wDaJiangMo,
                                                     rule.wLianJiu,  rule.wBanBanGao};
    rules::ConfigureForTable(*logic, words, magicTile);
    return logic;
}

uint32_t HandAnalysis::winKind(const Counts& hand, const std::vector<rules::tagWeaveItem>& melds,
                               uint8_t tile) const {
    LogicHandle logic = configuredLogic(rule_, magicTile_);
    rules::tagChiHuResult result;
    if (logic->AnalyseChiHuCard(hand, weaves(melds), weaveCount(melds), tile, 0, result) == 0) {
        return rules::HU_KIND_NONE;
    }
    return result.dwChiHuKind;
}

std::vector<KongChoice> HandAnalysis::kongChoices(const Counts& hand, const std::vector<rules::tagWeaveItem>& melds,
                                                  bool listening) const {
    LogicHandle logic = configuredLogic(rule_, magicTile_);
    rules::tagGangCardResult result;
    std::vector<KongChoice> choices;
    if (logic->AnalyseGangCard(hand, weaves(melds), weaveCount(melds), result, listening) != 0) {
        // Stops after four choices even if the library reports a higher count, which keeps the
        // reads within the first four entries of both arrays.
        for (uint8_t i = 0; i < result.cbCardCount && i < 4; ++i) {
            choices.push_back(KongChoice{result.cbCardData[i], result.cbGangType[i]});
        }
    }
    return choices;
}

std::vector<uint8_t> HandAnalysis::tingDiscards(const Counts& hand,
                                                const std::vector<rules::tagWeaveItem>& melds) const {
    LogicHandle logic = configuredLogic(rule_, magicTile_);
    rules::tagTingCardResult result;
    std::vector<uint8_t> tiles;
    if (logic->AnalyseTingCardEx(hand, weaves(melds), weaveCount(melds), result) != 0) {
        for (uint8_t i = 0; i < rules::MAX_CARD_KIND; ++i) {
            // The flag alone is not enough: the tile must also be in the hand, or the chair could
            // not discard it.
            if (result.bCardFlag[i] && hand[i] > 0) {
                tiles.push_back(rules::tiles::toValue(i));
            }
        }
    }
    return tiles;
}

std::vector<uint8_t> HandAnalysis::waitingTiles(const Counts& hand,
                                                const std::vector<rules::tagWeaveItem>& melds) const {
    LogicHandle logic = configuredLogic(rule_, magicTile_);
    rules::tagTingCardResult result;
    // The return value is not used. The flags decide the answer, and with none set the list comes
    // back empty.
    logic->AnalyseTingCard2(hand, weaves(melds), weaveCount(melds), result);
    std::vector<uint8_t> tiles;
    for (uint8_t i = 0; i < rules::MAX_CARD_KIND; ++i) {
        if (result.bCardFlag[i]) {
            tiles.push_back(rules::tiles::toValue(i));
        }
    }
    return tiles;
}

bool HandAnalysis::meldAllowed(const std::vector<rules::tagWeaveItem>& melds, uint8_t tile) const {
    // With wQueMen at 0 the library is not asked at all. The check is a static function, so no
    // configured logic is built for it.
    return rule_.wQueMen == 0 || rules::CGameLogic::IsEnablePengGang(weaves(melds), weaveCount(melds), tile);
}

}  // namespace server::game
