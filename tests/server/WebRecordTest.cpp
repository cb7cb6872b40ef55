/*
 * Checks how stored matches are listed, replayed and shared through the web service. The main
 * fixture signs in four players and an outsider, then plays a robot match straight into the
 * stack's store and keeps the stored rounds as the expected values. Helpers build the parameters
 * of each query, and readReplay turns a replay answer into plain fields for comparison. A share
 * code is first fetched by a player of the match and can then open that round for others. A
 * separate test writes its matches by hand to cover dismissal.
 */
#include <gtest/gtest.h>

#include <set>

#include "tests/server/GameTestSupport.h"
#include "tests/server/WebTestSupport.h"

using webtest::Json;
using webtest::Params;

namespace {

struct Player {
    uint32_t userId = 0;
    std::string password;
    std::string nickname;
};

// Four signed-in players who have played one whole robot match of four rounds together.
class WebRecord : public ::testing::Test {
protected:
    // The index in players is also the chair, which the tests use to compare answers with seats.
    // The outsider signs in as well but takes no seat, so refusals of that account can't be blamed
    // on a bad login.
    void SetUp() override {
        std::array<webtest::store::SeatedPlayer, 4> seated;
        for (size_t chair = 0; chair < 4; ++chair) {
            auto [userId, password] = stack.signIn("wx-player-" + std::to_string(chair));
            players[chair] = {userId, password, stack.db->accounts().findById(userId)->nickname};
            seated[chair] = {userId, players[chair].nickname};
        }
        auto [outsiderId, outsiderPassword] = stack.signIn("wx-outsider");
        outsider = {outsiderId, outsiderPassword, ""};
        match = webtest::playRobotMatch(*stack.db, seated, webtest::fourRoundRule(0), 20240601);
        // A hard stop, because the tests index these rounds and ask for round 4 by number.
        ASSERT_EQ(match.rounds.size(), 4u);
    }

    // Match id and room number are separate arguments so that a test can send a mismatched pair,
    // such as a real match with the wrong room.
    Params own(const Player& player, int64_t matchId, uint32_t roomNumber) const {
        return {{"UserID", std::to_string(player.userId)},
                {"PWD", player.password},
                {"GameNum", std::to_string(matchId)},
                {"RoomNum", std::to_string(roomNumber)}};
    }
    Params ownRound(const Player& player, int round) const {
        Params params = own(player, match.matchId, match.roomNumber);
        params.emplace_back("PlayNum", std::to_string(round));
        return params;
    }
    // Carries neither match nor room: the code alone has to identify the round, while id and
    // password still identify the caller.
    Params byCode(const Player& player, const std::string& code) const {
        return {{"UserID", std::to_string(player.userId)}, {"PWD", player.password}, {"ShareCode", code}};
    }
    // Works only for someone who played the match, as the service refuses others; the code it
    // returns can then be tried by any account.
    std::string shareCode(const Player& player, int round) {
        Json json = stack.callJson("GetRecordQERoomOutDateShareInfo", ownRound(player, round));
        EXPECT_EQ(json.retcode(), 1);
        return Json::textOf(json.root(), "Content");
    }

    webtest::WebStack stack;
    std::array<Player, 4> players;
    Player outsider;
    webtest::StoredMatch match;
};

// The replay answer read with the rules of the client's replay record: the status, a non-empty
// user list with integer members and chairs 0..3, a non-empty round list whose first round holds
// the numbers and the two texts.
struct ReadReplay {
    std::vector<std::array<int64_t, 5>> users;  // UserID, WinScore, ChairID, isCurrent, name length
    std::vector<std::string> names;
    std::string gameNum;
    int64_t roomNum = 0;
    int64_t playNum = 0;
    std::string handCard;
    std::string outCard;
};

// Returns nothing when the answer lacks the expected structure, so callers assert on the result
// before reading it. A chair outside 0 to 3 is reported as a test failure but does not stop the
// reading.
std::optional<ReadReplay> readReplay(const Json& json) {
    const rapidjson::Value& root = json.root();
    // The order matters: the parse result is tested first, and a member's presence before its
    // type, since rapidjson's operator[] must not be used for a missing member.
    if (!json.ok() || json.retcode() != 1 || !root.HasMember("list") || !root["list"].IsObject()) {
        return std::nullopt;
    }
    const rapidjson::Value& list = root["list"];
    // Emptiness is part of the structure check because the first round is read by index further
    // down.
    if (!list.HasMember("userList") || !list["userList"].IsArray() || list["userList"].Empty() ||
        !list.HasMember("dataList") || !list["dataList"].IsArray() || list["dataList"].Empty()) {
        return std::nullopt;
    }
    ReadReplay replay;
    for (const rapidjson::Value& user : list["userList"].GetArray()) {
        std::string name = Json::textOf(user, "UserName");
        int64_t chair = Json::intOf(user, "ChairID");
        EXPECT_GE(chair, 0);
        EXPECT_LE(chair, 3);
        replay.users.push_back({Json::intOf(user, "UserID"), Json::intOf(user, "WinScore"), chair,
                                Json::intOf(user, "isCurrent"), static_cast<int64_t>(name.size())});
        replay.names.push_back(name);
    }
    const rapidjson::Value& round = list["dataList"][0];
    replay.gameNum = Json::textOf(round, "GameNum");
    replay.roomNum = Json::intOf(round, "RoomNum");
    replay.playNum = Json::intOf(round, "PlayNum");
    replay.handCard = Json::textOf(round, "HandCard");
    replay.outCard = Json::textOf(round, "OutCard");
    return replay;
}

}  // namespace

TEST_F(WebRecord, TheHistoryListsTheMatchWithItsSeatsAndTotals) {
    // The expected totals come from the store's own summary, so the web answer is compared with an
    // independent reading.
    std::optional<webtest::store::MatchSummary> summary = stack.db->records().match(match.matchId);
    ASSERT_TRUE(summary);
    for (const Player& viewer : players) {
        SCOPED_TRACE(viewer.userId);
        Json json = stack.callJson("GetRecordQERoomGameList", {{"UserID", std::to_string(viewer.userId)}, {"PWD", viewer.password}});
        ASSERT_EQ(json.retcode(), 1);
        const rapidjson::Value& list = json.root()["list"];
        ASSERT_TRUE(list.IsArray());
        ASSERT_EQ(list.Size(), 1u);
        const rapidjson::Value& entry = list[0];
        EXPECT_EQ(Json::textOf(entry, "GameNum"), std::to_string(match.matchId));
        EXPECT_EQ(Json::intOf(entry, "RoomNum"), match.roomNumber);
        EXPECT_EQ(Json::intOf(entry, "PlayCount"), 4);
        EXPECT_EQ(Json::intOf(entry, "CityType"), 0);
        EXPECT_EQ(Json::textOf(entry, "Time1"), "2024-06-01 12:00");
        // Points move between the four players, so the totals must cancel out; a lost or doubled
        // seat would show here.
        int64_t sum = 0;
        // Members are numbered from 1 and arrays from 0, so UserID_1 belongs to players[0].
        for (int seat = 1; seat <= 4; ++seat) {
            std::string n = std::to_string(seat);
            EXPECT_EQ(Json::intOf(entry, ("UserID_" + n).c_str()), players[seat - 1].userId);
            EXPECT_EQ(Json::textOf(entry, ("UserName_" + n).c_str()), players[seat - 1].nickname);
            EXPECT_EQ(Json::intOf(entry, ("UserScore_" + n).c_str()), summary->players[seat - 1].totalScore);
            sum += Json::intOf(entry, ("UserScore_" + n).c_str());
        }
        EXPECT_EQ(sum, 0);
    }
    // Having no matches is a successful answer with an empty list, unlike a wrong password, which
    // is refused.
    Json none = stack.callJson("GetRecordQERoomGameList", {{"UserID", std::to_string(outsider.userId)}, {"PWD", outsider.password}});
    EXPECT_EQ(none.retcode(), 1);
    ASSERT_TRUE(none.root()["list"].IsArray());
    EXPECT_EQ(none.root()["list"].Size(), 0u);
}

TEST_F(WebRecord, TheRoundListHoldsEveryStoredRoundWithItsScores) {
    Json json = stack.callJson("GetRecordQERoomGameInfo", own(players[1], match.matchId, match.roomNumber));
    ASSERT_EQ(json.retcode(), 1);
    const rapidjson::Value& list = json.root()["list"];
    ASSERT_TRUE(list["userList"].IsArray());
    // Collects integer members under whatever name, so the comparison below fails on a missing
    // player and also on any other integer in the user list.
    std::set<int64_t> ids;
    for (const rapidjson::Value& user : list["userList"].GetArray()) {
        for (auto member = user.MemberBegin(); member != user.MemberEnd(); ++member) {
            if (member->value.IsInt64()) {
                ids.insert(member->value.GetInt64());
            }
        }
    }
    EXPECT_EQ(ids, (std::set<int64_t>{players[0].userId, players[1].userId, players[2].userId, players[3].userId}));
    const rapidjson::Value& info = list["infoList"];
    ASSERT_TRUE(info.IsArray());
    ASSERT_EQ(info.Size(), match.rounds.size());
    for (size_t i = 0; i < match.rounds.size(); ++i) {
        SCOPED_TRACE(i);
        const rapidjson::Value& entry = info[static_cast<rapidjson::SizeType>(i)];
        EXPECT_EQ(Json::intOf(entry, "PlayNum"), match.rounds[i].roundIndex);
        // A completed match has no interrupted round, so the list is exactly as long as the stored
        // one and no entry is marked as missed.
        EXPECT_EQ(Json::intOf(entry, "IsMissed"), 0);
        EXPECT_EQ(Json::textOf(entry, "Time1"), "2024-06-01");
        EXPECT_EQ(Json::textOf(entry, "Time2"), "12:00:00");
        for (int seat = 1; seat <= 4; ++seat) {
            std::string n = std::to_string(seat);
            EXPECT_EQ(Json::intOf(entry, ("UserID_" + n).c_str()), players[seat - 1].userId);
            // These are the points of the single round; the match list above shows the totals
            // instead.
            EXPECT_EQ(Json::intOf(entry, ("UserScore_" + n).c_str()), match.rounds[i].scores[seat - 1]);
        }
    }
}

TEST_F(WebRecord, EveryRoundReplaysWithTheClientsRulesAsItWasStored) {
    // Totals per chair, carried from round to round. They are right only because match.rounds is
    // walked in playing order and each round is added before its replay is compared.
    std::array<int64_t, 4> running{};
    for (const webtest::store::RoundRecord& stored : match.rounds) {
        SCOPED_TRACE("round " + std::to_string(stored.roundIndex));
        const Player& viewer = players[2];
        std::optional<ReadReplay> replay =
            readReplay(stack.callJson("GetRecordQERoomOutDate", ownRound(viewer, stored.roundIndex)));
        ASSERT_TRUE(replay);
        // In a replay GameNum holds the id of the round, although the request sent the id of the
        // match under the same name.
        EXPECT_EQ(replay->gameNum, std::to_string(stored.roundId));
        EXPECT_EQ(replay->roomNum, match.roomNumber);
        EXPECT_EQ(replay->playNum, stored.roundIndex);
        EXPECT_EQ(replay->handCard, stored.dealText);
        EXPECT_EQ(replay->outCard, stored.stepText);
        ASSERT_EQ(replay->users.size(), 4u);
        for (size_t chair = 0; chair < 4; ++chair) {
            running[chair] += stored.scores[chair];
        }
        for (size_t i = 0; i < replay->users.size(); ++i) {
            const auto& user = replay->users[i];
            // The chair is taken from the answer, so the order in which the users are listed
            // doesn't matter.
            size_t chair = static_cast<size_t>(user[2]);
            EXPECT_EQ(user[0], players[chair].userId);
            EXPECT_EQ(replay->names[i], players[chair].nickname);
            EXPECT_EQ(user[1], running[chair]) << "the total after this round";
            // The flag marks the seat of the account that asked, here players[2], and must be 0
            // for the other three.
            EXPECT_EQ(user[3], players[chair].userId == viewer.userId ? 1 : 0);
        }

        // Parses the two texts the way a replay reader would, so they must be usable and not just
        // equal to what was stored. The banker's hand has 14 tiles in the deal.
        gametest::ParsedReplay parsed = gametest::parseReplay(replay->handCard, replay->outCard);
        EXPECT_EQ(parsed.hands.size(), 4u);
        EXPECT_EQ(parsed.hands[stored.banker].size(), 14u);
        EXPECT_TRUE(parsed.hasSettings);
        EXPECT_EQ(parsed.city, 0);
        EXPECT_FALSE(parsed.steps.empty());
        ASSERT_TRUE(parsed.hasFinal);
        for (size_t chair = 0; chair < 4; ++chair) {
            // The result inside the replay text is that of this round alone, while WinScore above
            // is the running total. After rounds of 3 and -1 a chair would show -1 here and 2
            // there.
            EXPECT_EQ(parsed.final[chair], stored.scores[chair]);
        }
        // The step text opens with the banker's chair as a digit, so a leading '2' gives 2.
        EXPECT_EQ(replay->outCard[0] - '0', stored.banker);
    }
}

TEST_F(WebRecord, AReplayCodeIsStablePerRoundAndOpensTheRoundToAnyPlayer) {
    std::string code = shareCode(players[0], 2);
    EXPECT_EQ(code.size(), 8u);
    EXPECT_EQ(shareCode(players[3], 2), code) << "one code per round, whoever asks";
    EXPECT_NE(shareCode(players[0], 3), code);

    struct Case {
        const char* name;
        const Player* viewer;
        int64_t currentChair;  // -1: nobody's seat is the viewer's
    };
    // Chairs run from 0 to 3, so -1 matches none and the outsider's replay must have isCurrent 0
    // on every seat.
    const Case cases[] = {{"a player of the match", &players[1], 1}, {"someone else", &outsider, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ReadReplay> replay =
            readReplay(stack.callJson("GetRecordQERoomOutDateByShareCode", byCode(*c.viewer, code)));
        ASSERT_TRUE(replay);
        EXPECT_EQ(replay->playNum, 2);
        // Round 2 sits at index 1, because rounds count from 1.
        EXPECT_EQ(replay->handCard, match.rounds[1].dealText);
        for (const auto& user : replay->users) {
            EXPECT_EQ(user[3], user[2] == c.currentChair ? 1 : 0);
        }
    }
}

TEST_F(WebRecord, RecordQueriesRefuseWrongPasswordsAndMatchesOfOthers) {
    // A copy of the first player in which only the password differs, so the password is the only
    // cause of a refusal.
    Player wrongPassword = players[0];
    wrongPassword.password = std::string(32, '0');
    // This account and the next borrow a password that is valid for players[0], so the user id has
    // to be what fails.
    Player unknown{999999, players[0].password, ""};
    Player noNumber{0, players[0].password, ""};
    struct Case {
        const char* name;
        const char* method;
        Params params;
    };
    // Each case spoils one thing in an otherwise valid request. Rounds 0, 5 and 9 lie outside the
    // four that were played, and the cases by code use a code just issued to players[0], so the
    // refusal comes from the caller and not from the code.
    const Case cases[] = {
        {"list, wrong password", "GetRecordQERoomGameList", {{"UserID", std::to_string(players[0].userId)}, {"PWD", "x"}}},
        {"list, empty password", "GetRecordQERoomGameList", {{"UserID", std::to_string(players[0].userId)}, {"PWD", ""}}},
        {"list, unknown user", "GetRecordQERoomGameList", {{"UserID", "999999"}, {"PWD", players[0].password}}},
        {"list, user id not a number", "GetRecordQERoomGameList", {{"UserID", "1 OR 1=1"}, {"PWD", players[0].password}}},
        {"rounds, wrong password", "GetRecordQERoomGameInfo", own(wrongPassword, match.matchId, match.roomNumber)},
        {"rounds, not a player", "GetRecordQERoomGameInfo", own(outsider, match.matchId, match.roomNumber)},
        {"rounds, other room", "GetRecordQERoomGameInfo", own(players[0], match.matchId, match.roomNumber + 1)},
        {"rounds, unknown match", "GetRecordQERoomGameInfo", own(players[0], match.matchId + 50, match.roomNumber)},
        {"replay, wrong password", "GetRecordQERoomOutDate", [&] {
             // A lambda called on the spot lets the extra PlayNum be appended inside the table
             // entry.
             Params p = own(wrongPassword, match.matchId, match.roomNumber);
             p.emplace_back("PlayNum", "1");
             return p;
         }()},
        {"replay, not a player", "GetRecordQERoomOutDate", [&] {
             Params p = own(outsider, match.matchId, match.roomNumber);
             p.emplace_back("PlayNum", "1");
             return p;
         }()},
        {"replay, no such round", "GetRecordQERoomOutDate", ownRound(players[0], 9)},
        {"replay, round zero", "GetRecordQERoomOutDate", ownRound(players[0], 0)},
        {"share, not a player", "GetRecordQERoomOutDateShareInfo", [&] {
             Params p = own(outsider, match.matchId, match.roomNumber);
             p.emplace_back("PlayNum", "1");
             return p;
         }()},
        {"share, no such round", "GetRecordQERoomOutDateShareInfo", ownRound(players[0], 5)},
        {"by code, wrong password", "GetRecordQERoomOutDateByShareCode", byCode(wrongPassword, shareCode(players[0], 1))},
        {"by code, unknown user", "GetRecordQERoomOutDateByShareCode", byCode(unknown, shareCode(players[0], 1))},
        {"by code, user 0", "GetRecordQERoomOutDateByShareCode", byCode(noNumber, shareCode(players[0], 1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = stack.callJson(c.method, c.params);
        EXPECT_EQ(json.retcode(), 0);
        EXPECT_FALSE(json.message().empty());
        // The queries answer under list and the share call under Content, so checking that both
        // are absent covers the whole table.
        EXPECT_FALSE(json.root().HasMember("list"));
        EXPECT_FALSE(json.root().HasMember("Content"));
    }
}

TEST_F(WebRecord, TypedReplayCodesAreOnlyEverLookedUpAsData) {
    // The last round's code, used below both as the base of altered codes and as the control that
    // must still work.
    std::string code = shareCode(players[0], 4);
    // Mixes SQL fragments, the LIKE wildcards % and _, and near misses of a real code: a quote or
    // zeros appended, a blank in front. A lookup that trimmed, shortened or pattern-matched its
    // input would find the round for some of them.
    const std::string hostile[] = {
        "",  "' OR '1'='1", "1 OR 1=1", "0; DROP TABLE rounds", code + "'", " " + code, code + "0000", "99999999",
        "-1", "%", "_______"};
    for (const std::string& typed : hostile) {
        SCOPED_TRACE(typed);
        Json json = stack.callJson("GetRecordQERoomOutDateByShareCode", byCode(outsider, typed));
        EXPECT_EQ(json.retcode(), 0);
        EXPECT_FALSE(json.root().HasMember("list"));
    }
    // The four rounds are still stored, so none of the typed text was run as a statement.
    EXPECT_EQ(stack.db->records().roundsOfMatch(match.matchId).size(), 4u);
    // The same outsider succeeds with the unaltered code, which ties the refusals above to the
    // text and not to the account.
    std::optional<ReadReplay> replay = readReplay(stack.callJson("GetRecordQERoomOutDateByShareCode", byCode(outsider, code)));
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->playNum, 4);
}

TEST(WebRecordDismissed, ADismissedMatchListsTheInterruptedRoundAsMissed) {
    webtest::WebStack stack;
    std::array<webtest::store::SeatedPlayer, 4> seated;
    std::array<std::string, 4> passwords;
    for (size_t chair = 0; chair < 4; ++chair) {
        auto [userId, password] = stack.signIn("wx-dismiss-" + std::to_string(chair));
        // The names here are made up, as nothing below compares them; the ids and passwords are
        // real because the queries sign in with them.
        seated[chair] = {userId, "p" + std::to_string(chair)};
        passwords[chair] = password;
    }
    webtest::store::RuleWords rule{1, 8, 0, 0, 0, 0, 0, 0};
    std::optional<webtest::store::Room> room = stack.db->rooms().createRoom(seated[0].userId, rule, 1);
    ASSERT_TRUE(room);
    // Two matches begin in the same room: one gets a single round before it is dismissed, the
    // other gets none.
    std::optional<int64_t> played = stack.db->records().beginMatch(room->roomId, seated);
    std::optional<int64_t> empty = stack.db->records().beginMatch(room->roomId, seated);
    ASSERT_TRUE(played && empty);
    webtest::store::RoundRecord round;
    round.matchId = *played;
    round.roundIndex = 1;
    // The scores cancel out, and the 3 for the first seat is the value that tells the played round
    // from the missed one further down.
    round.scores = {3, -1, -1, -1};
    round.dealText = "A:0:1,M:1:0:0:0";
    round.stepText = "0:O:1,0:F:3:-1:-1:-1";
    ASSERT_TRUE(stack.db->records().recordRound(round, {}));
    // The clock moves from 12:00:00 to 12:01:30 before the matches end, so Time2 reads 12:01:
    // seconds are dropped and not rounded up.
    stack.now += 90;
    // The flag ends the match as dismissed, which is what makes its round list gain a missed
    // entry.
    ASSERT_TRUE(stack.db->records().finishMatch(*played, true));
    ASSERT_TRUE(stack.db->records().finishMatch(*empty, true));

    const Params who = {{"UserID", std::to_string(seated[2].userId)}, {"PWD", passwords[2]}};
    Json list = stack.callJson("GetRecordQERoomGameList", who);
    ASSERT_EQ(list.root()["list"].Size(), 2u) << "a match dismissed before its first round is listed too";
    // Either match may come first, since both share the room's rule and the same end time.
    EXPECT_EQ(Json::intOf(list.root()["list"][0], "CityType"), 1);
    EXPECT_EQ(Json::textOf(list.root()["list"][0], "Time2"), "2024-06-01 12:01");

    // A dismissed match lists its stored rounds plus the interrupted one: round 1 and a missed
    // round 2 for the first match, and just a missed round 1 for the second.
    for (auto [matchId, entries] : {std::pair{*played, 2u}, std::pair{*empty, 1u}}) {
        SCOPED_TRACE(matchId);
        Params params = who;
        params.emplace_back("GameNum", std::to_string(matchId));
        params.emplace_back("RoomNum", std::to_string(room->roomNumber));
        Json info = stack.callJson("GetRecordQERoomGameInfo", params);
        const rapidjson::Value& rounds = info.root()["list"]["infoList"];
        ASSERT_EQ(rounds.Size(), entries);
        // The missed round comes last and takes the next number, so its PlayNum equals the number
        // of entries.
        const rapidjson::Value& missed = rounds[entries - 1];
        EXPECT_EQ(Json::intOf(missed, "IsMissed"), 1);
        EXPECT_EQ(Json::intOf(missed, "PlayNum"), entries);
        // A missed round brings no points, even though the first seat won 3 in the round before.
        EXPECT_EQ(Json::intOf(missed, "UserScore_1"), 0);
        if (entries == 2) {
            EXPECT_EQ(Json::intOf(rounds[0], "IsMissed"), 0);
            EXPECT_EQ(Json::intOf(rounds[0], "UserScore_1"), 3);
        }
    }
}
