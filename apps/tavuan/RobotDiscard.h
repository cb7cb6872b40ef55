#pragma once
// Which tile the runner's robot discards: one that keeps the hand ready, the one leaving the
// most winning copies, by the client's own ready-hand analysis; otherwise the one that leaves the
// hand fewest exchanges from ready (rules/ReadyDistance.h), among those the one the most unseen
// tiles would improve, then by a simple tile-value rule (the tile with the fewest partners goes
// first: lone honours, then lone terminals). The wild tile stays while anything else can go.
#include <cstdint>
#include <functional>
#include <vector>

#include "rules/RuleRecords.h"
#include "rules/TableSetup.h"

namespace runner {

struct RobotHand {
    std::vector<uint8_t> tiles;               // the hand as it lies (14-tile shape)
    std::vector<rules::tagWeaveItem> melds;   // kind and tile of each meld
    const uint16_t* tableRule = nullptr;      // eight words
    uint8_t magicCard = 0;
    std::function<int32_t(uint8_t cardIndex)> cardLeft;  // copies not seen yet
};

// `allowed`: the tiles that may go (empty: any tile of the hand). 0 when none may.
uint8_t chooseRobotDiscard(const RobotHand& hand, const std::vector<uint8_t>& allowed);

// Whether to peng `tile` with a hand of the 13-tile shape: only when the peng, with the best
// discard after it, leaves the hand fewer exchanges from ready than passing does. A peng that
// gains nothing breaks up the hand's pairs and shapes for good.
bool robotTakesPeng(const RobotHand& hand, uint8_t tile);

}  // namespace runner
