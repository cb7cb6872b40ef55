#pragma once
// A robot player: a seat controller that looks at what its chair may know (SeatView) and answers
// like a client would. It wins whenever it can, kongs when it can, pengs unless its hand is
// already ready, declares ting when the rules allow it, and otherwise discards the tile that does
// least for its hand.
#include <cstdint>

#include "server/game/GameRandom.h"
#include "server/game/SeatView.h"

namespace server::game {
class Table;
struct ActionResult;
}  // namespace server::game

namespace server::robots {

struct RobotAction {
    enum class Kind { None, Ready, Pao, Discard, Operate, Vote };
    Kind kind = Kind::None;
    uint8_t tile = 0;     // Discard, Operate
    uint16_t code = 0;    // Operate
    uint8_t first = 0;    // Pao
    uint8_t second = 0;   // Pao
    bool agree = true;    // Vote
};

class Robot {
public:
    // The seed makes the robot's free choices (pao values) repeatable.
    explicit Robot(uint64_t seed) : random_(seed) {}

    RobotAction decide(const game::SeatView& view);

private:
    RobotAction act(const game::SeatView& view) const;
    RobotAction answerClaim(const game::SeatView& view) const;

    game::GameRandom random_;
};

// The tile of the hand that a robot would discard (never the wild tile while another exists).
uint8_t chooseDiscard(const game::SeatView& view);

// Carries a decision out at the table.
game::ActionResult perform(game::Table& table, uint16_t chair, const RobotAction& action);

}  // namespace server::robots
