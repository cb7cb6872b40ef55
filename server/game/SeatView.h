#pragma once
// What one chair may know and do right now, for seat controllers (robots) that decide without
// seeing anything a client would not see.
#include <array>
#include <cstdint>
#include <vector>

#include "server/game/Events.h"
#include "server/game/HandShapes.h"
#include "server/game/TableRule.h"

namespace server::game {

enum class SeatTask {
    None,         // nothing to do now
    Ready,        // ready for the (next) round
    ChoosePao,
    Act,          // own turn: discard, or first a self action
    AnswerClaim,  // an offer on another chair's discard
    Vote,         // a dismiss vote waits for this chair
};

struct SeatView {
    uint16_t chair = kNoChair;
    SeatTask task = SeatTask::None;
    TableRule rule;
    uint8_t magicTile = 0;

    Counts hand{};
    std::vector<WeaveItem> melds;
    uint8_t drawnTile = 0;  // on own turn: the tile just drawn, 0 after a peng
    bool listening = false;
    bool listenFinished = false;

    uint16_t selfMask = 0;  // on own turn: ACT_CHI_HU / ACT_GANG open, ACT_LISTEN when a ting may be declared
    std::vector<uint8_t> kongTiles;  // on own turn: the kongs that may be made
    std::vector<uint8_t> tingDiscards;  // the discards allowed while finishing a ting

    uint16_t offerMask = 0;  // an unanswered claim offer
    uint8_t offerTile = 0;

    // Tiles every chair can see: rivers, melds, and this chair's own hand.
    Counts visible{};
    uint8_t wallLeft = 0;
};

}  // namespace server::game
