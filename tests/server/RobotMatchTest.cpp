/*
 * Plays whole four-round matches between four robots under several rule variants, then checks that
 * the scores balance and that the stored match reads back as it was played. One loop lets the
 * robots act, drains the table's events, groups them into rounds and writes the match to a store
 * as the records arrive. The manual clock moves only when nobody acted and nothing was emitted.
 * After the loop the kept rounds are checked against the table's totals, and the stored records
 * and replay texts are checked against the kept rounds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "server/net/RoundRecording.h"
#include "server/robots/RobotSeats.h"
#include "server/store/Store.h"
#include "tests/server/GameTestSupport.h"
#include "tests/support/TestSupport.h"

using namespace gametest;
using server::robots::RobotSeats;
namespace store = server::store;

namespace {

struct Variant {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits and
    // underscores only, as GoogleTest demands.
    const char* name;
    TableRule rule;
};

// The play count is fixed at 4, which is why the match below must end after four rounds. One value
// goes to four option words, so they are on or off together; wQueMen is set on its own.
TableRule makeRule(uint16_t city, uint16_t type, uint16_t queMen, uint16_t options) {
    TableRule rule;
    rule.wGameCity = city;
    rule.wPlayCount = 4;
    rule.wGameType = type;
    rule.wQueMen = queMen;
    rule.wKaZi = rule.wDaJiangMo = rule.wLianJiu = rule.wBanBanGao = options;
    return rule;
}

// Both cities appear with both game types, because the pao stage, the wild tile and the provider
// of a win are checked differently from rule to rule.
const Variant kVariants[] = {
    {"QelaroDiscard", makeRule(0, 0, 0, 0)},
    {"QelaroSelfDrawWild", makeRule(0, 1, 0, 0)},
    {"QelaroDiscardMissingSuit", makeRule(0, 0, 1, 0)},
    {"VeshoDiscardAllOptions", makeRule(1, 0, 0, 1)},
    {"VeshoSelfDrawWildAllOptions", makeRule(1, 1, 1, 1)},
};

int32_t sum(const std::array<int32_t, 4>& v) { return v[0] + v[1] + v[2] + v[3]; }

// One round's events, from its first event to its result.
struct PlayedRound {
    Events events;
    GameEnd end;
    RoundFinished record;
    // Filled by chair from the GameStart addressed to that chair alone, since each copy carries
    // its receiver's tiles.
    std::array<GameStart, 4> deal{};
    ChipResult lastChip{};
};

class RobotMatch : public ::testing::TestWithParam<Variant> {};

}  // namespace

TEST_P(RobotMatch, FourRobotsPlayAWholeMatchThatAddsUpAndReplaysAsPlayed) {
    const Variant& variant = GetParam();
    // Declared before the store, so the store is destroyed first and the directory outlives it.
    testsupport::TempDir dir;
    store::Store db;
    ASSERT_TRUE(db.open(store::Store::fileIn(dir.path())));
    std::array<store::SeatedPlayer, 4> players;
    for (auto& player : players) {
        store::IssuedAccount account = *db.accounts().registerGuest("robot");
        player = store::SeatedPlayer{account.account.userId, account.account.nickname};
    }
    const TableRule& rule = variant.rule;
    store::RuleWords words{rule.wGameCity, rule.wPlayCount, rule.wGameType, rule.wQueMen,
                           rule.wKaZi,     rule.wDaJiangMo, rule.wLianJiu,  rule.wBanBanGao};
    store::Room room = *db.rooms().createRoom(players[0].userId, words, 1);

    ManualClock clock;
    TableConfig config;
    config.roomNumber = room.roomNumber;
    config.ownerUserId = players[0].userId;
    config.rule = rule;
    config.seed = 20240601;
    Table table(config, clock);
    RobotSeats robots(config.seed);
    for (uint16_t chair = 0; chair < 4; ++chair) {
        ASSERT_TRUE(table.sit(chair, SeatInfo{players[chair].userId, players[chair].nickname}).ok());
        robots.assign(chair);
    }

    std::optional<int64_t> matchId;
    std::vector<PlayedRound> rounds;
    std::optional<PlayedRound> current;
    std::optional<MatchFinished> finished;
    // The guard turns a match that never ends into a failed assertion after the loop instead of a
    // hang.
    for (int guard = 0; guard < 100000 && !finished; ++guard) {
        int acted = robots.run(table);
        Events events = table.takeEvents();
        for (const Event& event : events) {
            // A round opens at ChipBegin when there is a pao stage, otherwise at the first
            // GameStart. With the stage, GameStart comes later in the same round; without it, more
            // copies follow the first. In both cases current is already set and the round goes on.
            if (std::holds_alternative<ChipBegin>(event.body) ||
                (std::holds_alternative<GameStart>(event.body) && !current)) {
                if (!current) {
                    current.emplace();
                }
            }
            if (current) {
                current->events.push_back(event);
            }
            if (const GameStart* start = std::get_if<GameStart>(&event.body)) {
                for (uint16_t chair = 0; chair < 4; ++chair) {
                    if (event.to == chairBit(chair)) {
                        current->deal[chair] = *start;
                    }
                }
            } else if (const ChipResult* chip = std::get_if<ChipResult>(&event.body)) {
                // Each result carries the values of all four chairs, so the last one holds the
                // complete choices.
                current->lastChip = *chip;
            } else if (const GameEnd* end = std::get_if<GameEnd>(&event.body)) {
                ASSERT_TRUE(current);
                current->end = *end;
            } else if (std::holds_alternative<MatchBegun>(event.body)) {
                matchId = db.records().beginMatch(room.roomId, players);
                ASSERT_TRUE(matchId);
            } else if (const RoundFinished* record = std::get_if<RoundFinished>(&event.body)) {
                ASSERT_TRUE(current && matchId);
                current->record = *record;
                const server::net::RoundToStore stored = server::net::roundToStore(*matchId, *record);
                ASSERT_TRUE(db.records().recordRound(stored.record, stored.stats));
                rounds.push_back(std::move(*current));
                // A moved-from optional still holds a value, so without this reset the next
                // round's events would join the old one.
                current.reset();
            } else if (const MatchFinished* done = std::get_if<MatchFinished>(&event.body)) {
                ASSERT_TRUE(db.records().finishMatch(*matchId, done->dismissed));
                finished = *done;
            }
        }
        // Only a pass with no action and no event jumps the clock, straight to the table's next
        // deadline, so waiting costs no real time.
        if (acted == 0 && events.empty()) {
            std::optional<int64_t> next = table.nextDeadlineMs();
            ASSERT_TRUE(next) << "the table is stuck";
            clock.setMs(*next);
            table.poll();
        }
    }
    ASSERT_TRUE(finished) << "the match did not end";
    EXPECT_FALSE(finished->dismissed);
    EXPECT_EQ(finished->wPlayedCount, 4);
    EXPECT_EQ(table.phase(), TablePhase::MatchOver);
    ASSERT_EQ(rounds.size(), 4u);

    std::array<int32_t, 4> totals{};
    int melds = 0;
    int wins = 0;
    for (size_t i = 0; i < rounds.size(); ++i) {
        const PlayedRound& round = rounds[i];
        SCOPED_TRACE("round " + std::to_string(i + 1));
        const GameEnd& end = round.end;
        for (const auto& part : {end.lHuScore, end.lExtraScore, end.lGangScore1, end.lGangScore2, end.lGangScore3,
                                 end.lFirstPaoScore, end.lSecondPaoScore, end.lGameScore}) {
            EXPECT_EQ(sum(part), 0);
        }
        for (size_t chair = 0; chair < 4; ++chair) {
            totals[chair] += end.lGameScore[chair];
            EXPECT_EQ(end.lGameScore[chair], end.lHuScore[chair] + end.lExtraScore[chair] + end.lGangScore1[chair] +
                                                 end.lGangScore2[chair] + end.lGangScore3[chair] +
                                                 end.lFirstPaoScore[chair] + end.lSecondPaoScore[chair]);
        }
        wins += end.wHuUser != kNoChair ? 1 : 0;
        melds += static_cast<int>(countOf<OperateResult>(round.events));
        if (!rule.hasMagicTile()) {
            EXPECT_EQ(end.cbMagicCard, 0);
        } else {
            EXPECT_NE(end.cbMagicCard, 0);
        }
        if (rule.selfDrawOnly() && end.wHuUser != kNoChair) {
            EXPECT_EQ(end.wProvideUser, kNoChair) << "no wins on a discard in the self-draw mode";
        }
        EXPECT_EQ(countOf<ChipBegin>(round.events), rule.hasPaoStage() ? 1u : 0u);
    }
    EXPECT_EQ(sum(totals), 0);
    for (size_t chair = 0; chair < 4; ++chair) {
        EXPECT_EQ(table.totals()[chair].lTotalScore, totals[chair]);
    }
    // Without this, four drawn rounds with no claims would satisfy the balance checks with nothing
    // but zeros.
    EXPECT_GT(wins + melds, 0) << "the robots never won, pengged or konged";

    // What the store kept replays as it was played.
    std::optional<store::MatchSummary> match = db.records().match(*matchId);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->playedCount, 4);
    EXPECT_TRUE(match->endedAt);
    for (size_t chair = 0; chair < 4; ++chair) {
        EXPECT_EQ(match->players[chair].totalScore, totals[chair]);
        EXPECT_EQ(match->players[chair].selfDrawnWins, table.totals()[chair].lSelfDrawnWins);
        EXPECT_EQ(match->players[chair].exposedKongs, table.totals()[chair].lExposedKongs);
    }
    std::vector<store::RoundRecord> stored = db.records().roundsOfMatch(*matchId);
    ASSERT_EQ(stored.size(), 4u);
    for (size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE("stored round " + std::to_string(i + 1));
        const PlayedRound& round = rounds[i];
        ParsedReplay replay = parseReplay(stored[i].dealText, stored[i].stepText);
        // The steps parsed from the stored text must equal those rebuilt from the round's events,
        // in the same order.
        EXPECT_EQ(replay.steps, stepsFromEvents(round.events));
        ASSERT_TRUE(replay.hasFinal);
        for (size_t chair = 0; chair < 4; ++chair) {
            EXPECT_EQ(replay.final[chair], round.end.lGameScore[chair]);
            std::vector<unsigned> dealt;
            // Unused slots of the fixed-size array hold 0 and are dropped, so only real tiles are
            // compared; their order counts as well.
            for (uint8_t tile : round.deal[chair].cbCardData) {
                if (tile != 0) {
                    dealt.push_back(tile);
                }
            }
            EXPECT_EQ(replay.hands[static_cast<int>(chair)], dealt) << "chair " << chair;
        }
        // Thirteen tiles like every chair, plus the dealer's extra one.
        EXPECT_EQ(replay.hands[round.deal[0].wBankerUser].size(), 14u);
        EXPECT_EQ(replay.city, rule.wGameCity);
        EXPECT_EQ(replay.gameType, rule.wGameType);
        EXPECT_EQ(replay.magic, round.deal[0].cbMagicCard);
        // One bit for each option word: with wQueMen 0 and the other four set, as in
        // VeshoDiscardAllOptions, the flags are 2 + 4 + 8 + 16 = 30; with all five set they are
        // 31.
        EXPECT_EQ(replay.flags, (rule.wQueMen ? 1u : 0u) | (rule.wKaZi ? 2u : 0u) | (rule.wDaJiangMo ? 4u : 0u) |
                                    (rule.wLianJiu ? 8u : 0u) | (rule.wBanBanGao ? 16u : 0u));
        if (rule.hasPaoStage()) {
            for (int chair = 0; chair < 4; ++chair) {
                EXPECT_EQ(replay.pao[chair], (std::pair<int, int>{round.lastChip.cbFirstPao[chair],
                                                                  round.lastChip.cbSecondPao[chair]}));
            }
        } else {
            EXPECT_TRUE(replay.pao.empty());
        }
        ASSERT_FALSE(stored[i].stepText.empty());
        // The step text begins with the digit of the acting chair, so '2' - '0' gives chair 2.
        EXPECT_EQ(stored[i].stepText[0] - '0', round.deal[0].wBankerUser) << "the banker acts first";
    }
}

INSTANTIATE_TEST_SUITE_P(RuleVariants, RobotMatch, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });
