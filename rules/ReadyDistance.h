#pragma once
// How far a hand is from ready: the number of tiles it still has to exchange (draw one, discard
// one) before it waits on a winning tile. 0 is a ready hand, -1 a hand that has already won (in
// the 14-tile shape); a 14-tile-shape hand counts as it stands, before its discard. For a robot
// that chooses its discards, not for deciding wins: the win test and the ready-hand tests of
// GameLogic.h stay the judges.
//
// Without a wild tile and without the missing-suit rule the distance is exact for the shape of
// four melds and a pair (or seven pairs under the Qelaro rules, the dragon run counted as a meld
// under the Vesho rules). With wild tiles each one is counted as one tile closer (never below
// -1), and under the missing-suit rule the suit to give up is the one that leaves the hand
// closest: both are estimates, good enough to tell a better discard from a worse one.
#include <cstdint>

#include "rules/GameLogic.h"

namespace rules {

// Larger than any distance a hand can have: melds laid down in all three numbered suits under
// the missing-suit rule, which can never win.
constexpr int kNeverReady = 99;

// `logic` gives the city, the missing-suit rule and the wild tile (ConfigureForTable).
int ReadyDistance(const CGameLogic& logic, const CardIndexArray& hand, const tagWeaveItem* melds, uint8_t meldCount);

}  // namespace rules
