/*
 * Checks how DataTable reads a binary table: a signature, a record count and then fixed-size
 * records. Most tests build the image in memory with errorImage, pass it to LoadFromData and
 * compare the result code and the keys that were kept; the file tests go through Load and the
 * engine's resource root instead. The table is a shared instance, so each test clears it at the
 * end to leave no records for the next one.
 */
#include "app/DataTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/TableRows.h"
#include "engine/system/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace {

struct Record {
    uint32_t key;
    std::string text;
};

// Writes the lowest byte first whatever the byte order of the host: 5 becomes 05 00 00 00.
std::string le32(uint32_t value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// A DTBL image of ErrorCode records (key + char[512]).
std::string errorImage(uint32_t announced, const std::vector<Record>& records, const std::string& signature = "DTBL") {
    // The announced count is independent of the number of records, which lets a test make the two
    // disagree.
    std::string image = signature + le32(announced);
    for (const auto& record : records) {
        std::string bytes(sizeof(ErrorCode), '\0');
        bytes.replace(0, 4, le32(record.key));
        // The rest of the field stays zero and so ends the text. A text must fit the field: a
        // longer one would lengthen this record and shift those after it.
        bytes.replace(4, record.text.size(), record.text);
        image += bytes;
    }
    return image;
}

std::vector<uint32_t> keysOf(const DataTable<ErrorCode>& table) {
    std::vector<uint32_t> keys;
    // Keys come out in the order of the table's container, which the cases expect to be ascending:
    // records 5, 1, 9 are listed as 1, 5, 9.
    for (const auto& entry : table.GetRecords()) keys.push_back(entry.first);
    return keys;
}

struct LoadCase {
    const char* name;
    std::string image;
    int result;
    std::vector<uint32_t> keys;
};

TEST(DataTable, LoadResultsAndKeptRecords) {
    const std::string halfRecord(sizeof(ErrorCode) / 2, 'x');
    // A repeated key ends the load with -3 but keeps what came before: 7, 8, 7, 9 leaves 7 and 8,
    // and 9 is not reached. A count that is too high is no error; the complete records are kept
    // and a trailing half is dropped. A count that is too low limits the load to that many. The
    // short header needs an explicit length of 6, because its zero byte would otherwise end the
    // string.
    const std::vector<LoadCase> cases = {
        {"count 0", errorImage(0, {}), 0, {}},
        {"three records", errorImage(3, {{5, "a"}, {1, "b"}, {9, "c"}}), 0, {1, 5, 9}},
        {"third repeats the first", errorImage(4, {{7, "a"}, {8, "b"}, {7, "c"}, {9, "d"}}), -3, {7, 8}},
        {"other signature", errorImage(1, {{1, "a"}}, "DTBX"), -2, {}},
        {"lower-case signature", errorImage(1, {{1, "a"}}, "dtbl"), -2, {}},
        {"empty file", "", -2, {}},
        {"header cut short", std::string("DTBL\x01\x00", 6), -2, {}},
        {"fewer records than announced", errorImage(5, {{1, "a"}, {2, "b"}}) + halfRecord, 0, {1, 2}},
        {"huge count", errorImage(0xFFFFFFFFu, {{3, "a"}}), 0, {3}},
        {"more records than announced", errorImage(1, {{1, "a"}, {2, "b"}}), 0, {1}},
    };
    for (const auto& c : cases) {
        auto* table = DataTable<ErrorCode>::GetInstance();
        // The table is not cleared between cases, so each load must also drop the old records: the
        // wrong signature comes after a load that kept 7 and 8 and still expects no keys.
        const int result = table->LoadFromData(reinterpret_cast<const uint8_t*>(c.image.data()), c.image.size(), c.name);
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(keysOf(*table), c.keys) << c.name;
    }
    DataTable<ErrorCode>::GetInstance()->Clear();
}

TEST(DataTable, FindEntryGivesTheRecordOrNothing) {
    auto* table = DataTable<ErrorCode>::GetInstance();
    const std::string image = errorImage(2, {{8, "网络连接超时"}, {0, "未知"}});
    ASSERT_EQ(table->LoadFromData(reinterpret_cast<const uint8_t*>(image.data()), image.size(), "t"), 0);
    ASSERT_NE(table->FindEntry(8), nullptr);
    EXPECT_STREQ(table->FindEntry(8)->szMessage, "网络连接超时");
    EXPECT_EQ(table->FindEntry(8)->dwKey, 8u);
    EXPECT_EQ(table->FindEntry(1), nullptr);
    table->Clear();
    EXPECT_EQ(table->FindEntry(8), nullptr);
}

TEST(DataTable, ATextWithoutTerminatorStaysInsideItsField) {
    auto* table = DataTable<ErrorCode>::GetInstance();
    // The text fills the field to its last byte, leaving no room for a terminator in the image.
    const std::string image = errorImage(1, {{4, std::string(sizeof(ErrorCode::szMessage), 'A')}});
    ASSERT_EQ(table->LoadFromData(reinterpret_cast<const uint8_t*>(image.data()), image.size(), "t"), 0);
    const ErrorCode* entry = table->FindEntry(4);
    ASSERT_NE(entry, nullptr);
    // The last byte is given up for the terminator: 512 letters go in and 511 remain readable.
    EXPECT_EQ(strnlen(entry->szMessage, sizeof entry->szMessage), sizeof entry->szMessage - 1);
    table->Clear();
}

class DataTableFiles : public ::testing::Test {
protected:
    // Relative table names resolve inside this temporary folder, so the tests do not depend on the
    // packaged files.
    void SetUp() override { engine::FileUtils::getInstance()->setDefaultResourceRootPath(root_.str()); }
    void TearDown() override {
        engine::FileUtils::getInstance()->reset();
        DataTable<ErrorCode>::GetInstance()->Clear();
    }
    testsupport::TempDir root_;
};

TEST_F(DataTableFiles, LoadReadsThroughThePackagedFiles) {
    testsupport::writeFile(root_ / "table/ErrorCode_c.tbl", errorImage(1, {{8, "超时"}}));
    auto* table = DataTable<ErrorCode>::GetInstance();
    EXPECT_EQ(table->Load("table/ErrorCode_c.tbl"), 0);
    ASSERT_NE(table->FindEntry(8), nullptr);
    EXPECT_STREQ(table->FindEntry(8)->szMessage, "超时");
}

TEST_F(DataTableFiles, AMissingFileGivesMinusOneAndAnEmptyTable) {
    testsupport::writeFile(root_ / "table/ErrorCode_c.tbl", errorImage(1, {{8, "超时"}}));
    auto* table = DataTable<ErrorCode>::GetInstance();
    // A successful load comes first, so that the empty table below proves the failed load removed
    // its record.
    ASSERT_EQ(table->Load("table/ErrorCode_c.tbl"), 0);
    testsupport::LogCapture log;
    EXPECT_EQ(table->Load("table/Missing_c.tbl"), -1);
    EXPECT_EQ(table->GetCount(), 0u);
    EXPECT_TRUE(log.contains("table/Missing_c.tbl"));
}

}  // namespace
