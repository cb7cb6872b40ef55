#pragma once
// The scores of one round. Every score moves between two chairs, so each part, and the round
// total, sums to zero over the table.
//   win: each paying chair (the discarder, or all three others on a self-drawn win) pays the
//        winner the hand's unit (1; 2 for seven pairs or four wild tiles) and the value of each
//        hand-type item; when several chairs win on one discard the discarder pays each of them;
//   kongs: a concealed kong takes 2 from each other chair, a kong added to a peng 1 from each
//        other chair, a kong of a discard 3 from the discarder; kongs count in a drawn round too;
//   pao (Qelaro rules): on each win payment the first row moves the sum of both chairs' first
//        values; the second row does the same on win payments with wins on a discard allowed,
//        and on kong payments in the self-draw mode ("杠跑").
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/game/TableRule.h"

namespace server::game {

enum class KongKind : uint8_t { Concealed, Added, OfDiscard };

struct KongRecord {
    uint16_t konger = 0;
    uint16_t provider = 0;  // the discarder for a kong of a discard, else the konger
    KongKind kind = KongKind::Concealed;
};

struct WinRecord {
    uint16_t winner = 0;
    uint16_t provider = 0;  // the discarder; the winner for a self-drawn win
    uint32_t huKind = 0;    // the hand-type bits
    int unit = 1;
};

struct ScoreInput {
    TableRule rule;
    std::vector<WinRecord> wins;  // none in a drawn round
    std::vector<KongRecord> kongs;
    std::array<uint8_t, 4> firstPao{};
    std::array<uint8_t, 4> secondPao{};
};

using ChairScores = std::array<int32_t, 4>;

struct ScoreSheet {
    ChairScores hu{};
    ChairScores items{};
    ChairScores gangConcealed{};
    ChairScores gangAdded{};
    ChairScores gangOfDiscard{};
    ChairScores firstPao{};
    ChairScores secondPao{};
    ChairScores total{};
};

// The hand unit of a win from its hand-type bits.
int winUnit(uint32_t huKind);

ScoreSheet scoreRound(const ScoreInput& input);

}  // namespace server::game
