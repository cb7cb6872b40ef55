#pragma once
// The runner's robot player (--robot): while a table scene is shown it plays the runner's own
// seat through the same taps a person makes. It always wins and kongs when offered, pengs when
// the peng brings the hand closer to ready (passing otherwise), declares ting when offered, discards what RobotDiscard picks, confirms the pao choice and goes
// on from the round and match results (to the next round, the totals, back to the lobby). One tap
// at a time, after a short pause so that what moves settles.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace runner {

class PointerInput;

class TableRobot {
public:
    static constexpr double kPauseSeconds = 0.3;

    // Called after every frame with the frame clock.
    void step(PointerInput& pointer, double frameSeconds);

private:
    using Locate = std::function<bool(engine::Vec2& designPoint)>;
    void decide();
    void tapNode(const std::string& name);
    void tapHandTile(uint8_t card, int times);
    bool discard();
    bool pengPays(uint8_t tile);

    std::deque<Locate> taps_;
    bool pressed_ = false;
    engine::Vec2 pressedAt_;
    double readyAt_ = 0;
};

}  // namespace runner
