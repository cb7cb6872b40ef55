/*
 * Puts a hand into the form the rules engine works on and hands ready-hand and kong questions to
 * it. Both constructors go through setUp, which configures the engine for the table and counts the
 * tiles by index, and then copy the melds. The queries are const and read only these members, so
 * an object describes the hand as it was at construction and has to be built again once the hand
 * changes.
 */
#include "gametable/LocalHandAnalysis.h"

#include "gametable/SparrowCardControl.h"
#include "gametable/SparrowCardLayer.h"
#include "rules/TingPrompt.h"

namespace {
const uint16_t kNoRule[rules::TABLE_RULE_WORDS] = {};
}

LocalHandAnalysis::LocalHandAnalysis(const SparrowCardControl& seat) {
    const SparrowCardLayer* layer = seat.getCardLayer();
    // A seat without a tile layer gets kNoRule and wild tile 0, so a rule array is still there to
    // pass on.
    setUp(seat.handCardValues(), layer ? layer->getTableRule() : kNoRule, layer ? layer->getMagicCard() : 0);
    for (const SparrowCardControl::Meld& meld : seat.getMelds()) {
        // weaves_ has MAX_WEAVE slots; melds beyond them are dropped.
        if (weaveCount_ >= rules::MAX_WEAVE) break;
        rules::tagWeaveItem& weave = weaves_[weaveCount_++];
        weave.wKindOfWeave = meld.kind;
        weave.cbCenterCard = meld.card;
        weave.cbPublicCard = meld.concealed ? 0 : 1;
    }
}

LocalHandAnalysis::LocalHandAnalysis(const std::vector<uint8_t>& hand, const std::vector<rules::tagWeaveItem>& melds,
                                     const uint16_t tableRule[rules::TABLE_RULE_WORDS], uint8_t magicCard) {
    setUp(hand, tableRule, magicCard);
    for (const rules::tagWeaveItem& meld : melds) {
        if (weaveCount_ >= rules::MAX_WEAVE) break;
        weaves_[weaveCount_++] = meld;
    }
}

void LocalHandAnalysis::setUp(const std::vector<uint8_t>& hand, const uint16_t tableRule[rules::TABLE_RULE_WORDS],
                              uint8_t magicCard) {
    rules::ConfigureForTable(logic_, tableRule, magicCard);
    for (uint8_t card : hand) {
        // The index goes straight into counts_, so invalid values are skipped first. Two equal
        // tiles raise one count to 2.
        if (rules::CGameLogic::IsValidCard(card)) ++counts_[rules::CGameLogic::SwitchToCardIndex(card)];
    }
}

bool LocalHandAnalysis::readyDiscards(rules::tagTingCardResult& result) const {
    // Clears flags left by an earlier call, which the scan below would otherwise count as hits.
    result = rules::tagTingCardResult{};
    logic_.AnalyseTingCardEx(counts_, weaves_, weaveCount_, result);
    for (bool flagged : result.bCardFlag) {
        if (flagged) return true;
    }
    return false;
}

bool LocalHandAnalysis::canBecomeReady() const {
    return logic_.AnalyseTingCard3(counts_, weaves_, weaveCount_) == rules::ACT_LISTEN;
}

void LocalHandAnalysis::winningTilesAfter(uint8_t discard, rules::tagTingCardResult& result) const {
    rules::TingCardPrompt(logic_, counts_, weaves_, weaveCount_, discard, result);
}

uint8_t LocalHandAnalysis::kongChoices(rules::tagGangCardResult& result, bool listening) const {
    result = rules::tagGangCardResult{};
    return logic_.AnalyseGangCard(counts_, weaves_, weaveCount_, result, listening);
}
