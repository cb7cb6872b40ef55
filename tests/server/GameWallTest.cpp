/*
 * Checks what a game is set up from: the wall of each round, the random source behind it and the
 * table rule. Wall scripts go from text or a file into rounds of tiles, and a seeded GameRandom
 * completes each round to a full wall. Rules go through normaliseRule first, and a second table
 * then checks what a rule's city and type imply. Most tests are tables of inputs beside their
 * expected results, so a new case is usually one more row.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "server/game/TableRule.h"
#include "server/game/Wall.h"
#include "tests/support/TestSupport.h"

using namespace server::game;

// The expected rounds spell out the grammar. A --- line opens another round, so two of them make
// three rounds, the last one empty, and an empty text is one empty round. No tile may occur more
// than four times in a round, but two and three of the same tile in neighbouring rounds pass.
TEST(GameWall, ScriptedWallTextIsReadOrRefused) {
    struct Case {
        const char* text;
        bool valid;
        std::vector<std::vector<uint8_t>> rounds;
    } cases[] = {
        {"", true, {{}}},
        {"11 12 13", true, {{0x11, 0x12, 0x13}}},
        {"0x11,0X12\t13  # the rest is comment 99 zz\n 9 37", true, {{0x11, 0x12, 0x13, 0x09, 0x37}}},
        {"11\n---\n12\n  ---  \n", true, {{0x11}, {0x12}, {}}},
        {"11 11 11 11", true, {{0x11, 0x11, 0x11, 0x11}}},
        {"11 11\n---\n11 11 11", true, {{0x11, 0x11}, {0x11, 0x11, 0x11}}},  // counted per round
        {"11 11 11 11 11", false, {}},
        {"1a", false, {}},   // rank 10
        {"38", false, {}},   // honours stop at 0x37
        {"0", false, {}},
        {"30", false, {}},
        {"100", false, {}},
        {"zz", false, {}},
        {"0x", false, {}},
        {"11 -- 12", false, {}},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<ScriptedWall> wall = ScriptedWall::parse(c.text, &error);
        EXPECT_EQ(wall.has_value(), c.valid) << c.text;
        if (wall) {
            EXPECT_EQ(wall->rounds(), c.rounds) << c.text;
        } else {
            // A refusal has to come with a reason, not just an empty result.
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

TEST(GameWall, CompletedWallsHoldEveryTileOnceAndKeepTheScript) {
    const std::vector<uint8_t> full = fullTileSet();
    ASSERT_EQ(full.size(), kWallSize);
    std::vector<uint8_t> prefix{0x37, 0x37, 0x01, 0x25};
    // a and b share a seed and must agree tile for tile, while c has another and must differ.
    GameRandom a(5), b(5), c(6);
    std::vector<uint8_t> first = completeWall(prefix, a);
    std::vector<uint8_t> same = completeWall(prefix, b);
    std::vector<uint8_t> other = completeWall(prefix, c);
    ASSERT_EQ(first.size(), kWallSize);
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), first.begin()));
    // Sorting a copy compares the walls as sets with counts, which shows that the scripted tiles
    // were taken out of the set and not added to it. It relies on fullTileSet() being in ascending
    // order; the wall itself stays unsorted for the comparisons below.
    std::vector<uint8_t> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, full);
    EXPECT_EQ(first, same) << "the same seed gives the same wall";
    EXPECT_NE(first, other);

    ScriptedWall wall = *ScriptedWall::parse("11\n---\n22");
    GameRandom random(1);
    // Rounds are numbered from 1, so round 1 is the first block of the script.
    EXPECT_EQ(wall.wallForRound(1, random)[0], 0x11);
    EXPECT_EQ(wall.wallForRound(2, random)[0], 0x22);
    // The script has two rounds. The third is drawn entirely at random but still holds the full
    // set.
    std::vector<uint8_t> beyond = wall.wallForRound(3, random);
    std::sort(beyond.begin(), beyond.end());
    EXPECT_EQ(beyond, full);
}

TEST(GameWall, WallFilesAreReadFromDisk) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "wall.txt", "# round one\n11 12\n---\n13\n");
    // The error argument may be left out, as here; the missing file below shows that it is filled
    // when given.
    std::optional<ScriptedWall> wall = ScriptedWall::load((dir / "wall.txt").string());
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->rounds().size(), 2u);
    std::string error;
    EXPECT_FALSE(ScriptedWall::load((dir / "missing.txt").string(), &error));
    EXPECT_FALSE(error.empty());
}

TEST(GameWall, RandomDrawsStayInRangeAndRepeat) {
    GameRandom random(42);
    GameRandom again(42);
    for (uint32_t bound : {1u, 2u, 6u, 136u, 1000003u}) {
        for (int i = 0; i < 200; ++i) {
            // Both generators must be called once per pass to stay in step. With a bound of 1 the
            // only value allowed is 0.
            uint32_t value = random.below(bound);
            EXPECT_LT(value, bound);
            EXPECT_EQ(value, again.below(bound));
        }
    }
}

TEST(GameRule, RulesFromAClientAreCheckedAndTrimmed) {
    struct Case {
        TableRule in;
        bool valid;
        TableRule out;
    } cases[] = {
        {{0, 4, 0, 1, 1, 1, 1, 1}, true, {0, 4, 0, 1, 0, 0, 0, 0}},  // Vesho options do not apply
        {{1, 8, 1, 1, 1, 0, 1, 0}, true, {1, 8, 1, 1, 1, 0, 1, 0}},
        {{2, 4, 0, 0, 0, 0, 0, 0}, false, {}},
        {{0, 5, 0, 0, 0, 0, 0, 0}, false, {}},
        {{0, 4, 2, 0, 0, 0, 0, 0}, false, {}},
        {{0, 4, 0, 2, 0, 0, 0, 0}, false, {}},
        {{1, 4, 0, 0, 0, 3, 0, 0}, false, {}},
    };
    for (const Case& c : cases) {
        // normaliseRule edits its argument, so each case works on a copy. In the first row city 0
        // keeps wQueMen at 1 and has the four options after it set to 0, and the rule still counts
        // as valid; a value out of range, such as 5 rounds, refuses the rule instead.
        TableRule rule = c.in;
        EXPECT_EQ(normaliseRule(rule), c.valid);
        if (c.valid) {
            EXPECT_EQ(std::vector<uint16_t>({rule.wGameCity, rule.wPlayCount, rule.wGameType, rule.wQueMen, rule.wKaZi,
                                             rule.wDaJiangMo, rule.wLianJiu, rule.wBanBanGao}),
                      std::vector<uint16_t>({c.out.wGameCity, c.out.wPlayCount, c.out.wGameType, c.out.wQueMen,
                                             c.out.wKaZi, c.out.wDaJiangMo, c.out.wLianJiu, c.out.wBanBanGao}));
        }
    }
    // The rows cover each pairing of city and type. Magic tiles go with type 1, discard wins and a
    // second pao of up to 2 with type 0, and the pao stage with city 0; ting is denied only for
    // city 0 with type 1.
    struct Derived {
        TableRule rule;
        bool magic, ting, pao, discardWins;
        uint8_t secondMax;
    } derived[] = {
        {{0, 4, 0}, false, true, true, true, 2},
        {{0, 4, 1}, true, false, true, false, 1},
        {{1, 4, 0}, false, true, false, true, 2},
        {{1, 4, 1}, true, true, false, false, 1},
    };
    for (const Derived& d : derived) {
        EXPECT_EQ(d.rule.hasMagicTile(), d.magic);
        EXPECT_EQ(d.rule.tingAllowed(), d.ting);
        EXPECT_EQ(d.rule.hasPaoStage(), d.pao);
        EXPECT_EQ(d.rule.discardWinsAllowed(), d.discardWins);
        EXPECT_EQ(d.rule.secondPaoMax(), d.secondMax);
    }
}
