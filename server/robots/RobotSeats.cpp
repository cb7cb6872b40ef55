/*
 * Drives the robots of one table. For each robot chair, run() fetches the view, lets
 * thoughtEnough() hold a game move back until its think time is over, and then performs what the
 * robot decides. robots_ and thinking_ are both indexed by chair; a thinking_ entry keeps the task
 * and the time it was first seen. Nothing here sleeps, so the caller uses nextMoveMs() to learn
 * when to call run() again.
 */
#include "server/robots/RobotSeats.h"

#include "engine/core/Log.h"
#include "server/game/Table.h"

namespace server::robots {

namespace {

bool isGameMove(game::SeatTask task) {
    return task == game::SeatTask::ChoosePao || task == game::SeatTask::Act || task == game::SeatTask::AnswerClaim;
}

}  // namespace

// Two turns can bring the same drawn tile; wallLeft and the meld count help tell them apart, so
// that the later one gets its own think time.
bool RobotSeats::Task::operator==(const Task& o) const {
    return task == o.task && drawnTile == o.drawnTile && offerTile == o.offerTile && offerMask == o.offerMask &&
           wallLeft == o.wallLeft && melds == o.melds && listening == o.listening;
}

void RobotSeats::assign(uint16_t chair) {
    if (chair < robots_.size() && !robots_[chair]) {
        // Gives each chair its own seed: table seed 5 yields 21 to 24 for chairs 0 to 3, and seed
        // 6 starts at 25. A chair that already has a robot keeps it, along with the state of its
        // generator.
        robots_[chair] = std::make_unique<Robot>(seed_ * 4 + chair + 1);
        thinking_[chair].reset();
    }
}

void RobotSeats::release(uint16_t chair) {
    if (chair < robots_.size()) {
        robots_[chair].reset();
        thinking_[chair].reset();
    }
}

bool RobotSeats::thoughtEnough(uint16_t chair, const game::SeatView& view) {
    if (clock_ == nullptr || thinkMs_ <= 0 || !isGameMove(view.task)) {
        return true;
    }
    Task task{view.task, view.drawnTile, view.offerTile, view.offerMask, view.wallLeft, view.melds.size(),
              view.listening};
    const int64_t now = clock_->nowMs();
    // An unchanged task keeps its first time stamp; restarting it on each run() would put the move
    // off again and again.
    if (!thinking_[chair] || !(thinking_[chair]->task == task)) {
        thinking_[chair] = Thinking{task, now};
    }
    return now >= thinking_[chair]->since + thinkMs_;
}

int RobotSeats::run(game::Table& table, int maxActions) {
    int taken = 0;
    bool acted = true;
    // Another pass follows each successful one, because a move can hand a task to a chair already
    // passed over.
    while (acted && taken < maxActions) {
        acted = false;
        for (uint16_t chair = 0; chair < robots_.size() && taken < maxActions; ++chair) {
            if (!robots_[chair]) {
                continue;
            }
            game::SeatView view = table.viewFor(chair);
            if (view.task == game::SeatTask::None) {
                thinking_[chair].reset();
                continue;
            }
            if (!thoughtEnough(chair, view)) {
                continue;
            }
            RobotAction action = robots_[chair]->decide(view);
            if (action.kind == RobotAction::Kind::None) {
                continue;
            }
            thinking_[chair].reset();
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

std::optional<int64_t> RobotSeats::nextMoveMs() const {
    std::optional<int64_t> next;
    for (size_t chair = 0; chair < robots_.size(); ++chair) {
        if (robots_[chair] && thinking_[chair]) {
            game::keepEarliest(next, thinking_[chair]->since + thinkMs_);
        }
    }
    return next;
}

}  // namespace server::robots
