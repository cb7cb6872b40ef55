#include "server/robots/RobotSeats.h"

#include "engine/core/Log.h"
#include "server/game/Table.h"

namespace server::robots {

void RobotSeats::assign(uint16_t chair) {
    if (chair < robots_.size() && !robots_[chair]) {
        robots_[chair] = std::make_unique<Robot>(seed_ * 4 + chair + 1);
    }
}

void RobotSeats::release(uint16_t chair) {
    if (chair < robots_.size()) {
        robots_[chair].reset();
    }
}

int RobotSeats::run(game::Table& table, int maxActions) {
    int taken = 0;
    bool acted = true;
    while (acted && taken < maxActions) {
        acted = false;
        for (uint16_t chair = 0; chair < robots_.size() && taken < maxActions; ++chair) {
            if (!robots_[chair]) {
                continue;
            }
            RobotAction action = robots_[chair]->decide(table.viewFor(chair));
            if (action.kind == RobotAction::Kind::None) {
                continue;
            }
            game::ActionResult result = perform(table, chair, action);
            if (!result.ok()) {
                // A robot that is refused would ask again forever; leave the chair to the time-outs.
                ENGINE_LOG_ERROR("robot on chair %u refused: %s", static_cast<unsigned>(chair), result.reason.c_str());
                continue;
            }
            ++taken;
            acted = true;
        }
    }
    return taken;
}

}  // namespace server::robots
