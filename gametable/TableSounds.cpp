/*
 * Turns a tile value into its voice number from the suit (high four bits) and rank (low four).
 */
#include "gametable/TableSounds.h"

#include "rules/GameLogic.h"

namespace tablesound {

int tileVoice(uint8_t card) {
    if (!rules::CGameLogic::IsValidCard(card)) return -1;
    int rank = card & 0x0F;
    switch (card >> 4) {
        case 0: return 11 + rank;
        // 0x21 has rank 1: 29 + 1 = 30.
        case 1: return 20 + rank;
        case 2: return 29 + rank;
        default: return 51 + rank;
    }
}

}  // namespace tablesound
