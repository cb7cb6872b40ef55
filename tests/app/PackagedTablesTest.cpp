// The tables the build packages: every one loads, carries the texts and sounds the client looks
// up, and the position tables lay out a table whose parts stay on screen and apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DataTable.h"
#include "app/TableCatalog.h"
#include "app/TableRows.h"
#include "engine/system/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace {

// The engine's file lookup is global, so the resource root set here is undone after each test.
class PackagedTables : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::packagedResourceDir().string());
    }
    void TearDown() override { engine::FileUtils::getInstance()->reset(); }

    // Loads the table for a row type from the file that type names; Load() returns 0 on success. A
    // failure is only recorded, because a fatal gtest assertion cannot be used in a function that
    // returns a value, so the caller still gets the table and goes on.
    template <typename Row>
    DataTable<Row>* loaded() {
        auto* table = DataTable<Row>::GetInstance();
        EXPECT_EQ(table->Load(Row::kFile), 0) << Row::kFile;
        return table;
    }

    // Reads the text directly behind the four-byte key, up to its first zero byte. It fits only
    // rows whose first field after the key is a text: SoundEffectCommon, for instance, has a
    // number there. An unknown key gives an empty string, which then fails the caller's check.
    template <typename Row>
    static std::string text(const DataTable<Row>* table, uint32_t key) {
        const Row* row = table->FindEntry(key);
        return row ? std::string(reinterpret_cast<const char*>(row) + 4) : std::string();
    }
};

TEST_F(PackagedTables, EveryTableIsPackagedAndHoldsRecords) {
    for (const auto& schema : tableSchemas()) {
        const std::string bytes = testsupport::readFile(testsupport::packagedResourceDir() / schema.file);
        // A file is an eight-byte header starting with DTBL, followed by records of one fixed
        // size. Four records of 52 bytes make 8 + 4 * 52 = 216 bytes, and 216 - 8 divides by 52
        // with nothing left. Demanding at least one full record here also keeps the subtraction
        // below from wrapping.
        ASSERT_GE(bytes.size(), 8u + schema.recordSize) << schema.file;
        EXPECT_EQ(bytes.compare(0, 4, "DTBL"), 0) << schema.file;
        EXPECT_EQ((bytes.size() - 8) % schema.recordSize, 0u) << schema.file;
    }
}

TEST_F(PackagedTables, TextsTheClientLooksUp) {
    auto* errors = loaded<ErrorCode>();
    EXPECT_NE(text(errors, 8).find("超时"), std::string::npos) << text(errors, 8);
    auto* notices = loaded<GameNotify>();
    EXPECT_NE(text(notices, 0).find("重新连接"), std::string::npos) << text(notices, 0);
    EXPECT_NE(text(notices, 5).find("价格"), std::string::npos) << text(notices, 5);
    auto* chat = loaded<ChatMessage>();
    EXPECT_EQ(chat->GetCount(), 10u);
    for (uint32_t k = 0; k < 10; ++k) EXPECT_FALSE(text(chat, k).empty()) << k;
    auto* agreement = loaded<YongHuXieYiText>();
    EXPECT_GE(agreement->GetCount(), 3u);
    // More than ten bytes per paragraph rules out blank rows; the length is in bytes, not
    // characters.
    for (const auto& paragraph : agreement->GetRecords()) EXPECT_GT(std::string(paragraph.second->szText).size(), 10u);
    EXPECT_GT(loaded<LebelMessage>()->GetCount(), 0u);
    EXPECT_GT(loaded<MagicLinks>()->GetCount(), 0u);
}

// Every number the client plays through a voice table.
std::vector<uint32_t> voiceNumbers() {
    // The loops add to these five numbers: ranks 1 to 9 give 12-20, 21-29 and 30-38, ranks 1 to 7
    // give 52-58, and the ten phrases give 41-50. That makes 49 different numbers, with 39 and 40
    // left out.
    std::vector<uint32_t> ids = {0, 2, 4, 5, 51};
    for (uint32_t rank = 1; rank <= 9; ++rank) {
        ids.push_back(11 + rank);
        ids.push_back(20 + rank);
        ids.push_back(29 + rank);
    }
    for (uint32_t rank = 1; rank <= 7; ++rank) ids.push_back(51 + rank);
    for (uint32_t phrase = 0; phrase < 10; ++phrase) ids.push_back(41 + phrase);
    return ids;
}

// Requires a row with a file name and the .ogg extension for each voice number. The fatal
// assertion leaves only this helper, so a missing row ends the check of one table while the test
// goes on with the next voice.
template <typename Voice>
void expectEveryVoice(DataTable<Voice>* table) {
    for (uint32_t id : voiceNumbers()) {
        const Voice* row = table->FindEntry(id);
        ASSERT_NE(row, nullptr) << Voice::kFile << " " << id;
        EXPECT_GT(std::string(row->szFileName).size(), 0u) << id;
        EXPECT_EQ(std::string(row->szFileExt), ".ogg") << id;
    }
}

TEST_F(PackagedTables, SoundsTheClientPlays) {
    auto* common = loaded<SoundEffectCommon>();
    // Kind 0 marks the two music rows, and the effects below must have another kind, so a row
    // moved between the groups is noticed.
    for (uint32_t music : {1u, 2u}) {
        ASSERT_NE(common->FindEntry(music), nullptr);
        EXPECT_EQ(common->FindEntry(music)->nKind, 0) << music;
    }
    for (uint32_t effect : {3u, 4u, 5u, 7u, 10u, 11u, 13u, 15u, 16u, 17u, 18u}) {
        ASSERT_NE(common->FindEntry(effect), nullptr) << effect;
        EXPECT_NE(common->FindEntry(effect)->nKind, 0) << effect;
    }
    expectEveryVoice(loaded<SoundEffectM1>());
    expectEveryVoice(loaded<SoundEffectW1>());
    expectEveryVoice(loaded<SoundEffectM2>());
    expectEveryVoice(loaded<SoundEffectW2>());
}

// Layout check: tiles drawn centred at the table positions with the sizes the position sources
// assume must stay on the 1280 x 720 design area, and no two seats' parts may overlap.
struct Box {
    std::string what;
    int left, bottom, right, top;
};

// Turns a centre and a size into edges, with y growing from bottom to top. A width of 54 centred
// at x = 100 spans 73 to 127. The halves are integer divisions, so sizes should be even, as those
// in kSeats are; an odd size would lose one pixel.
Box tileAt(const std::string& what, int x, int y, int width, int height) {
    return {what, x - width / 2, y - height / 2, x + width / 2, y + height / 2};
}

// The comparisons are strict, so tiles that only touch do not overlap: with width 54, centres at
// 100 and 154 share the edge 127 and pass.
bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// Tile sizes for one seat. The array index is the seat number, which is also the key of the seat's
// row in the hand tables, so the order of kSeats matters.
struct SeatGeometry {
    const char* name;
    int handWidth, handHeight;  // hand tile (back or face)
    int meldWidth, meldHeight;
    int riverWidth, riverHeight;
    bool alongX;  // bottom and top lay hands along x
};

// View seats 0 right, 1 bottom, 2 left, 3 top; the sizes of the tile art (resources/art/recipes/qeMahjong.json).
const SeatGeometry kSeats[4] = {
    {"right", 30, 60, 70, 56, 78, 60, false},
    {"bottom", 84, 120, 72, 104, 54, 80, true},
    {"left", 30, 60, 70, 56, 78, 60, false},
    {"top", 50, 72, 48, 70, 54, 80, true},
};

// Places the tiles of a hand next to the given number of melds. Each meld takes three of the 14
// tiles, so no melds leave 14 and four melds leave 2. The count also indexes the start arrays,
// which have five entries, so it must stay within 0 to 4.
template <typename Hand>
std::vector<Box> handBoxes(const Hand* hand, int seat, int melds, int width, int height) {
    std::vector<Box> boxes;
    const int tiles = 14 - 3 * melds;
    for (int i = 0; i < tiles; ++i) {
        // The last tile stands apart by the extra gap. With a step of 76 and a gap of 20, tile 13
        // of a full hand lies 13 * 76 + 20 = 1008 from the start.
        const int along = (i == tiles - 1) ? i * hand->nCardStep + hand->nSendCardGap : i * hand->nCardStep;
        // Only the start along the hand's own direction depends on the number of melds; the other
        // coordinate is read from entry 0 for any number.
        const int x = kSeats[seat].alongX ? hand->nStartX[melds] + along : hand->nStartX[0];
        const int y = kSeats[seat].alongX ? hand->nStartY[0] : hand->nStartY[melds] + along;
        boxes.push_back(tileAt(std::string(kSeats[seat].name) + " hand", x, y, width, height));
    }
    return boxes;
}

// Places melds 0 to melds - 1 as three tiles each, stepping from the position in the row. A
// missing row is recorded as a failure and skipped, so the remaining melds are still laid out.
template <typename Meld>
std::vector<Box> meldBoxes(const DataTable<Meld>* table, int seat, int melds) {
    std::vector<Box> boxes;
    for (int m = 0; m < melds; ++m) {
        const Meld* meld = table->FindEntry(m);
        EXPECT_NE(meld, nullptr) << Meld::kFile << " " << m;
        if (!meld) continue;
        for (int t = 0; t < 3; ++t) {
            boxes.push_back(tileAt(std::string(kSeats[seat].name) + " meld", meld->nPosX + t * meld->nStepX,
                                   meld->nPosY + t * meld->nStepY, kSeats[seat].meldWidth, kSeats[seat].meldHeight));
        }
    }
    return boxes;
}

// Takes a tile for each row of the table, so the layout is checked with the discard area
// completely full.
template <typename River>
std::vector<Box> riverBoxes(const DataTable<River>* table, int seat) {
    std::vector<Box> boxes;
    EXPECT_GE(table->GetCount(), 40u) << River::kFile;
    for (const auto& entry : table->GetRecords()) {
        boxes.push_back(tileAt(std::string(kSeats[seat].name) + " river", entry.second->nPosX, entry.second->nPosY,
                               kSeats[seat].riverWidth, kSeats[seat].riverHeight));
    }
    return boxes;
}

void append(std::vector<Box>& to, const std::vector<Box>& boxes) { to.insert(to.end(), boxes.begin(), boxes.end()); }

TEST_F(PackagedTables, PositionTablesLayOutALegibleTable) {
    auto* hands = loaded<UserHandCardPos>();
    auto* ends = loaded<GameEndUserCardPos>();
    // These two are fatal because the rows are dereferenced later: an empty table must stop the
    // test before handBoxes reads from it.
    ASSERT_EQ(hands->GetCount(), 4u);
    ASSERT_EQ(ends->GetCount(), 4u);
    // All four seats have the same number of melds in a round, from none to four. The rivers are
    // full each time.
    for (int melds = 0; melds <= 4; ++melds) {
        std::vector<std::vector<Box>> seats(4);
        append(seats[0], meldBoxes(loaded<RightPengCardPos>(), 0, melds));
        append(seats[1], meldBoxes(loaded<UnderPengCardPos>(), 1, melds));
        append(seats[2], meldBoxes(loaded<LeftPengCardPos>(), 2, melds));
        append(seats[3], meldBoxes(loaded<TopPengCardPos>(), 3, melds));
        append(seats[0], riverBoxes(loaded<RightOutCardPos>(), 0));
        append(seats[1], riverBoxes(loaded<UnderOutCardPos>(), 1));
        append(seats[2], riverBoxes(loaded<LeftOutCardPos>(), 2));
        append(seats[3], riverBoxes(loaded<TopOutCardPos>(), 3));
        // Copied before the hands go in, so both layouts share the melds and rivers and differ
        // only in the hands: those of play and those shown when the game ends.
        std::vector<std::vector<Box>> endSeats = seats;
        for (int seat = 0; seat < 4; ++seat) {
            const auto& geometry = kSeats[seat];
            append(seats[seat], handBoxes(hands->FindEntry(seat), seat, melds, geometry.handWidth, geometry.handHeight));
            // The end-of-game hand is laid out with the meld tile size, not with the hand tile
            // size used during play.
            append(endSeats[seat], handBoxes(ends->FindEntry(seat), seat, melds, geometry.meldWidth, geometry.meldHeight));
        }
        for (const auto* layout : {&seats, &endSeats}) {
            for (int a = 0; a < 4; ++a) {
                for (const Box& box : (*layout)[a]) {
                    EXPECT_TRUE(box.left >= 0 && box.bottom >= 0 && box.right <= 1280 && box.top <= 720)
                        << box.what << " off screen with " << melds << " melds";
                    // Starting at a + 1 checks each pair of seats once and leaves out boxes of the
                    // same seat, which may lie close together. A hand against its own melds is
                    // checked separately below.
                    for (int b = a + 1; b < 4; ++b) {
                        for (const Box& other : (*layout)[b]) {
                            EXPECT_FALSE(overlap(box, other)) << box.what << " meets " << other.what << " with "
                                                              << melds << " melds";
                        }
                    }
                }
            }
        }
        // A seat's own hand stays clear of its own melds.
        for (int seat = 0; seat < 4; ++seat) {
            const auto hand = handBoxes(hands->FindEntry(seat), seat, melds, kSeats[seat].handWidth,
                                        kSeats[seat].handHeight);
            for (const Box& tile : hand) {
                for (const Box& meld : seats[seat]) {
                    // The seat's list also holds its river and the hand itself. Without this
                    // filter each tile would be compared with its own copy and fail, so the word
                    // "meld" in the labels made by meldBoxes is needed here.
                    if (meld.what.find("meld") == std::string::npos) continue;
                    EXPECT_FALSE(overlap(tile, meld)) << tile.what << " meets its melds with " << melds;
                }
            }
        }
    }
}

}  // namespace
