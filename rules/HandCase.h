#pragma once
// A hand written as one line of text, so that the analysis can be driven from tools and compared
// with other implementations:
//   city=0|1 quemen=0|1 dajiang=0|1 magic=HH hand=HH,HH,... melds=KK/HH,KK/HH cur=HH noconcealed=0|1
// Fields are separated by spaces, in any order, each at most once; only hand is required. HH is a
// tile value and KK a weave kind, both two hexadecimal digits; magic and cur 00 mean none.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/GameLogic.h"

namespace rules {

struct HandCase {
    int cityType = CITY_QELARO;
    uint8_t queMen = 0;
    uint8_t daJiangMo = 0;
    uint8_t magicCard = 0;
    CardIndexArray cardIndex{};
    std::vector<tagWeaveItem> weaveItems;
    uint8_t currentCard = 0;
    bool noConcealed = false;
};

// Parses one line; on failure returns false and a short reason in error.
bool ParseHandCase(std::string_view line, HandCase& out, std::string& error);

// Every analysis of one case, on a freshly configured CGameLogic and the same counts.
struct HandCaseReport {
    uint8_t hu = 0;
    uint32_t kind = HU_KIND_NONE;
    uint8_t ting3 = 0;
    uint8_t tingEx = 0;
    std::vector<uint8_t> tingExTiles;  // ascending tile values
    std::vector<uint8_t> ting2Tiles;
    uint8_t gang = 0;
    tagGangCardResult gangCards;
};

HandCaseReport EvaluateHandCase(const HandCase& handCase);

}  // namespace rules
