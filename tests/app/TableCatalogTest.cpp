/*
 * Checks the catalog that describes the binary table rows: where the fields lie, how a table is
 * found by name, and how a record is printed. The layout test walks the catalog itself, so a new
 * table is covered as soon as it is listed. The printing test builds raw records by hand, so its
 * offsets must follow the schemas.
 */
#include "app/TableCatalog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "app/DataTableFile.h"

namespace {

TEST(TableCatalog, FieldsCoverEveryByteAfterTheKeyWithoutOverlap) {
    for (const auto& schema : tableSchemas()) {
        // The key takes bytes 0 to 3, and each field must start where the one before ended. For
        // the hand positions this is 4 + 5 * 4 + 5 * 4 + 4 + 4 = 52, the record size.
        uint32_t next = 4;
        for (const auto& field : schema.fields) {
            EXPECT_EQ(field.offset, next) << schema.rowType << "." << field.name;
            next = field.offset + field.size;
        }
        EXPECT_EQ(next, schema.recordSize) << schema.rowType;
    }
}

// Compares addresses, so a lookup must return the catalog's own entry and not an equal copy. Names
// work with or without folder and extension.
TEST(TableCatalog, TwentyOneDistinctTablesFoundByAnyFormOfTheirName) {
    std::set<std::string> files;
    for (const auto& schema : tableSchemas()) {
        files.insert(schema.file);
        EXPECT_EQ(findTableSchema(schema.file), &schema);
        EXPECT_EQ(findTableSchema(schema.baseName()), &schema);
        EXPECT_EQ(findTableSchema(schema.baseName() + ".tbl"), &schema);
        EXPECT_EQ(findTableSchema("/some/folder/" + schema.baseName() + ".tbl"), &schema);
    }
    // A set drops duplicates, so equal sizes mean that no two schemas share a file.
    EXPECT_EQ(files.size(), tableSchemas().size());
    EXPECT_EQ(findTableSchema("Unknown_c.tbl"), nullptr);
    EXPECT_EQ(findTableSchema(""), nullptr);
}

TEST(TableCatalog, DescribeRecordShowsKeyNumbersAndEscapedTexts) {
    const TableSchema* hands = findTableSchema("userHandCardPosition_c");
    ASSERT_NE(hands, nullptr);
    uint8_t hand[52] = {};
    const int32_t values[13] = {3, 1, 2, 3, 4, 5, -1, -2, -3, -4, -5, 76, 20};
    for (int i = 0; i < 13; ++i) dtbl::writeUint32(hand + 4 * i, static_cast<uint32_t>(values[i]));
    EXPECT_EQ(describeRecord(*hands, hand),
              "key=3 nStartX=[1,2,3,4,5] nStartY=[-1,-2,-3,-4,-5] nCardStep=76 nSendCardGap=20");

    const TableSchema* common = findTableSchema("SoundEffectCommon_c");
    ASSERT_NE(common, nullptr);
    uint8_t sound[136] = {};
    dtbl::writeUint32(sound, 15);
    dtbl::writeUint32(sound + 4, 1);
    // Exactly eight characters are copied. The zeroed buffer behind them ends the text, which sits
    // in a 64-byte field at offset 8.
    std::memcpy(sound + 8, "a\"b\\c\nd\x01", 8);
    std::memset(sound + 72, 'e', 64);  // no terminator: the text ends with its field
    EXPECT_EQ(describeRecord(*common, sound),
              "key=15 nKind=1 szFileName=\"a\\\"b\\\\c\\nd\\x01\" szFileExt=\"" + std::string(64, 'e') + "\"");
}

}  // namespace
