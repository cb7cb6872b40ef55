#pragma once
// The table's questions to the rules library, asked of one chair's tiles under the room's rule and
// the round's wild tile. Every answer comes from CGameLogic, configured as every caller does.
#include <cstdint>
#include <vector>

#include "rules/RuleRecords.h"
#include "server/game/HandShapes.h"
#include "server/game/TableRule.h"

namespace server::game {

struct KongChoice {
    uint8_t tile = 0;
    uint8_t type = 0;  // rules::GANG_TYPE_CONCEALED or rules::GANG_TYPE_ADDED
};

class HandAnalysis {
public:
    HandAnalysis(const TableRule& rule, uint8_t magicTile);

    // The win kind (rules::HU_KIND_*) of the hand completed by the tile; HU_KIND_NONE when not a
    // win. hand holds the concealed tiles without the tile.
    uint32_t winKind(const Counts& hand, const std::vector<rules::tagWeaveItem>& melds, uint8_t tile) const;
    // Kongs open to a chair holding hand (14-tile shape) on its own turn.
    std::vector<KongChoice> kongChoices(const Counts& hand, const std::vector<rules::tagWeaveItem>& melds,
                                        bool listening) const;
    // Discards that leave the hand (14-tile shape) ready.
    std::vector<uint8_t> tingDiscards(const Counts& hand, const std::vector<rules::tagWeaveItem>& melds) const;
    // Tiles that would complete the hand (13-tile shape).
    std::vector<uint8_t> waitingTiles(const Counts& hand, const std::vector<rules::tagWeaveItem>& melds) const;
    // Under 缺门 no peng or kong may make the melds cover all three numbered suits.
    bool meldAllowed(const std::vector<rules::tagWeaveItem>& melds, uint8_t tile) const;

    uint8_t magicTile() const { return magicTile_; }

private:
    TableRule rule_;
    uint8_t magicTile_;
};

}  // namespace server::game
