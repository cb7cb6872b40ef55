#pragma once
// The robots of one table: which chairs they hold, and a step that lets every robot act until
// none has anything left to do (the host calls it after each client action and after poll()).
// With a think time, a robot makes each game move (pao, own turn, claim) only that long after the
// move fell to it on the table's clock, so that people at the table can follow; readiness and
// votes come at once.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "server/game/GameClock.h"
#include "server/robots/Robot.h"

namespace server::robots {

class RobotSeats {
public:
    // seed: the table's seed; each chair's robot derives its own from it.
    explicit RobotSeats(uint64_t seed) : seed_(seed) {}
    // The clock the think time is measured on; 0 ms: robots move at once.
    RobotSeats(uint64_t seed, const game::GameClock& clock, int64_t thinkMs)
        : seed_(seed), clock_(&clock), thinkMs_(thinkMs) {}

    void assign(uint16_t chair);
    void release(uint16_t chair);
    bool holds(uint16_t chair) const { return chair < robots_.size() && robots_[chair] != nullptr; }

    // Lets the robots act in chair order, again and again, until a whole pass does nothing or
    // maxActions have been taken. Returns the number of actions taken.
    int run(game::Table& table, int maxActions = 10000);
    // When a robot that is still thinking will move (call run() then); none when none waits.
    std::optional<int64_t> nextMoveMs() const;

private:
    // What a move fell to a robot for: a new key starts a new think time.
    struct Task {
        game::SeatTask task = game::SeatTask::None;
        uint8_t drawnTile = 0;
        uint8_t offerTile = 0;
        uint16_t offerMask = 0;
        uint8_t wallLeft = 0;
        size_t melds = 0;
        bool listening = false;
        bool operator==(const Task& o) const;
    };
    struct Thinking {
        Task task;
        int64_t since = 0;
    };

    // Whether the robot may move now on this view (its think time, if any, is over).
    bool thoughtEnough(uint16_t chair, const game::SeatView& view);

    uint64_t seed_;
    const game::GameClock* clock_ = nullptr;
    int64_t thinkMs_ = 0;
    std::array<std::unique_ptr<Robot>, 4> robots_;
    std::array<std::optional<Thinking>, 4> thinking_;
};

}  // namespace server::robots
