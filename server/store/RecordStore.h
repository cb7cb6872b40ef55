#pragma once
// Matches and their rounds. Every finished round is written together with the players' running
// totals in one transaction, so a match survives a restart with exactly its finished rounds.
#include <array>
#include <optional>
#include <vector>

#include "server/store/StoreContext.h"
#include "server/store/StoreTypes.h"

namespace server::store {

struct SeatedPlayer {
    uint32_t userId = 0;
    std::string nickname;
};

class RecordStore {
public:
    explicit RecordStore(StoreContext& context) : ctx_(context) {}

    std::optional<int64_t> beginMatch(int64_t roomId, const std::array<SeatedPlayer, 4>& players);
    // Stores the round (its id is assigned here and returned) and adds its scores and statistics
    // to the match totals.
    std::optional<int64_t> recordRound(const RoundRecord& round, const std::array<ChairRoundStats, 4>& stats);
    bool finishMatch(int64_t matchId, bool dismissed);
    // At start-up: ends the matches a stopped or killed server left running, as interrupted,
    // with the rounds they finished kept. The number closed.
    int closeInterruptedMatches();

    std::optional<MatchSummary> match(int64_t matchId);
    // The user's matches, newest first.
    std::vector<MatchSummary> matchesOfUser(uint32_t userId, int limit);
    std::vector<RoundRecord> roundsOfMatch(int64_t matchId);
    std::optional<RoundRecord> round(int64_t roundId);

private:
    StoreContext& ctx_;
};

}  // namespace server::store
