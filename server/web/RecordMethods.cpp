// Match history and replays. Every query names the caller by user id and password and sees only
// matches the caller played in; a replay code opens its round to any signed-in player.
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "server/web/DecimalText.h"
#include "server/web/JsonAnswer.h"
#include "server/web/MethodHandlers.h"
#include "server/web/ReplayAnswer.h"
#include "server/web/ServiceMethods.h"

namespace server::web {

namespace {

constexpr int kHistoryLimit = 50;
// Longer codes are turned away before the store is asked.
constexpr size_t kMaxReplayCodeDigits = 10;  // what the client's keypad lets a player type

const char* const kSignInRefused = "用户验证失败，请重新登录";
const char* const kNoSuchMatch = "没有找到该对局记录";
const char* const kNoSuchRound = "没有找到该局记录";

// Gives the user id once the password has been verified, or nothing. A malformed id, an empty
// password and a wrong password look alike to the callers, which answer them with one message.
std::optional<uint32_t> signedIn(ServiceContext& context, const SoapRequest& request) {
    std::optional<uint32_t> userId = parseUserId(argument(request, "UserID"));
    const std::string& password = argument(request, "PWD");
    if (!userId || password.empty() || !context.store.accounts().verifySecret(*userId, password)) {
        return std::nullopt;
    }
    return userId;
}

bool playedIn(const store::MatchSummary& match, uint32_t userId) {
    return std::any_of(match.players.begin(), match.players.end(),
                       [userId](const store::MatchPlayer& player) { return player.userId == userId; });
}

// The caller's match named by its number and room number.
std::optional<store::MatchSummary> ownMatch(ServiceContext& context, const SoapRequest& request, uint32_t userId) {
    // Both numbers must parse before the store is read. Room number 0 is accepted, while match
    // numbers start at 1.
    std::optional<int64_t> matchId =
        parseDecimal(argument(request, "GameNum"), 1, std::numeric_limits<int64_t>::max());
    std::optional<int64_t> roomNumber = parseDecimal(argument(request, "RoomNum"), 0, 999999);
    if (!matchId || !roomNumber) {
        return std::nullopt;
    }
    std::optional<store::MatchSummary> match = context.store.records().match(*matchId);
    // A wrong room number or a match the caller did not play in gives the same empty result as an
    // unknown match, so the answer does not reveal that someone else's match exists.
    if (!match || match->roomNumber != *roomNumber || !playedIn(*match, userId)) {
        return std::nullopt;
    }
    return match;
}

// Finds a round by its stored index, not by its position in the list, so gaps or a different order
// do no harm. The round is returned as a copy, which lets callers pass a temporary list.
std::optional<store::RoundRecord> roundNumbered(const std::vector<store::RoundRecord>& rounds,
                                                const std::string& playNum) {
    std::optional<int64_t> index = parseDecimal(playNum, 1, std::numeric_limits<int>::max());
    if (!index) {
        return std::nullopt;
    }
    for (const store::RoundRecord& round : rounds) {
        if (round.roundIndex == *index) {
            return round;
        }
    }
    return std::nullopt;
}

// A dismissed or interrupted match whose rounds did not all finish lists the round it stopped in
// as missed.
bool endsWithMissedRound(const store::MatchSummary& match) {
    // rule[1] is used as the planned number of rounds. A dismissed match with 5 of 8 rounds played
    // has a missed round; one dismissed after 8 of 8 has none.
    return (match.dismissed || match.interrupted) && match.playedCount < match.rule[1];
}

// Writes three keys per player into the object the caller has open, numbered from chair + 1: chair
// 0 gives UserID_1, UserName_1 and UserScore_1. With roundScores the score is that round's; with
// null it is the player's total for the match.
void writeSeats(JsonAnswer& answer, const store::MatchSummary& match, const std::array<int32_t, 4>* roundScores) {
    for (const store::MatchPlayer& player : match.players) {
        std::string seat = std::to_string(player.chair + 1);
        // The remainder keeps the index inside the four scores whatever chair number is stored.
        int64_t score = roundScores != nullptr ? (*roundScores)[player.chair % 4] : player.totalScore;
        answer.field(("UserID_" + seat).c_str(), int64_t{player.userId})
            .field(("UserName_" + seat).c_str(), player.nickname)
            .field(("UserScore_" + seat).c_str(), score);
    }
}

// Fetches the whole match's rounds again because the replay shows running totals, which need the
// rounds before this one too.
std::string replayOf(ServiceContext& context, const store::MatchSummary& match, const store::RoundRecord& round,
                     uint32_t viewer) {
    return replayAnswer(match, context.store.records().roundsOfMatch(match.matchId), round, viewer, context.times);
}

}  // namespace

// Lists the caller's matches with final totals, at most kHistoryLimit of them. GameNum and RoomNum
// from an entry are what the other record calls expect back to name the match.
std::string getRecordRoomGameList(ServiceContext& context, const SoapRequest& request) {
    std::optional<uint32_t> userId = signedIn(context, request);
    if (!userId) {
        return failureAnswer(kSignInRefused);
    }
    JsonAnswer answer;
    answer.beginObject().field("Retcode", 1).field("Messagee", "").beginArray("list");
    for (const store::MatchSummary& match : context.store.records().matchesOfUser(*userId, kHistoryLimit)) {
        // A match dismissed before any round finished is still listed, with a PlayCount of 0.
        if (match.playedCount == 0 && !match.dismissed) {
            continue;  // nothing to look back at yet
        }
        // The match number goes out as text, while smaller numbers such as PlayCount are JSON
        // numbers.
        answer.beginObject().field("GameNum", std::to_string(match.matchId));
        writeSeats(answer, match, nullptr);
        answer.field("PlayCount", int64_t{match.playedCount})
            .field("RoomNum", int64_t{match.roomNumber})
            .field("Time1", context.times.dateTime(match.startedAt))
            .field("Time2", match.endedAt ? context.times.dateTime(*match.endedAt) : std::string())
            .field("CityType", int64_t{match.rule[0]})
            .endObject();
    }
    return answer.endArray().endObject().text();
}

// Answers one match in two lists: userList names the players, and infoList holds an entry per
// stored round, followed by a missed round when the match stopped early.
std::string getRecordRoomGameInfo(ServiceContext& context, const SoapRequest& request) {
    std::optional<uint32_t> userId = signedIn(context, request);
    if (!userId) {
        return failureAnswer(kSignInRefused);
    }
    std::optional<store::MatchSummary> match = ownMatch(context, request, *userId);
    if (!match) {
        return failureAnswer(kNoSuchMatch);
    }
    JsonAnswer answer;
    answer.beginObject().field("Retcode", 1).field("Messagee", "").beginObject("list").beginArray("userList");
    for (const store::MatchPlayer& player : match->players) {
        std::string seat = std::to_string(player.chair + 1);
        answer.beginObject()
            .field(("UserID_" + seat).c_str(), int64_t{player.userId})
            .field(("UserName_" + seat).c_str(), player.nickname)
            .endObject();
    }
    answer.endArray().beginArray("infoList");
    // Tracks the highest round index seen, so the missed round gets the next number even if the
    // store returns rounds out of order. It stays 0 with no stored rounds, which makes the missed
    // round number 1.
    int lastIndex = 0;
    for (const store::RoundRecord& round : context.store.records().roundsOfMatch(match->matchId)) {
        answer.beginObject().field("PlayNum", int64_t{round.roundIndex});
        writeSeats(answer, *match, &round.scores);
        // In this list Time1 is the date and Time2 the time of day of a single moment, unlike the
        // match list, where they are start and end.
        answer.field("Time1", context.times.date(round.finishedAt))
            .field("Time2", context.times.time(round.finishedAt))
            .field("IsMissed", 0)
            .endObject();
        lastIndex = std::max(lastIndex, round.roundIndex);
    }
    if (endsWithMissedRound(*match)) {
        // The missed round has no stored scores, so zeros are passed. Passing null instead would
        // make writeSeats print the match totals.
        const std::array<int32_t, 4> none{};
        // A match without an end time falls back to its start, so the entry still carries a date.
        int64_t when = match->endedAt.value_or(match->startedAt);
        answer.beginObject().field("PlayNum", int64_t{lastIndex + 1});
        writeSeats(answer, *match, &none);
        answer.field("Time1", context.times.date(when))
            .field("Time2", context.times.time(when))
            .field("IsMissed", 1)
            .endObject();
    }
    return answer.endArray().endObject().endObject().text();
}

// A round of one of the signed-in user's own matches, or the refusal to answer with.
struct OwnRound {
    // When round is set, match and userId are set too and refusal is empty. When round is empty,
    // refusal holds the finished answer, so callers need to test round alone.
    uint32_t userId = 0;
    std::optional<store::MatchSummary> match;
    std::optional<store::RoundRecord> round;
    std::string refusal;
};

// Checks run from sign-in to match to round, and the first failure fills the refusal. A missing
// round leaves match set, so a filled match alone does not mean success.
OwnRound ownRound(ServiceContext& context, const SoapRequest& request) {
    OwnRound found;
    std::optional<uint32_t> userId = signedIn(context, request);
    if (!userId) {
        found.refusal = failureAnswer(kSignInRefused);
        return found;
    }
    found.userId = *userId;
    found.match = ownMatch(context, request, *userId);
    if (!found.match) {
        found.refusal = failureAnswer(kNoSuchMatch);
        return found;
    }
    found.round = roundNumbered(context.store.records().roundsOfMatch(found.match->matchId),
                                argument(request, "PlayNum"));
    if (!found.round) {
        found.refusal = failureAnswer(kNoSuchRound);
    }
    return found;
}

// Replays a round of the caller's own match; the caller's seat is the one marked as current.
std::string getRecordRoomOutDate(ServiceContext& context, const SoapRequest& request) {
    OwnRound found = ownRound(context, request);
    if (!found.round) {
        return found.refusal;
    }
    return replayOf(context, *found.match, *found.round, found.userId);
}

// Hands out the code for a round after the same ownership checks as the replay itself. Whoever
// receives the code can then open the round through getRecordRoomOutDateByShareCode.
std::string getRecordRoomOutDateShareInfo(ServiceContext& context, const SoapRequest& request) {
    OwnRound found = ownRound(context, request);
    if (!found.round) {
        return found.refusal;
    }
    std::optional<std::string> code = context.store.service().replayCodeFor(found.round->roundId);
    if (!code) {
        return failureAnswer("获取回放码失败，请稍后再试");
    }
    return JsonAnswer().beginObject().field("Retcode", 1).field("Messagee", "").field("Content", *code).endObject().text();
}

// Asks only for a valid sign-in and deliberately skips the playedIn check, since the code itself
// grants access to the round.
std::string getRecordRoomOutDateByShareCode(ServiceContext& context, const SoapRequest& request) {
    std::optional<uint32_t> userId = signedIn(context, request);
    if (!userId) {
        return failureAnswer(kSignInRefused);
    }
    const std::string& code = argument(request, "ShareCode");
    // The code stays text and is never converted to a number, so leading zeros reach the lookup
    // unchanged.
    bool digits = !code.empty() && code.size() <= kMaxReplayCodeDigits &&
                  std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
    // Each lookup runs only if the one before it found something: code to round id, id to round,
    // round to match. A set match therefore guarantees a set round, which the dereference below
    // relies on.
    std::optional<int64_t> roundId = digits ? context.store.service().roundForReplayCode(code) : std::nullopt;
    std::optional<store::RoundRecord> round = roundId ? context.store.records().round(*roundId) : std::nullopt;
    std::optional<store::MatchSummary> match = round ? context.store.records().match(round->matchId) : std::nullopt;
    if (!match) {
        return failureAnswer("回放码不存在");
    }
    return replayOf(context, *match, *round, *userId);
}

}  // namespace server::web
