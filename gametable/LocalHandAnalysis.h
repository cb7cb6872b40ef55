#pragma once
// The rules engine set up for the local hand as it lies on the table: the room's rules and wild
// tile, the counts of the hand tiles and the melds laid down. Every ready-hand mark, waiting-tile
// prompt and kong choice of the table starts here; nothing is cached between calls.
#include <cstdint>
#include <vector>

#include "rules/GameLogic.h"
#include "rules/RuleRecords.h"
#include "rules/TableSetup.h"

class SparrowCardControl;

class LocalHandAnalysis {
public:
    // The seat's hand and melds, with the rule and wild tile of its tile layer.
    explicit LocalHandAnalysis(const SparrowCardControl& seat);
    // Any hand: tile values, melds as (kind, tile) pairs.
    LocalHandAnalysis(const std::vector<uint8_t>& hand, const std::vector<rules::tagWeaveItem>& melds,
                      const uint16_t tableRule[rules::TABLE_RULE_WORDS], uint8_t magicCard);

    // A hand of the 14-tile shape: flags the indices whose discard leaves it ready.
    bool readyDiscards(rules::tagTingCardResult& result) const;
    // A hand of the 13-tile shape: whether some tile would complete it.
    bool canBecomeReady() const;
    // The tiles that win after discarding one copy of discard (0: none).
    void winningTilesAfter(uint8_t discard, rules::tagTingCardResult& result) const;
    // The kongs the hand can make now; a player who declared ting makes no concealed kong.
    uint8_t kongChoices(rules::tagGangCardResult& result, bool listening) const;

private:
    void setUp(const std::vector<uint8_t>& hand, const uint16_t tableRule[rules::TABLE_RULE_WORDS], uint8_t magicCard);

    rules::CGameLogic logic_;
    rules::CardIndexArray counts_{};
    rules::tagWeaveItem weaves_[rules::MAX_WEAVE] = {};
    uint8_t weaveCount_ = 0;
};
