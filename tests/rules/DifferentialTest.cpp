// The library's searches against the step-by-step reference over bounded random samples (fixed
// seeds). TAVUAN_RULES_SAMPLE_SCALE multiplies the sample sizes for longer runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "rules/GameLogic.h"
#include "tests/rules/HandNotation.h"
#include "tests/rules/LiteralRules.h"
#include "tests/rules/RandomHands.h"

namespace {

using namespace rules;
using rulestest::HandGenerator;
using rulestest::HandOptions;
using rulestest::RandomHand;

// The reference takes the same `CGameLogic` object as the library call, so one setup serves both
// sides. The tests build a new object for each hand, which keeps settings from leaking into the
// next one.
void configure(CGameLogic& logic, const RandomHand& hand) {
    logic.SetGameCity(hand.city, hand.queMen, 0);
    logic.SetMagicIndex(hand.magicIndex);
}

// Failure text with what is needed to rebuild the hand: tiles, city, queMen, magic index and each
// meld as kind/centre tile. The current tile and the magic code are not part of the hand, so the
// win test appends those itself.
std::string describe(const RandomHand& hand) {
    std::string text = rulestest::notationOf(hand.counts) + " city " + std::to_string(hand.city) +
                       " quemen " + std::to_string(hand.queMen) + " magic " + std::to_string(hand.magicIndex) +
                       " melds";
    for (const auto& m : hand.melds) text += " " + std::to_string(m.wKindOfWeave) + "/" + std::to_string(m.cbCenterCard);
    return text;
}

// The arrays are compared in full, so slots beyond the sets a small hand really uses must match as
// well.
bool sameItem(const tagAnalyseItem& a, const tagAnalyseItem& b) {
    return a.cbCardEye == b.cbCardEye && std::memcmp(a.cbWeaveKind, b.cbWeaveKind, sizeof a.cbWeaveKind) == 0 &&
           std::memcmp(a.cbCenterCard, b.cbCenterCard, sizeof a.cbCenterCard) == 0;
}

// Turns the library's items into the reference's list type, in the same order, so that one
// comparison can serve both.
literal::ItemList itemsOf(const AnalyseItemArray& items) {
    literal::ItemList list;
    for (const auto& item : items) list.push_back(item->getStructFun());
    return list;
}

// Order counts: the i-th split of one list must equal the i-th of the other. The size check comes
// first because it stops the loop from indexing past the shorter list. A failed ASSERT returns
// from this helper, not from the test that called it.
void expectSameItems(const literal::ItemList& expected, const literal::ItemList& actual, const std::string& what) {
    ASSERT_EQ(expected.size(), actual.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) ASSERT_TRUE(sameItem(expected[i], actual[i])) << what;
}

TEST(Differential, CandidateSearchFindsTheSameFirstSplit) {
    HandGenerator generator(7001);
    HandOptions options;
    options.wilds = false;
    int found = 0;
    const int hands = 3000 * rulestest::sampleScale();
    for (int n = 0; n < hands; ++n) {
        // Gives 2, 5, 8, 11 or 14 tiles, that is a pair plus zero to four sets of three. Other
        // sizes could not split evenly.
        options.size = 2 + 3 * generator.uniform(0, 4);
        options.melds = options.size == 14;
        const RandomHand hand = generator.next(options);
        CGameLogic logic;
        configure(logic, hand);
        // Substitutes matter only for the dragon run; pick some dragons now and then.
        uint8_t subs[4] = {};
        // Three of the four slots are drawn, each filled about one time in four; the last stays 0.
        for (int s = 0; s < 3; ++s) {
            if (generator.uniform(0, 3) == 0) subs[s] = static_cast<uint8_t>(generator.uniform(31, 33));
        }
        const auto weaves = static_cast<uint8_t>(hand.melds.size());
        literal::ItemList expected;
        const bool expectedFound = literal::analyseCard(logic, hand.counts, hand.melds.data(), weaves, expected, subs);
        AnalyseItemArray actual;
        const bool actualFound = logic.AnalyseCard(hand.counts, hand.melds.data(), weaves, actual, subs);
        // The return values are compared before the items, so a plain found/not found difference
        // is reported as such and not as a list size mismatch.
        ASSERT_EQ(actualFound, expectedFound) << describe(hand);
        expectSameItems(expected, itemsOf(actual), describe(hand));
        found += actualFound ? 1 : 0;
    }
    // Guards against a sample that agrees merely because nothing splits: at scale 1, more than 300
    // of the 3000 hands must have a split.
    EXPECT_GT(found, hands / 10);
}

// The samples below fill this by position, so reordering or inserting a field silently changes
// their meaning. The trailing defaults let short entries stop after `city`.
struct WinSample {
    const char* name;
    uint32_t seed;
    int wilds;       // -1: as the generator chooses
    int city;        // -1: any
    int queMen = -1;      // -1: any
    int magicIndex = -1;  // -1: any
    int hands = 1500;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name in place of the
// raw bytes of the struct.
void PrintTo(const WinSample& s, std::ostream* os) { *os << s.name; }

class WinDifferential : public ::testing::TestWithParam<WinSample> {};

// The hand with exactly the wanted number of magic tiles (taken in for other tiles).
RandomHand withWilds(RandomHand hand, int wilds, HandGenerator& generator, int magicIndex = -1) {
    // A negative count returns the hand as generated, and a `magicIndex` passed along with it is
    // then ignored.
    if (wilds < 0) return hand;
    if (magicIndex >= 0) hand.magicIndex = static_cast<uint8_t>(magicIndex);
    if (hand.magicIndex == NO_MAGIC_INDEX) hand.magicIndex = static_cast<uint8_t>(generator.uniform(0, 33));
    int guard = 0;
    // Each useful draw swaps one tile, so the hand size never changes. A hand with one magic tile
    // and `wilds` 3 gives up two other tiles. Draws that fit neither branch count towards the
    // guard too, which ends the loop after at most 999 of them.
    while (hand.counts[hand.magicIndex] != wilds && ++guard < 1000) {
        const int index = generator.uniform(0, 33);
        if (index == hand.magicIndex) continue;
        if (hand.counts[hand.magicIndex] < wilds && hand.counts[index] > 0) {
            --hand.counts[index];
            ++hand.counts[hand.magicIndex];
        } else if (hand.counts[hand.magicIndex] > wilds && hand.counts[index] < 4) {
            ++hand.counts[index];
            --hand.counts[hand.magicIndex];
        }
    }
    return hand;
}

TEST_P(WinDifferential, WinTestAndSplitsAgree) {
    const WinSample& sample = GetParam();
    HandGenerator generator(sample.seed);
    HandOptions options;
    options.city = sample.city;
    options.queMen = sample.queMen;
    // The reference takes its card search as a parameter. This one comes from `librarySearch`,
    // while the smaller test further down passes `literalSearch`.
    const auto search = literal::librarySearch();
    int wins = 0;
    const int hands = 3000 * rulestest::sampleScale();
    for (int n = 0; n < hands; ++n) {
        // About one hand in six has the 13-tile shape, which is completed by a current tile; the
        // 14-tile shape passes 0 for it.
        options.size = generator.uniform(0, 5) == 0 ? 13 : 14;
        const RandomHand hand = withWilds(generator.next(options), sample.wilds, generator, sample.magicIndex);
        CGameLogic logic;
        configure(logic, hand);
        const auto weaves = static_cast<uint8_t>(hand.melds.size());
        // A current tile half of the time, on the 13-tile shape.
        const uint8_t current =
            options.size == 13 ? CGameLogic::SwitchToCardData(static_cast<uint8_t>(generator.uniform(0, 33))) : 0;
        tagChiHuResult expected;
        tagChiHuResult actual;
        const uint8_t expectedHu =
            literal::analyseChiHuCard(logic, hand.counts, hand.melds.data(), weaves, current, 0, expected, search);
        const uint8_t actualHu = logic.AnalyseChiHuCard(hand.counts, hand.melds.data(), weaves, current, 0, actual);
        ASSERT_EQ(actualHu, expectedHu) << describe(hand) << " current " << int(current);
        // The kind and right masks are compared besides the return value, since two searches can
        // agree that a hand wins and still classify it differently.
        ASSERT_EQ(actual.dwChiHuKind, expected.dwChiHuKind) << describe(hand);
        ASSERT_EQ(actual.dwChiHuRight, expected.dwChiHuRight) << describe(hand);
        wins += actualHu ? 1 : 0;

        // The magic split is compared for full hands that have a magic tile, whether or not the
        // hand won.
        if (hand.magicIndex != NO_MAGIC_INDEX && options.size == 14) {
            // Half of the calls use code 0, the rest 5, 6 or 7.
            const uint8_t code = static_cast<uint8_t>(generator.uniform(0, 1) ? generator.uniform(5, 7) : 0);
            literal::ItemList expectedItems;
            literal::analyseMagicCard(logic, hand.counts, hand.melds.data(), weaves, expectedItems, code, search);
            AnalyseItemArray actualItems;
            logic.AnalyseMagicCard(hand.counts, hand.melds.data(), weaves, actualItems, code);
            expectSameItems(expectedItems, itemsOf(actualItems), describe(hand) + " code " + std::to_string(code));
        }
    }
    // Agreement on losing hands alone would prove little, so more than one hand in twenty must
    // win: over 150 of 3000 at scale 1.
    EXPECT_GT(wins, hands / 20) << sample.name;
}

// The lambda at the end turns `name` into the test name, so names must be unique and made of
// letters, digits or underscores. Each entry has its own seed, so a sample run alone draws the
// same hands as in the full suite.
INSTANTIATE_TEST_SUITE_P(Samples, WinDifferential,
                         ::testing::Values(WinSample{"mixed", 8101, -1, -1}, WinSample{"noWild", 8102, 0, -1},
                                           WinSample{"oneWild", 8103, 1, -1}, WinSample{"twoWilds", 8104, 2, -1},
                                           WinSample{"threeWilds", 8105, 3, -1},
                                           WinSample{"veshoOneWild", 8106, 1, CITY_VESHO},
                                           WinSample{"veshoTwoWilds", 8107, 2, CITY_VESHO},
                                           WinSample{"veshoThreeWilds", 8108, 3, CITY_VESHO, -1, -1, 400},
                                           // The wild is a dragon: it stands in for itself too.
                                           WinSample{"veshoDragonWilds", 8109, 2, CITY_VESHO, -1, 32, 400},
                                           WinSample{"veshoThreeDragonWilds", 8110, 3, CITY_VESHO, -1, 31, 400},
                                           // Wilds kept out of the suit the hand must lack.
                                           WinSample{"missingSuitOneWild", 8111, 1, -1, 1, -1, 400},
                                           WinSample{"missingSuitTwoWilds", 8112, 2, -1, 1, -1, 400},
                                           WinSample{"missingSuitThreeWilds", 8113, 3, -1, 1, -1, 400},
                                           WinSample{"honourWildThree", 8114, 3, CITY_QELARO, 0, 28, 400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Differential, FullyLiteralSearchOnSmallerSample) {
    HandGenerator generator(8201);
    HandOptions options;
    const auto search = literal::literalSearch();
    const int hands = 300 * rulestest::sampleScale();
    for (int n = 0; n < hands; ++n) {
        // Zero to two wilds, and a tenth of the hands the other win test draws per sample.
        const RandomHand hand = withWilds(generator.next(options), generator.uniform(0, 2), generator);
        CGameLogic logic;
        configure(logic, hand);
        const auto weaves = static_cast<uint8_t>(hand.melds.size());
        tagChiHuResult expected;
        tagChiHuResult actual;
        ASSERT_EQ(logic.AnalyseChiHuCard(hand.counts, hand.melds.data(), weaves, 0, 0, actual),
                  literal::analyseChiHuCard(logic, hand.counts, hand.melds.data(), weaves, 0, 0, expected, search))
            << describe(hand);
        // Both analyses ran as arguments of the ASSERT above, so both results are filled by now.
        ASSERT_EQ(actual.dwChiHuKind, expected.dwChiHuKind) << describe(hand);
    }
}

// Walks the whole tables, so an entry written on one side and left alone on the other shows up
// too.
void expectSameFlags(const tagTingCardResult& expected, const tagTingCardResult& actual, const std::string& what) {
    for (int i = 0; i < MAX_INDEX; ++i) {
        ASSERT_EQ(actual.bCardFlag[i], expected.bCardFlag[i]) << what << " index " << i;
        ASSERT_EQ(actual.nCardLeft[i], expected.nCardLeft[i]) << what;
    }
}

// The readiness tests of one hand against the reference: a full hand (14-tile shape) through
// AnalyseTingCardEx, a waiting one through AnalyseTingCard3 and AnalyseTingCard2. Sets `ready`
// when a full hand has a ready discard.
void expectReadyTestsAgree(const RandomHand& hand, bool full, const literal::CardSearch& search, bool& ready) {
    CGameLogic logic;
    configure(logic, hand);
    const auto weaves = static_cast<uint8_t>(hand.melds.size());
    const std::string what = describe(hand);
    // Results start dirty: the analysis must write exactly what the reference writes.
    tagTingCardResult expected;
    tagTingCardResult actual;
    // If the reference writes 0 to an entry that the library skips, the comparison sees 0 against
    // 7. With both starting at 0 the skipped write would go unnoticed.
    for (int i = 0; i < MAX_INDEX; ++i) expected.nCardLeft[i] = actual.nCardLeft[i] = 7;
    if (full) {
        const uint8_t e = literal::analyseTingCardEx(logic, hand.counts, hand.melds.data(), weaves, expected, search);
        ASSERT_EQ(logic.AnalyseTingCardEx(hand.counts, hand.melds.data(), weaves, actual), e) << what;
        // Set just in this branch and after the check passed; a waiting hand leaves the caller's
        // value as it was.
        ready = e != 0;
    } else {
        // `AnalyseTingCard3` is judged by its return value, `AnalyseTingCard2` by the tables it
        // fills, which the shared check at the end compares.
        ASSERT_EQ(logic.AnalyseTingCard3(hand.counts, hand.melds.data(), weaves),
                  literal::analyseTingCard3(logic, hand.counts, hand.melds.data(), weaves, search))
            << what;
        literal::analyseTingCard2(logic, hand.counts, hand.melds.data(), weaves, expected, search);
        logic.AnalyseTingCard2(hand.counts, hand.melds.data(), weaves, actual);
    }
    expectSameFlags(expected, actual, what);
}

TEST(Differential, ReadyHandTestsAgree) {
    HandGenerator generator(8301);
    HandOptions options;
    const auto search = literal::librarySearch();
    int readyHands = 0;
    const int hands = 120 * rulestest::sampleScale();
    for (int n = 0; n < hands; ++n) {
        options.size = 14;
        // Two wilds in a full hand make the slowest reference runs; keep them to a share.
        const RandomHand full = withWilds(generator.next(options), generator.uniform(-1, 2), generator);
        options.size = 13;
        const RandomHand waiting = withWilds(generator.next(options), generator.uniform(-1, 3), generator);
        bool ready = false;
        // The helper's ASSERTs leave the helper only. This wrapper ends the test at the first hand
        // that differs instead of going on with the next.
        ASSERT_NO_FATAL_FAILURE(expectReadyTestsAgree(full, true, search, ready));
        // Counted straight after the full hand's run, the one that sets `ready`.
        readyHands += ready ? 1 : 0;
        ASSERT_NO_FATAL_FAILURE(expectReadyTestsAgree(waiting, false, search, ready));
    }
    EXPECT_GT(readyHands, 0);
}

// Four copies of some tile the hand already holds, taken in for others: the readiness tests then
// try a fifth copy as the next tile.
RandomHand withFourOfATile(RandomHand hand, HandGenerator& generator) {
    int tile = generator.uniform(0, 33);
    // Steps on from a random index, wrapping from 33 to 0, until it meets a tile the hand holds
    // that is not the magic tile. 34 steps are enough to pass every index once.
    for (int tries = 0; tries < 34 && (hand.counts[tile] == 0 || tile == hand.magicIndex); ++tries) {
        tile = (tile + 1) % 34;
    }
    int guard = 0;
    while (hand.counts[tile] < 4 && ++guard < 1000) {
        const int index = generator.uniform(0, 33);
        // Skipping the magic tile keeps the wild count that `withWilds` has just set. A tile held
        // once needs three swaps, each taking one from another held tile, so the hand size stays
        // the same.
        if (index == tile || index == hand.magicIndex || hand.counts[index] == 0) continue;
        --hand.counts[index];
        ++hand.counts[tile];
    }
    return hand;
}

TEST(Differential, ReadyHandTestsAgreeWithThreeWildsAndFifthCopies) {
    HandGenerator generator(8401);
    HandOptions options;
    const auto search = literal::librarySearch();
    int fourOfATile = 0;
    const int hands = 100 * rulestest::sampleScale();
    for (int n = 0; n < hands; ++n) {
        options.size = 14;
        // `withWilds` must run first: it takes tiles at random and could break up a finished group
        // of four, whereas `withFourOfATile` leaves the wilds alone.
        const RandomHand full = withFourOfATile(withWilds(generator.next(options), 3, generator), generator);
        options.size = 13;
        const RandomHand waiting =
            withFourOfATile(withWilds(generator.next(options), generator.uniform(-1, 3), generator), generator);
        for (const RandomHand* hand : {&full, &waiting}) {
            fourOfATile += std::count(hand->counts.begin(), hand->counts.end(), 4) > 0 ? 1 : 0;
        }
        bool ready = false;
        ASSERT_NO_FATAL_FAILURE(expectReadyTestsAgree(full, true, search, ready));
        ASSERT_NO_FATAL_FAILURE(expectReadyTestsAgree(waiting, false, search, ready));
    }
    // Two hands are counted per round, so the total can reach twice `hands`; passing means that
    // more than half of them hold four of some tile.
    EXPECT_GT(fourOfATile, hands);
}

}  // namespace
