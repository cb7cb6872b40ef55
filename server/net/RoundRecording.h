#pragma once
// What the store keeps of a finished round, made from the game's event: the one mapping from the
// game's round to the store's records, used by the table host and by tests that record rounds.
#include <array>
#include <cstdint>

#include "server/game/Events.h"
#include "server/store/StoreTypes.h"

namespace server::net {

struct RoundToStore {
    store::RoundRecord record;
    std::array<store::ChairRoundStats, 4> stats{};  // what the round adds to each chair
};

RoundToStore roundToStore(int64_t matchId, const game::RoundFinished& round);

}  // namespace server::net
