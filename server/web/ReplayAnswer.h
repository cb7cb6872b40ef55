#pragma once
// The replay answer of one stored round: the players with their chairs and their running totals
// after the round, and the round's deal and step texts exactly as the game server recorded them.
#include <cstdint>
#include <string>
#include <vector>

#include "server/store/StoreTypes.h"
#include "server/web/RecordTime.h"

namespace server::web {

// `rounds` are the match's stored rounds (for the running totals); the viewer's seat is marked
// as the current one, and no seat is when the viewer did not play in the match.
std::string replayAnswer(const store::MatchSummary& match, const std::vector<store::RoundRecord>& rounds,
                         const store::RoundRecord& round, uint32_t viewerUserId, const RecordTime& times);

}  // namespace server::web
