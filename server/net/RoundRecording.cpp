/*
 * Copies a finished round's result, deal and step texts and per-chair counts into the records the
 * store takes.
 */
#include "server/net/RoundRecording.h"

namespace server::net {

RoundToStore roundToStore(int64_t matchId, const game::RoundFinished& round) {
    RoundToStore out;
    out.record.matchId = matchId;
    out.record.roundIndex = round.roundIndex;
    out.record.banker = round.wBankerUser;
    out.record.huUser = round.wHuUser;
    out.record.provideUser = round.wProvideUser;
    out.record.scores = round.lGameScore;
    out.record.dealText = round.dealText;
    out.record.stepText = round.stepText;
    for (size_t chair = 0; chair < out.stats.size(); ++chair) {
        const game::UserTotal& add = round.roundStats[chair];
        // The braces fill ChairRoundStats by position, so self-drawn wins, discard wins, exposed
        // kongs and concealed kongs must stay in that order.
        out.stats[chair] = {add.lSelfDrawnWins, add.lDiscardWins, add.lExposedKongs, add.lConcealedKongs};
    }
    return out;
}

}  // namespace server::net
