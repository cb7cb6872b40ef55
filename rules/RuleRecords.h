#pragma once
// Records exchanged with the rules engine. tagWeaveItem is the 12-byte meld record of the game
// protocol, so that melds received from the server can be analysed as they are.
#include <array>
#include <cstdint>

#include "rules/TileCodes.h"

namespace rules {

struct tagWeaveItem {
    uint16_t wKindOfWeave = 0;  // ACT_PENG, ACT_GANG, a chow bit or ACT_DRAGONS
    uint8_t cbCenterCard = 0;
    uint8_t cbPublicCard = 0;
    uint16_t wProvideUser = 0;
    uint8_t cbWeaveExtra[6] = {};
};
static_assert(sizeof(tagWeaveItem) == 12, "tagWeaveItem is a 12-byte wire record");

// One way of splitting a hand: laid-down melds first, then the melds found in the hand.
struct tagAnalyseItem {
    uint8_t cbCardEye = 0;   // tile value of the pair
    uint8_t bMagicEye = 0;   // left 0
    uint8_t cbWeaveKind[MAX_WEAVE] = {};
    uint8_t cbCenterCard[MAX_WEAVE] = {};  // peng found in the hand: its index; others: tile value
    uint8_t cbCardData[MAX_WEAVE][4] = {};  // left 0
};

struct tagChiHuResult {
    uint32_t dwChiHuKind = HU_KIND_NONE;
    uint32_t dwChiHuRight = 0;
    uint32_t dwReserved = 0;
};
static_assert(sizeof(tagChiHuResult) == 12, "tagChiHuResult is three 32-bit words");

struct tagGangCardResult {
    uint8_t cbCardCount = 0;
    uint8_t cbCardData[4] = {};
    uint8_t cbGangType[4] = {};  // GANG_TYPE_CONCEALED or GANG_TYPE_ADDED
};
static_assert(sizeof(tagGangCardResult) == 9, "tagGangCardResult is 9 bytes");

// Per tile index: a flag (meaning set by the operation that filled it) and two integer arrays the
// analysis zeroes wherever it sets a flag.
struct tagTingCardResult {
    bool bCardFlag[MAX_INDEX] = {};
    int32_t nCardLeft[MAX_INDEX] = {};
    int32_t nReserved[MAX_INDEX] = {};
};
static_assert(sizeof(tagTingCardResult) == 380, "tagTingCardResult is 380 bytes");

// One waiting tile of the prompt list.
struct tagTingPromptResult {
    uint8_t cbCardData = 0;
    int32_t nCardLeft = 0;  // copies not yet seen
    int32_t nReserved = 0;  // always 0
};

using CardIndexArray = std::array<uint8_t, MAX_INDEX>;

}  // namespace rules
