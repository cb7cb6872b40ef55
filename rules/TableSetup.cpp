/*
 * Turns a table's raw rule words and shown tile values into the engine's settings and meld
 * records.
 */
#include "rules/TableSetup.h"

namespace rules {

void ConfigureForTable(CGameLogic& logic, const uint16_t tableRule[TABLE_RULE_WORDS], uint8_t magicCard) {
    logic.SetGameCity(tableRule[0], static_cast<uint8_t>(tableRule[3] & 0xFF),
                      static_cast<uint8_t>(tableRule[5] & 0xFF));
    if (magicCard != 0) logic.SetMagicIndex(CGameLogic::SwitchToCardIndex(magicCard));
}

uint8_t RebuildWeaveItems(const std::vector<uint8_t>& shownTiles, tagWeaveItem weaveItems[MAX_WEAVE]) {
    int shown[MAX_INDEX] = {};
    for (uint8_t tile : shownTiles) {
        // Invalid values are dropped before conversion, since their index could fall outside
        // shown.
        if (CGameLogic::IsValidCard(tile)) ++shown[CGameLogic::SwitchToCardIndex(tile)];
    }
    uint8_t count = 0;
    for (uint8_t i = 0; i < MAX_INDEX && count < MAX_WEAVE; ++i) {
        // Chows are not rebuilt: 0x01 0x02 0x03 gives three counts of 1, all skipped.
        if (shown[i] != 3 && shown[i] != 4) continue;
        weaveItems[count] = tagWeaveItem{};
        weaveItems[count].wKindOfWeave = shown[i] == 3 ? ACT_PENG : ACT_GANG;
        weaveItems[count].cbCenterCard = CGameLogic::SwitchToCardData(i);
        ++count;
    }
    // Entries from count onward keep the caller's contents.
    return count;
}

}  // namespace rules
