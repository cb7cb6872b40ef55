/*
 * Checks how a web answer becomes a replay record and how the record is then read into hands,
 * settings, steps and scores. Most tests start from JSON text and go through the result parser;
 * one builds the dictionary by hand to give it a count that the parser would not produce from a
 * real list. Records come with a reference already held, so they are adopted into a smart pointer
 * and not retained again.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "replay/ReplayRecord.h"
#include "replay/ReplayTextParser.h"
#include "services/MallNetResultParser.h"

namespace {

// The dictionary is a local that lives until the record has been built from it. When no record can
// be made, the returned pointer is empty and tests as false.
engine::RefPtr<TAVU_RepInfo> recordOf(const std::string& answer) {
    ResultDictionaryPtr result = MallNetResultParser::ResponseGetRepInfo(answer);
    return engine::RefPtr<TAVU_RepInfo>::adopt(TAVU_RepInfo::createWithNoAutoRelease(result.get()));
}

// The users are out of chair order and two of them are marked current, so the test can tell list
// order from chair order and the first mark from a later one.
const char* const kAnswer = R"({"Retcode":1,"Messagee":"","list":{
    "userList":[{"UserID":1001,"UserName":"东风","WinScore":-12,"ChairID":3,"isCurrent":0},
                {"UserID":1002,"UserName":"南风","WinScore":12,"ChairID":1,"isCurrent":1},
                {"UserID":1003,"UserName":"西风","WinScore":0,"ChairID":2,"isCurrent":1}],
    "dataList":[{"GameNum":"202401010000000123","RoomNum":123456,"PlayNum":4,
                 "HandCard":"A:0:1:2:3,A:1:11:12,M:0:1:21:3,P:1:2:1","OutCard":"2:O:11,0:P:11,1:H:24:1,0:F:-3:10:-4:-3"}]}})";

TEST(ReplayRecord, FromTheResultDictionary) {
    auto record = recordOf(kAnswer);
    ASSERT_TRUE(record);
    ASSERT_EQ(record->getUsers().size(), 3u);
    const RepUserInfo& first = *record->getUsers()[0];
    EXPECT_EQ(first.userId, 1001u);
    EXPECT_STREQ(first.userName, "东风");
    EXPECT_EQ(first.winScore, -12);
    EXPECT_EQ(first.chairId, 3);
    EXPECT_EQ(first.isCurrent, 0);
    // The 18-digit number does not fit and is held at the largest 32-bit value, not wrapped.
    EXPECT_EQ(record->getGameNum(), INT32_MAX) << "record numbers are longer than 32 bits";
    EXPECT_EQ(record->getRoomNum(), 123456);
    EXPECT_EQ(record->getPlayNum(), 4);
    EXPECT_EQ(record->gethandCard(), "A:0:1:2:3,A:1:11:12,M:0:1:21:3,P:1:2:1");
    EXPECT_EQ(record->getoutCard(), "2:O:11,0:P:11,1:H:24:1,0:F:-3:10:-4:-3");

    const ParsedReplay replay = parseReplay(*record);
    EXPECT_EQ(replay.viewChair, 1) << "the first user marked current";
    // Taken from the first character of the step text, "2:O:11".
    EXPECT_EQ(replay.banker, 2);
    // Counts the users in the list, although the chairs they sit in are 1, 2 and 3.
    EXPECT_EQ(replay.playerCount, 3);
    EXPECT_EQ(replay.settings.magicCard, 0x21);
    EXPECT_EQ(replay.hands[1], (std::vector<uint8_t>{0x11, 0x12}));
    // The text has four records, and the last, "0:F:...", goes to finalScores.
    EXPECT_EQ(replay.steps.size(), 3u);
    EXPECT_EQ(replay.finalScores, (std::array<int32_t, 4>{-3, 10, -4, -3}));
    EXPECT_TRUE(replay.prompts.empty());
}

TEST(ReplayRecord, NamesAreCutAtThirtyBytesOnACharacterBoundary) {
    auto user = engine::RefPtr<RepUserInfo>::adopt(RepUserInfo::createWithNoAutoRelease());
    // The cut may not split a three-byte character. With "ab" in front, nine characters make 2 +
    // 27 = 29 bytes and a tenth would make 32, so 29 are kept and not 30.
    const std::pair<std::string, std::string> cases[] = {
        {"short", "short"},
        {std::string(31, 'a'), std::string(30, 'a')},
        {"一二三四五六七八九十壹", "一二三四五六七八九十"},          // 33 bytes: ten whole characters
        {"ab一二三四五六七八九十", "ab一二三四五六七八九"},          // 32 bytes: the tenth does not fit
        {"", ""},
    };
    // One user object takes the names in turn, so a shorter name must also end the longer one
    // before it.
    for (const auto& [name, kept] : cases) {
        user->setUserName(name);
        EXPECT_EQ(std::string(user->userName), kept) << name;
        EXPECT_EQ(user->userName[sizeof user->userName - 1], '\0');
    }
}

// Each answer lacks something a record needs: a successful result, the users or the round. An
// empty user list counts as none even though a round is present.
TEST(ReplayRecord, NoRecordWithoutUsersOrRound) {
    const char* const answers[] = {
        R"({"Retcode":0,"Messagee":"no such round"})",
        R"({"Retcode":1,"list":{"dataList":[{"HandCard":"A:0:1"}]}})",
        R"({"Retcode":1,"list":{"userList":[{"UserID":1}]}})",
        R"({"Retcode":1,"list":{"userList":[],"dataList":[{}]}})",
        "not json",
    };
    for (const char* answer : answers) EXPECT_FALSE(recordOf(answer)) << answer;
    EXPECT_EQ(TAVU_RepInfo::createWithNoAutoRelease(nullptr), nullptr);
}

TEST(ReplayRecord, ACountBeyondTheEntriesReadsOnlyTheEntries) {
    auto result = ResultDictionary::make();
    // One entry stands against a count of two thousand million. Reading has to stop at the entries
    // present, since trusting the count would mean that many lookups.
    result->setInteger("userListSize", 2000000000);
    auto user = ResultDictionary::make();
    user->setText("UserID", "5");
    result->setDictionary("userList_0", user);
    // An empty round is enough for a record to be built; it is a missing one that prevents it.
    result->setDictionary("dataList", ResultDictionary::make());
    auto record = engine::RefPtr<TAVU_RepInfo>::adopt(TAVU_RepInfo::createWithNoAutoRelease(result.get()));
    ASSERT_TRUE(record);
    ASSERT_EQ(record->getUsers().size(), 1u);
    EXPECT_EQ(record->getUsers()[0]->userId, 5u);
}

TEST(ReplayRecord, TextsWithoutRecordsRaiseTheFormatPrompt) {
    struct Case {
        const char* handCard;
        const char* outCard;
        size_t prompts;
    };
    // The deal and the steps are judged separately, so ",," with "" raises the same prompt twice.
    // A text of nothing but commas counts as holding no record.
    const Case cases[] = {{"", "0:O:1", 1}, {"A:0:1", ",", 1}, {",,", "", 2}, {"A:0:1", "0:O:1", 0}};
    for (const Case& c : cases) {
        const std::string answer = std::string(R"({"Retcode":1,"list":{"userList":[{"ChairID":2}],"dataList":[{"HandCard":")") +
                                   c.handCard + R"(","OutCard":")" + c.outCard + R"("}]}})";
        auto record = recordOf(answer);
        ASSERT_TRUE(record) << answer;
        const ParsedReplay replay = parseReplay(*record);
        EXPECT_EQ(replay.prompts, std::vector<std::string>(c.prompts, "回放数据格式错误")) << answer;
        // The user here sits in chair 2, yet without a current mark the view falls back to chair 0
        // and not to that chair.
        EXPECT_EQ(replay.viewChair, 0) << "nobody marked current";
    }
}

}  // namespace
