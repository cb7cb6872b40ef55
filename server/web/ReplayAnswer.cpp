/*
 * Builds the JSON a client needs to play back one round. Scores are first summed per chair up to
 * that round, then written beside the players, and the round's recorded texts follow. It reads
 * only its arguments and never the store.
 */
#include "server/web/ReplayAnswer.h"

#include <array>

#include "server/web/JsonAnswer.h"

namespace server::web {

std::string replayAnswer(const store::MatchSummary& match, const std::vector<store::RoundRecord>& rounds,
                         const store::RoundRecord& round, uint32_t viewerUserId, const RecordTime& times) {
    std::array<int64_t, 4> totals{};
    for (const store::RoundRecord& played : rounds) {
        // Rounds are chosen by index, so the list's order does not matter. With chair scores of 5,
        // -3 and 2, replaying round 2 shows 2.
        if (played.roundIndex <= round.roundIndex) {
            for (size_t chair = 0; chair < totals.size(); ++chair) {
                totals[chair] += played.scores[chair];
            }
        }
    }
    JsonAnswer answer;
    answer.beginObject().field("Retcode", 1).field("Messagee", "").beginObject("list").beginArray("userList");
    for (const store::MatchPlayer& player : match.players) {
        answer.beginObject()
            .field("UserID", int64_t{player.userId})
            .field("UserName", player.nickname)
            .field("WinScore", player.chair < totals.size() ? totals[player.chair] : 0)
            .field("ChairID", int64_t{player.chair})
            .field("isCurrent", player.userId == viewerUserId ? 1 : 0)
            .endObject();
    }
    answer.endArray().beginArray("dataList");
    // The data list holds a single entry. Its GameNum is the round's id, whereas the history lists
    // use that key for the match's id.
    answer.beginObject()
        .field("GameNum", std::to_string(round.roundId))
        .field("RoomNum", int64_t{match.roomNumber})
        .field("PlayNum", int64_t{round.roundIndex})
        .field("HandCard", round.dealText)
        .field("OutCard", round.stepText)
        .field("GameType", int64_t{match.rule[2]})
        .field("PlayCount", int64_t{match.rule[1]})
        .field("WriteDate", times.dateTime(round.finishedAt))
        .endObject();
    return answer.endArray().endObject().endObject().text();
}

}  // namespace server::web
