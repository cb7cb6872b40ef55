/*
 * Checks the text readers below the replay record, from single numbers up to hands, table
 * settings, steps and the banker. A text is split into records at commas and into fields at
 * colons, and each reader picks out the record kinds it knows. The tables of cases fix what
 * happens to malformed input: it is dropped, cut or read as 0, and no reader is expected to throw.
 * Tiles are written in hexadecimal in the text, while chairs, scores and pao values are decimal.
 */
#include <gtest/gtest.h>

#include "replay/ReplayNumbers.h"
#include "replay/ReplayTextParser.h"

namespace {

using namespace replaytext;
using Tiles = std::vector<uint8_t>;

// Writes steps as "chair/kind:card", separated by spaces and with cards in decimal, so "0:S:11"
// reads as "0/0:17". It also checks that a freshly read step is not marked saved.
std::string describeSteps(const std::vector<Replay_Order>& steps) {
    std::string out;
    for (const Replay_Order& step : steps) {
        out += (out.empty() ? "" : " ") + std::to_string(step.chair) + "/" + std::to_string(step.kind);
        for (uint8_t card : step.cards) out += ":" + std::to_string(card);
        EXPECT_FALSE(step.saved);
    }
    return out;
}

TEST(ReplayNumbers, DecimalAndHexadecimal) {
    // Digits count up to the first other character, so "12ab" gives 12 and "x" gives 0. Values too
    // large or too small stop at the 32-bit limits.
    const std::pair<const char*, int32_t> decimals[] = {
        {"12", 12}, {"-3", -3}, {"+7", 7}, {"", 0}, {"x", 0}, {"12ab", 12}, {"-", 0},
        {"2147483647", 2147483647}, {"2147483648", 2147483647}, {"99999999999999999999", 2147483647},
        {"-2147483648", INT32_MIN}, {"-99999999999", INT32_MIN}, {"20240101000000001", 2147483647},
    };
    for (const auto& [text, value] : decimals) EXPECT_EQ(replaynumbers::decimalValue(text), value) << text;
    struct Hex {
        const char* text;
        unsigned bits;
        uint32_t value;
    };
    // Unlike the decimal reader, this one cuts off high bits: 1FF in 8 bits leaves FF, and 12345
    // in 16 bits leaves 2345.
    const Hex hexes[] = {
        {"34", 8, 0x34}, {"9", 8, 0x09}, {"ff", 8, 0xFF}, {"1FF", 8, 0xFF}, {"123", 8, 0x23}, {"FF", 16, 0xFF},
        {"12345", 16, 0x2345}, {"", 8, 0}, {"g1", 8, 0}, {"1g", 8, 1}, {"0x17", 8, 0x17},
    };
    for (const Hex& h : hexes) EXPECT_EQ(replaynumbers::hexLowBits(h.text, h.bits), h.value) << h.text;
}

TEST(ReplayText, RecordsDropEmptyPiecesAndFields) {
    // Empty fields vanish and do not hold their place, so in "A:0::1:2" the 1 moves up to become
    // the first tile.
    const auto all = records(",A:0::1:2,,M:1,");
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], (Record{"A", "0", "1", "2"}));
    EXPECT_EQ(all[1], (Record{"M", "1"}));
    EXPECT_TRUE(records("").empty());
    EXPECT_TRUE(records(",,:,::").empty());
}

TEST(ReplayText, StartingHands) {
    struct Case {
        const char* what;
        const char* text;
        std::array<Tiles, 4> hands;
        bool hadRecords;
    };
    // The chair is read here as a whole number, so "A:12:13" is passed over. The step reader looks
    // at the first character alone and would take 12 for chair 1.
    const Case cases[] = {
        {"fourteen tiles of chair 0", "A:0:1:2:3:8:14:15:15:21:23:25:26:27:34:9",
         {Tiles{0x01, 0x02, 0x03, 0x08, 0x14, 0x15, 0x15, 0x21, 0x23, 0x25, 0x26, 0x27, 0x34, 0x09}, {}, {}, {}}, true},
        {"an empty field reads like none", "A:0::1:2", {Tiles{1, 2}, {}, {}, {}}, true},
        {"more than fourteen keep the first fourteen", "A:3:1:1:1:1:1:1:1:1:1:1:1:1:1:1:2:3:4",
         {Tiles{}, {}, {}, Tiles(14, 1)}, true},
        {"other tags are ignored, a later record replaces", "M:0:0:0:0,A:1:11,P:1:1:1,A:1:12:13,X:2:5",
         {Tiles{}, Tiles{0x12, 0x13}, {}, {}}, true},
        {"chairs outside the table are passed over", "A:4:11,A:-1:12,A:12:13,A:2:14", {Tiles{}, {}, Tiles{0x14}, {}}, true},
        {"no record", ",,", {}, false},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that each case starts from empty hands, because readHands
        // fills the caller's array.
        std::array<Tiles, 4> hands;
        EXPECT_EQ(readHands(c.text, hands), c.hadRecords) << c.what;
        EXPECT_EQ(hands, c.hands) << c.what;
    }
}

TEST(ReplayText, TableSettings) {
    struct Case {
        const char* what;
        const char* text;
        int32_t gameKind, gameType;
        uint8_t magic;
        uint16_t flags;
        // An empty entry means no pao was recorded for the chair, which differs from a recorded
        // pair of zeros.
        std::array<std::optional<std::pair<int32_t, int32_t>>, 4> pao;
    };
    using Pao = std::pair<int32_t, int32_t>;
    // Records are read in order, and a pao counts by the settings seen so far. In
    // "P:2:5:6,M:1:0:0:0,P:1:1:1" the first is kept under the initial 0, and the second is ignored
    // after the kind became 1.
    const Case cases[] = {
        {"Vesho rules ignore pao after them", "M:1:1:17:FF,P:0:1:2", 1, 1, 0x17, 0xFF, {}},
        {"Qelaro rules honour pao", "A:0:1,M:0:0:0:3,P:0:1:2,P:3:0:10", 0, 0, 0, 3, {{Pao{1, 2}, {}, {}, Pao{0, 10}}}},
        {"pao before any settings count as city type 0", "P:2:5:6,M:1:0:0:0,P:1:1:1", 1, 0, 0, 0, {{{}, {}, Pao{5, 6}, {}}}},
        {"short records are ignored", "M:1:1:17,P:1:2", 0, 0, 0, 0, {}},
        {"no settings", "A:0:1", 0, 0, 0, 0, {}},
        {"values keep their low bits", "M:0:7:1FF:12345", 0, 7, 0xFF, 0x2345, {}},
        {"pao of a chair outside the table", "P:7:1:1", 0, 0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        const TableSettings s = readSettings(c.text);
        EXPECT_EQ(s.gameKind, c.gameKind) << c.what;
        EXPECT_EQ(s.gameType, c.gameType) << c.what;
        EXPECT_EQ(s.magicCard, c.magic) << c.what;
        EXPECT_EQ(s.ruleFlags, c.flags) << c.what;
        EXPECT_EQ(s.pao, c.pao) << c.what;
    }
}

TEST(ReplayText, Steps) {
    struct Case {
        const char* what;
        const char* text;
        const char* steps;  // chair/kind:card...
        std::array<int32_t, 4> scores;
    };
    // A kind must match exactly one capital letter, so "OO" and "s" are dropped. In ":O:3" the
    // empty field disappears, which leaves "O" where the chair should be, and the record is
    // dropped as well.
    const Case cases[] = {
        {"every kind", "0:S:11,0:O:11,1:P:11,2:D:21,3:X:31,0:A:9,1:T,2:H:13:0:3",
         "0/0:17 0/1:17 1/2:17 2/3:33 3/4:49 0/5:9 1/9 2/6:19:0:3", {}},
        {"self-drawn win", "1:H:24:1", "1/6:36:1", {}},
        {"final scores are no step", "0:F:-3:10:-4:-3", "", {-3, 10, -4, -3}},
        {"a later F wins", "0:F:1:1:1:1,0:O:5,0:F:2:2:2:2", "0/1:5", {2, 2, 2, 2}},
        {"F with missing scores reads 0", "0:F:7", "", {7, 0, 0, 0}},
        {"ready hand without values", "3:T", "3/9", {}},
        {"only the first character names the chair", "12:O:5", "1/1:5", {}},
        {"a trailing comma adds nothing", "2:O:11,", "2/1:17", {}},
        {"records without a kind, unknown kinds", "0,1:Q:5,2:OO:5,3:s:1,0:O:1", "0/1:1", {}},
        {"chairs outside the table", "4:O:1,x:O:2,:O:3,3:O:4", "3/1:4", {}},
        {"values keep their low 8 bits", "0:O:1FF", "0/1:255", {}},
    };
    for (const Case& c : cases) {
        std::vector<Replay_Order> steps;
        std::array<int32_t, 4> scores{};
        // True means that the text held records, not that steps came out of it: a text with just
        // an F record also gives true and an empty list.
        EXPECT_TRUE(readSteps(c.text, steps, scores)) << c.what;
        EXPECT_EQ(describeSteps(steps), c.steps) << c.what;
        EXPECT_EQ(scores, c.scores) << c.what;
    }
    std::vector<Replay_Order> steps;
    std::array<int32_t, 4> scores{};
    // A lone comma holds no record, and the false result is what sets this apart from a text whose
    // records were all dropped.
    EXPECT_FALSE(readSteps(",", steps, scores));
    EXPECT_TRUE(steps.empty());
}

TEST(ReplayText, Banker) {
    // Only the first character matters, so "3" alone is enough. Chair 0 is also the answer for an
    // empty text, a digit above 3 or a letter, so a 0 does not prove that the text named it.
    const std::pair<const char*, int> cases[] = {{"2:O:11", 2}, {"0:S:1", 0}, {"3", 3}, {"", 0}, {"7:O:1", 0}, {"x", 0}};
    for (const auto& [text, banker] : cases) EXPECT_EQ(bankerOf(text), banker) << text;
}

}  // namespace
