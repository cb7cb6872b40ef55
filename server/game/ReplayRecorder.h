#pragma once
// Writes the two replay texts of a round as the client's replay player reads them.
//   deal text: "A:chair:t1:...:tn" per chair (tiles in hexadecimal), then
//              "M:cityType:gameType:magic:flags", then "P:chair:first:second" per chair under the
//              Qelaro rules; records joined by ",".
//   step text: "c:K:x1:..." per step (K one of S O P D X A H T, values in hexadecimal), ending with
//              "c:F:s0:s1:s2:s3" (decimal scores).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "server/game/TableRule.h"

namespace server::game {

// Step kinds of the step text.
constexpr char kStepDraw = 'S';
constexpr char kStepDiscard = 'O';
constexpr char kStepPeng = 'P';
constexpr char kStepKongOfDiscard = 'D';
constexpr char kStepKongAdded = 'X';
constexpr char kStepKongConcealed = 'A';
constexpr char kStepWin = 'H';
constexpr char kStepTing = 'T';
constexpr char kStepFinal = 'F';

// The rule flags of the "M" record: bit 0 缺门, 1 卡子, 2 大将抹, 3 连九, 4 般般高.
uint16_t replayRuleFlags(const TableRule& rule);

class ReplayRecorder {
public:
    void hand(uint16_t chair, const std::vector<uint8_t>& tiles);
    void settings(const TableRule& rule, uint8_t magicTile);
    void pao(uint16_t chair, uint8_t first, uint8_t second);

    void step(uint16_t chair, char kind, const std::vector<unsigned>& values = {});
    void final(const std::array<int32_t, 4>& scores);

    const std::string& dealText() const { return deal_; }
    const std::string& stepText() const { return steps_; }

private:
    static void append(std::string& text, const std::string& record);

    std::string deal_;
    std::string steps_;
};

}  // namespace server::game
