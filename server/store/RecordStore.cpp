/*
 * Stores matches with their seats and rounds, and reads them back as summaries and records.
 * beginMatch() must come first, because recordRound() adds each round's results to the seat rows
 * it creates. A match counts as open while ended_at is NULL, and finishMatch() or
 * closeInterruptedMatches() ends it by setting that column. Writes that touch several rows run in
 * one Transaction, so they are kept or undone together; the readers hold the connection's lock for
 * all their queries.
 */
#include "server/store/RecordStore.h"

namespace server::store {

namespace {

// The column `dismissed`: 0 played to the end, 1 dismissed by a vote, 2 interrupted by a stop.
constexpr int kInterruptedMatch = 2;

}  // namespace

namespace {

// readRound() depends on this order: positions 6 to 9 are the scores of chairs 0 to 3, and the
// texts and the time follow at 10 to 12. A column added in the middle shifts the positions after
// it.
#define ROUND_COLUMNS                                                                                   \
    "round_id, match_id, round_index, banker, hu_user, provide_user, score0, score1, score2, score3, " \
    "deal_text, step_text, finished_at"

RoundRecord readRound(const Statement& row) {
    RoundRecord round;
    round.roundId = row.columnInt(0);
    round.matchId = row.columnInt(1);
    round.roundIndex = static_cast<int>(row.columnInt(2));
    round.banker = static_cast<uint16_t>(row.columnInt(3));
    round.huUser = static_cast<uint16_t>(row.columnInt(4));
    round.provideUser = static_cast<uint16_t>(row.columnInt(5));
    for (int i = 0; i < 4; ++i) {
        round.scores[static_cast<size_t>(i)] = static_cast<int32_t>(row.columnInt(6 + i));
    }
    round.dealText = row.columnText(10);
    round.stepText = row.columnText(11);
    round.finishedAt = row.columnInt(12);
    return round;
}

}  // namespace

// Writes a seat row for each of the four chairs, since recordRound() later fails unless its update
// finds exactly one row per chair.
std::optional<int64_t> RecordStore::beginMatch(int64_t roomId, const std::array<SeatedPlayer, 4>& players) {
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return std::nullopt;
    }
    Statement insert(ctx_.db.handle(), "INSERT INTO matches (room_id, started_at) VALUES (?1, ?2)");
    insert.bind(1, roomId).bind(2, ctx_.now());
    if (!insert.run()) {
        return std::nullopt;
    }
    // Read before the seats are inserted, because those inserts can change the connection's last
    // insert id.
    int64_t matchId = ctx_.db.lastInsertId();
    for (size_t chair = 0; chair < players.size(); ++chair) {
        Statement seat(ctx_.db.handle(),
                       "INSERT INTO match_players (match_id, chair, user_id, nickname) VALUES (?1, ?2, ?3, ?4)");
        // The nickname is copied into the match, and match() reads it from there, so a later
        // change to the account does not alter old results.
        seat.bind(1, matchId)
            .bind(2, static_cast<int64_t>(chair))
            .bind(3, static_cast<int64_t>(players[chair].userId))
            .bind(4, players[chair].nickname);
        if (!seat.run()) {
            return std::nullopt;
        }
    }
    if (!tx.commit()) {
        return std::nullopt;
    }
    return matchId;
}

// Stores the round, adds its scores and win and kong counts to the four seats and raises the
// match's played count, all in one transaction. A failure at any step gives none and leaves the
// totals as they were.
std::optional<int64_t> RecordStore::recordRound(const RoundRecord& round,
                                                const std::array<ChairRoundStats, 4>& stats) {
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return std::nullopt;
    }
    Statement insert(ctx_.db.handle(),
                     "INSERT INTO rounds (match_id, round_index, banker, hu_user, provide_user, score0, score1, "
                     "score2, score3, deal_text, step_text, finished_at) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    insert.bind(1, round.matchId)
        .bind(2, static_cast<int64_t>(round.roundIndex))
        .bind(3, static_cast<int64_t>(round.banker))
        .bind(4, static_cast<int64_t>(round.huUser))
        .bind(5, static_cast<int64_t>(round.provideUser));
    // Chairs 0 to 3 fill parameters 6 to 9, which is why the deal text goes on at 10.
    for (int i = 0; i < 4; ++i) {
        insert.bind(6 + i, static_cast<int64_t>(round.scores[static_cast<size_t>(i)]));
    }
    // The finishing time is taken from ctx_.now(); the finishedAt and roundId in the passed record
    // are not used.
    insert.bind(10, round.dealText).bind(11, round.stepText).bind(12, ctx_.now());
    if (!insert.run()) {
        return std::nullopt;
    }
    int64_t roundId = ctx_.db.lastInsertId();
    for (size_t chair = 0; chair < stats.size(); ++chair) {
        // The sums are made in SQL on the stored values: a seat at 12 with a round score of -5
        // ends at 7.
        Statement totals(ctx_.db.handle(),
                         "UPDATE match_players SET total_score = total_score + ?1, self_drawn = self_drawn + ?2, "
                         "discard_wins = discard_wins + ?3, exposed_kongs = exposed_kongs + ?4, "
                         "concealed_kongs = concealed_kongs + ?5 WHERE match_id = ?6 AND chair = ?7");
        totals.bind(1, static_cast<int64_t>(round.scores[chair]))
            .bind(2, static_cast<int64_t>(stats[chair].selfDrawnWins))
            .bind(3, static_cast<int64_t>(stats[chair].discardWins))
            .bind(4, static_cast<int64_t>(stats[chair].exposedKongs))
            .bind(5, static_cast<int64_t>(stats[chair].concealedKongs))
            .bind(6, round.matchId)
            .bind(7, static_cast<int64_t>(chair));
        // An update that matches no seat is no error to SQLite, so the change count has to show
        // it. Returning here also takes back the round row and the chairs already updated.
        if (!totals.run() || ctx_.db.changes() != 1) {
            return std::nullopt;
        }
    }
    // Changes in the same commit as the round row, so the count does not run ahead of the stored
    // rounds.
    Statement played(ctx_.db.handle(), "UPDATE matches SET played_count = played_count + 1 WHERE match_id = ?1");
    played.bind(1, round.matchId);
    if (!played.run() || !tx.commit()) {
        return std::nullopt;
    }
    return roundId;
}

// The first ending stands: for a match already ended, or an unknown id, the condition matches no
// row and the result is false.
bool RecordStore::finishMatch(int64_t matchId, bool dismissed) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement update(ctx_.db.handle(),
                     "UPDATE matches SET dismissed = ?1, ended_at = ?2 WHERE match_id = ?3 AND ended_at IS NULL");
    update.bind(1, dismissed ? 1 : 0).bind(2, ctx_.now()).bind(3, matchId);
    return update.run() && ctx_.db.changes() == 1;
}

// Ends every match that has no end time, with no way to tell one still being played from one left
// over. It therefore has to run before new matches begin. A result of 0 means either that none was
// open or that the update failed.
int RecordStore::closeInterruptedMatches() {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement update(ctx_.db.handle(), "UPDATE matches SET dismissed = ?1, ended_at = ?2 WHERE ended_at IS NULL");
    update.bind(1, kInterruptedMatch).bind(2, ctx_.now());
    return update.run() ? ctx_.db.changes() : 0;
}

// The inner join means that a match whose room row is gone gives none, just like an unknown id.
std::optional<MatchSummary> RecordStore::match(int64_t matchId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(),
                    "SELECT m.match_id, m.room_id, r.room_number, r.owner_user_id, r.game_city, r.play_count, "
                    "r.game_type, r.que_men, r.ka_zi, r.da_jiang_mo, r.lian_jiu, r.ban_ban_gao, m.played_count, "
                    "m.dismissed, m.started_at, m.ended_at FROM matches m JOIN rooms r ON r.room_id = m.room_id "
                    "WHERE m.match_id = ?1");
    query.bind(1, matchId);
    if (!query.step()) {
        return std::nullopt;
    }
    MatchSummary summary;
    summary.matchId = query.columnInt(0);
    summary.roomId = query.columnInt(1);
    summary.roomNumber = static_cast<uint32_t>(query.columnInt(2));
    summary.ownerUserId = static_cast<uint32_t>(query.columnInt(3));
    // The rule values are columns 4 to 11, from game_city to ban_ban_gao, in the order of the
    // array. The array must hold eight entries to match them, as played_count follows at 12.
    for (size_t i = 0; i < summary.rule.size(); ++i) {
        summary.rule[i] = static_cast<uint16_t>(query.columnInt(static_cast<int>(4 + i)));
    }
    summary.playedCount = static_cast<int>(query.columnInt(12));
    // One column feeds both flags: 1 sets dismissed, 2 sets interrupted, and 0 leaves both false.
    summary.dismissed = query.columnInt(13) == 1;
    summary.interrupted = query.columnInt(13) == kInterruptedMatch;
    summary.startedAt = query.columnInt(14);
    // columnInt() would turn NULL into 0, so the test is needed to leave endedAt untouched for an
    // open match.
    if (!query.columnIsNull(15)) {
        summary.endedAt = query.columnInt(15);
    }
    Statement players(ctx_.db.handle(),
                      "SELECT chair, user_id, nickname, total_score, self_drawn, discard_wins, exposed_kongs, "
                      "concealed_kongs FROM match_players WHERE match_id = ?1 ORDER BY chair");
    players.bind(1, matchId);
    while (players.step()) {
        MatchPlayer player;
        player.chair = static_cast<uint16_t>(players.columnInt(0));
        player.userId = static_cast<uint32_t>(players.columnInt(1));
        player.nickname = players.columnText(2);
        player.totalScore = static_cast<int32_t>(players.columnInt(3));
        player.selfDrawnWins = static_cast<int32_t>(players.columnInt(4));
        player.discardWins = static_cast<int32_t>(players.columnInt(5));
        player.exposedKongs = static_cast<int32_t>(players.columnInt(6));
        player.concealedKongs = static_cast<int32_t>(players.columnInt(7));
        summary.players.push_back(player);
    }
    return summary;
}

std::vector<MatchSummary> RecordStore::matchesOfUser(uint32_t userId, int limit) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    std::vector<int64_t> ids;
    {
        // DISTINCT lists a match once even if the user holds several of its chairs. The highest
        // ids come first, and SQLite takes a negative limit as no limit.
        Statement query(ctx_.db.handle(),
                        "SELECT DISTINCT match_id FROM match_players WHERE user_id = ?1 "
                        "ORDER BY match_id DESC LIMIT ?2");
        query.bind(1, static_cast<int64_t>(userId)).bind(2, static_cast<int64_t>(limit));
        while (query.step()) {
            ids.push_back(query.columnInt(0));
        }
    }
    std::vector<MatchSummary> result;
    // match() locks the mutex again, which works because it is recursive. A match that cannot be
    // loaded is left out, so the list can be shorter than the number of ids found.
    for (int64_t id : ids) {
        if (std::optional<MatchSummary> summary = match(id)) {
            result.push_back(std::move(*summary));
        }
    }
    return result;
}

// Rounds come in playing order by round_index. An unknown match, one without rounds and a query
// that fails at once all give an empty list.
std::vector<RoundRecord> RecordStore::roundsOfMatch(int64_t matchId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(), "SELECT " ROUND_COLUMNS " FROM rounds WHERE match_id = ?1 ORDER BY round_index");
    query.bind(1, matchId);
    std::vector<RoundRecord> rounds;
    while (query.step()) {
        rounds.push_back(readRound(query));
    }
    return rounds;
}

std::optional<RoundRecord> RecordStore::round(int64_t roundId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(), "SELECT " ROUND_COLUMNS " FROM rounds WHERE round_id = ?1");
    query.bind(1, roundId);
    if (!query.step()) {
        return std::nullopt;
    }
    return readRound(query);
}

}  // namespace server::store
