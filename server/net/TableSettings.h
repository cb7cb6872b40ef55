#pragma once
// What a game server's tables are configured with (the same for every table of the stack).
#include <cstdint>
#include <memory>

#include "server/game/Wall.h"

namespace server::net {

struct TableSettings {
    int64_t claimTimeoutMs = 15000;
    // An own turn or pao choice waits this long before the table plays for the chair (a player who
    // is away and runs out is played for at once until back); negative: for ever.
    int64_t turnTimeoutMs = 30000;
    // How long a robot takes for each game move, so that a person can follow (0: at once).
    int64_t robotThinkMs = 0;
    int64_t dismissVoteMs = 300000;
    int64_t closeDelayMs = 120000;
    // Empty seats of a waiting table are filled with robots this long after it was created or a
    // seat last changed; negative: only when the creator asks for robots.
    int64_t robotFillAfterMs = 20000;
    // Room cards the owner pays when the first round starts, per four rounds of the match.
    int64_t roomCardsPerFourRounds = 1;
    // The base of every table's seed; each table adds its room number.
    uint64_t seed = 0;
    // Every table takes its walls from here; shuffled walls when empty.
    std::shared_ptr<game::WallSource> wall;

    int64_t roomCardCost(uint16_t playCount) const {
        return roomCardsPerFourRounds * ((playCount + 3) / 4);
    }
};

}  // namespace server::net
