#pragma once
// The robots of one table: which chairs they hold, and a step that lets every robot act until
// none has anything left to do (the host calls it after each client action and after poll()).
#include <array>
#include <memory>

#include "server/robots/Robot.h"

namespace server::robots {

class RobotSeats {
public:
    // seed: the table's seed; each chair's robot derives its own from it.
    explicit RobotSeats(uint64_t seed) : seed_(seed) {}

    void assign(uint16_t chair);
    void release(uint16_t chair);
    bool holds(uint16_t chair) const { return chair < robots_.size() && robots_[chair] != nullptr; }

    // Lets the robots act in chair order, again and again, until a whole pass does nothing or
    // maxActions have been taken. Returns the number of actions taken.
    int run(game::Table& table, int maxActions = 10000);

private:
    uint64_t seed_;
    std::array<std::unique_ptr<Robot>, 4> robots_;
};

}  // namespace server::robots
