// The game-server command catalogue: every command at its minimum, exact and broken sizes either
// reaches its receiver or is dropped silently; scene records follow the stored game status.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/GlobalUserData.h"
#include "net/protocol/LocalSession.h"
#include "net/protocol/messages/GameOperateNotify.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/room/RoomClientResponse.h"
#include "tests/net_protocol/RecordingReceivers.h"

namespace {

using testsupport::CallLog;

// How a payload's length is judged against the entry's size. MoreThan excludes the size itself:
// 2/103 with 256 needs at least 257 bytes, a 256-byte text followed by its failure code. AtLeast
// tolerates extra bytes at the end, Exactly does not.
enum class Rule { AtLeast, Exactly, MoreThan, Any };

// One command with its length limit in bytes and the name under which the recording receiver logs
// the call. For Rule::Any the size is not used.
struct CatalogueEntry {
    uint16_t main;
    uint16_t sub;
    Rule rule;
    uint16_t size;
    const char* receiver;
};

// The server commands the client acts on, with their size rules and receivers.
const CatalogueEntry kCatalogue[] = {
    {1, 100, Rule::Any, 0, "LogInGameRoomFinish"},
    {1, 105, Rule::AtLeast, 8, "OnGetRoomRequest"},
    {2, 100, Rule::AtLeast, 104, "PlayerComeToRoom"},
    {2, 101, Rule::AtLeast, 12, "updateUserStatusByID"},
    {2, 102, Rule::AtLeast, 52, "updateUserScore"},
    {2, 103, Rule::MoreThan, 256, "userSitFailed"},
    {2, 118, Rule::Exactly, 24, "WeChatGameUpDataUserRoomCard"},
    {100, 100, Rule::AtLeast, 36, "GameStartEvent"},
    {100, 101, Rule::AtLeast, 4, "OutCardEvent"},
    {100, 102, Rule::AtLeast, 12, "SendCardEvent"},
    {100, 103, Rule::AtLeast, 16, "OperateNotifyEvent"},
    {100, 104, Rule::AtLeast, 24, "OperateNotifyResultEvent"},
    {100, 105, Rule::AtLeast, 640, "GameEndEvent"},
    {100, 109, Rule::Exactly, 260, "OnQuyuCallback"},
    {100, 110, Rule::Exactly, 4, "WeChatSingleBureauReady"},
    {100, 111, Rule::Exactly, 144, "WeChatGameTagUserInfo"},
    {100, 115, Rule::Exactly, 156, "WeChatOnUserReqDismiss"},
    {100, 117, Rule::Exactly, 2, "OnGameBuyChip"},
    {100, 118, Rule::Exactly, 12, "OnGameBuyChipResult"},
    {100, 119, Rule::AtLeast, 2, "OperateNotifyListenEvent"},
    {100, 133, Rule::AtLeast, 102, "onUserVoiceChat"},
};

// Feeds commands straight into the response object without a socket. The room and table receivers
// write to one log, so a test can check both who was called and that nobody else was.
class RoomDispatch : public ::testing::Test {
protected:
    // Returns whether the command was accepted. The bytes are kept in payloads_ until the fixture
    // goes, so they outlive the call; when the outer vector grows it moves the inner ones, and
    // their buffers stay where they are.
    bool send(uint16_t main, uint16_t sub, std::vector<uint8_t> payload) {
        payloads_.push_back(std::move(payload));
        auto& bytes = payloads_.back();
        // An empty payload is passed as a null pointer with length 0. The length parameter is 16
        // bits wide, so test payloads must stay below 65536 bytes.
        return response_.OnEventTCPSocketReadWithCommand({main, sub}, bytes.empty() ? nullptr : bytes.data(),
                                                         static_cast<uint16_t>(bytes.size()));
    }
    static std::vector<uint8_t> zeros(size_t n) { return std::vector<uint8_t>(n, 0); }
    // Builds a text message: type and length as 16-bit values, low byte first, then the text. The
    // length counts just what the caller passes, so a terminator has to be part of the string.
    // message(2, "hi") gives 02 00 02 00 'h' 'i'.
    static std::vector<uint8_t> message(uint16_t type, const std::string& textWithTerminator) {
        std::vector<uint8_t> out(4 + textWithTerminator.size());
        out[0] = static_cast<uint8_t>(type);
        out[1] = static_cast<uint8_t>(type >> 8);
        out[2] = static_cast<uint8_t>(textWithTerminator.size());
        out[3] = static_cast<uint8_t>(textWithTerminator.size() >> 8);
        std::memcpy(out.data() + 4, textWithTerminator.data(), textWithTerminator.size());
        return out;
    }
    // Builds a chat line with a 16-byte head: the text length in bytes 0 and 1, the sender in
    // bytes 8 to 11, the rest zero. The text starts at byte 16, so an empty line is exactly 16
    // bytes long.
    static std::vector<uint8_t> chat(uint32_t sender, const std::string& text) {
        std::vector<uint8_t> out(16 + text.size(), 0);
        out[0] = static_cast<uint8_t>(text.size());
        out[1] = static_cast<uint8_t>(text.size() >> 8);
        std::memcpy(out.data() + 8, &sender, 4);
        std::memcpy(out.data() + 16, text.data(), text.size());
        return out;
    }

    // Declared first because the two receivers below take it in their initialisers.
    CallLog log_;
    testsupport::RecordingRoomReceiver room_{log_};
    testsupport::RecordingTableReceiver table_{log_};
    RoomClientResponse response_;
    std::vector<std::vector<uint8_t>> payloads_;
};

// A payload size to send and whether a record of that size must reach its receiver.
struct Probe {
    size_t size;
    bool delivered;
};

// The sizes to try for a rule: just below, at and above its limit.
std::vector<Probe> probesFor(const CatalogueEntry& entry) {
    // Widened to size_t for the arithmetic below. The value is unsigned, so n - 1 needs a size of
    // at least 1; the AtLeast and Exactly entries of the catalogue all have one.
    const size_t n = entry.size;
    switch (entry.rule) {
        case Rule::Any: return {{0, true}, {9, true}};
        // For 100/101 with size 4 this tries 0 and 3 bytes, which are dropped, then 4 and 11,
        // which are delivered.
        case Rule::AtLeast: return {{0, n == 0}, {n - 1, false}, {n, true}, {n + 7, true}};
        // For 2/118 with size 24 this tries 23, 24 and 25 bytes; just the middle one is delivered.
        case Rule::Exactly: return {{n - 1, false}, {n, true}, {n + 1, false}};
        case Rule::MoreThan: return {{n, false}, {n + 1, true}};
    }
    // Reached just for a value outside the enum; the command would then be probed with nothing.
    return {};
}

// The payloads are all zeros, so the length alone decides between delivery and dropping.
TEST_F(RoomDispatch, EveryCommandAtItsSizesReachesItsReceiverOrIsDropped) {
    for (const auto& entry : kCatalogue) {
        const std::vector<Probe> probes = probesFor(entry);
        for (const auto& probe : probes) {
            log_.clear();
            bool accepted = send(entry.main, entry.sub, zeros(probe.size));
            std::string where = std::to_string(entry.main) + "/" + std::to_string(entry.sub) + " with " +
                                std::to_string(probe.size) + " bytes";
            EXPECT_EQ(accepted, probe.delivered) << where;
            if (probe.delivered) {
                // The whole list is compared, so a second receiver called for the same command
                // fails the test too.
                EXPECT_EQ(log_.names(), std::vector<std::string>{entry.receiver}) << where;
            } else {
                EXPECT_TRUE(log_.calls().empty()) << where;
            }
        }
    }
}

// The declared length must match the bytes that follow exactly, for room messages (10/100), table
// messages (101/300) and chat (101/200) differently at zero: a message of length 0 is refused, an
// empty chat line is accepted.
TEST_F(RoomDispatch, TextCommandsNeedTheirDeclaredLength) {
    struct Case {
        uint16_t main, sub;
        std::vector<uint8_t> payload;
        bool delivered;
        const char* receiver;
    };
    // Declares two bytes of text but carries three.
    auto tooLong = message(2, "hi");
    tooLong.push_back(0);
    // Declares two bytes of text but carries one.
    auto tooShort = message(2, "hi");
    tooShort.pop_back();
    // The strings with a terminator are built with an explicit length, since a plain literal would
    // end at the zero. zeros(15) is one byte short of the chat head. A null receiver marks a
    // command that is accepted and then shown nowhere.
    const Case cases[] = {
        {10, 100, message(2, std::string("hi\0", 3)), true, "RoomSystemMessage"},
        {10, 100, tooLong, false, ""},
        {10, 100, tooShort, false, ""},
        {10, 100, zeros(4), false, ""},
        {101, 300, message(1, std::string("x\0", 2)), true, "TabaleSystemMessage"},
        {101, 300, tooLong, false, ""},
        {101, 200, chat(9, "hello"), true, "OnChatCallback"},
        {101, 200, chat(9, ""), true, "OnChatCallback"},
        {101, 200, zeros(15), false, ""},
        {2, 200, chat(9, "room chat is not shown"), true, nullptr},
    };
    for (const auto& c : cases) {
        log_.clear();
        EXPECT_EQ(send(c.main, c.sub, c.payload), c.delivered) << c.main << "/" << c.sub;
        // delivered is tested first, so the empty receiver names of the refused cases are not
        // looked at.
        if (c.delivered && c.receiver) {
            EXPECT_EQ(log_.names(), std::vector<std::string>{c.receiver});
        } else {
            EXPECT_TRUE(log_.calls().empty()) << c.main << "/" << c.sub;
        }
    }
}

// The bytes are GBK: C4 E3 and BA C3 are one character each.
TEST_F(RoomDispatch, MessagesLoseTheirLastByteAndArriveAsUtf8) {
    send(10, 100, message(0x0002, "\xC4\xE3\xBA\xC3!"));  // "你好!" with no terminator of its own
    auto* room = log_.last<GameMessage>("RoomSystemMessage");
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->wMessageType, 0x0002);
    // The length stays as sent, 5, although the content has lost its last byte, here the
    // exclamation mark.
    EXPECT_EQ(room->wMessageLength, 5);
    EXPECT_EQ(room->szContent, "你好");

    // Chat text is not shortened: its two bytes are one whole character, and losing the second
    // would break it.
    send(101, 200, chat(77, "\xC4\xE3"));
    auto* line = log_.last<GameUserChat>("OnChatCallback");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->dwSendUserID, 77u);
    EXPECT_EQ(line->szChatMessage, "你");
}

// A true result means the command was not malformed, not that somebody handled it. The pairs
// include numbers beside and between the known ones as well as unknown main commands.
TEST_F(RoomDispatch, IgnoredCommandsAreAcceptedWithoutEffect) {
    const std::pair<uint16_t, uint16_t> ignored[] = {
        {100, 99}, {100, 134}, {100, 106}, {1, 3}, {2, 5}, {3, 1}, {4, 1}, {11, 7}, {10, 101}, {101, 5}, {106, 228}, {50, 1},
    };
    for (const auto& [main, sub] : ignored) {
        EXPECT_TRUE(send(main, sub, zeros(3))) << main << "/" << sub;
    }
    EXPECT_TRUE(log_.calls().empty());
}

TEST_F(RoomDispatch, LogonFailureReleasesTheConnectionAndReportsItsText) {
    // Builds a logon failure: a signed 32-bit code followed by whatever text bytes the caller
    // gives.
    auto failure = [](int32_t code, const std::string& tail) {
        std::vector<uint8_t> out(4 + tail.size());
        std::memcpy(out.data(), &code, 4);
        std::memcpy(out.data() + 4, tail.data(), tail.size());
        return out;
    };
    // A code without text still releases the connection, but there is nothing to report, so
    // LogInGameRoomFailed is not called.
    EXPECT_TRUE(send(1, 101, failure(3, "")));
    EXPECT_EQ(log_.names(), std::vector<std::string>{"ReleaseSocket"});

    log_.clear();
    // Three bytes cannot hold the code. The command is refused and the connection is left alone.
    EXPECT_FALSE(send(1, 101, zeros(3)));
    EXPECT_TRUE(log_.calls().empty());

    log_.clear();
    // Five bytes, of which the last is the terminator, so dropping the last byte leaves the four
    // bytes of the two characters.
    send(1, 101, failure(100, std::string("\xB5\xC7\xC2\xBC\0", 5)));  // "登录"
    // The connection goes first, then the failure is reported.
    ASSERT_EQ(log_.names(), (std::vector<std::string>{"ReleaseSocket", "LogInGameRoomFailed"}));
    EXPECT_EQ(log_.calls()[1].values, std::vector<int64_t>{100});
    EXPECT_EQ(log_.calls()[1].text, "登录");

    // No terminator: the last byte the server sent is dropped; at most 128 bytes are read.
    log_.clear();
    send(1, 101, failure(5, "abc"));
    EXPECT_EQ(log_.calls().back().text, "ab");
    log_.clear();
    // Of 300 bytes exactly 128 arrive, so the cut to 128 does not cost a further byte.
    send(1, 101, failure(5, std::string(300, 'z')));
    EXPECT_EQ(log_.calls().back().text, std::string(128, 'z'));
}

// The steps share one response object and depend on their order: an option (101/100) stores a
// status, and the scenes (101/101) after it are measured against that status. Free takes 12 bytes,
// 101 takes 24, 102 takes 524 and 103 takes 20; another length is refused.
TEST_F(RoomDispatch, SceneRecordsFollowTheStoredGameStatus) {
    struct Step {
        uint16_t sub;
        size_t size;
        uint8_t status;  // for the game option
        bool delivered;
        const char* receiver;
    };
    const Step steps[] = {
        {101, 12, 0, true, "GameSceneOfStatusFree"},  // before any option: the free scene
        {101, 24, 0, false, nullptr},
        {100, 2, 102, true, nullptr},
        {101, 524, 0, true, "GameSceneOfStatusPlay"},
        {101, 12, 0, false, nullptr},
        {100, 3, 101, false, nullptr},  // a broken option leaves the status as it was
        {101, 524, 0, true, "GameSceneOfStatusPlay"},
        {100, 2, 101, true, nullptr},
        {101, 24, 0, true, "GameSceneOfStatusChip"},
        {100, 2, 103, true, nullptr},
        {101, 20, 0, true, "GameSceneOfStatusGameEnd"},
        {101, 21, 0, false, nullptr},
        {100, 2, 7, true, nullptr},
        {101, 12, 0, true, nullptr},  // an unknown status: the scene is ignored
    };
    EXPECT_EQ(response_.getGameStatus(), 0);
    for (const auto& step : steps) {
        log_.clear();
        auto payload = zeros(step.size);
        // Byte 0 of an option is the status and byte 1 the permission to look on. The option steps
        // are 2 or 3 bytes long, so both indexes exist.
        if (step.sub == 100 && !payload.empty()) {
            payload[0] = step.status;
            payload[1] = 1;
        }
        EXPECT_EQ(send(101, step.sub, payload), step.delivered) << "101/" << step.sub << " size " << step.size;
        if (step.receiver) {
            EXPECT_EQ(log_.names(), std::vector<std::string>{step.receiver});
        } else {
            EXPECT_TRUE(log_.calls().empty());
        }
    }
    // The unknown status 7 is stored like the others, which is why the last scene was accepted but
    // reached nobody.
    EXPECT_EQ(response_.getGameStatus(), 7);
    EXPECT_TRUE(response_.getAllowLookon());
}

TEST_F(RoomDispatch, OperateNoticeKeepsTheLowByteAndMarksTheLocalChair) {
    // The local user is shared by the tests, so the chair set here is put back to 0xFFFF at the
    // end.
    protocol::localUser()->wChairID = 2;
    // The mask is cut to its low byte: 0x0118 leaves 0x18 and 0xFF00 leaves 0. The notice is for
    // the local player just when the target equals the local chair, 2 here.
    struct Case {
        uint16_t target;
        uint16_t mask;
        bool forMe;
        uint8_t keptMask;
    } cases[] = {{2, 0x0048, true, 0x48}, {1, 0x0118, false, 0x18}, {0xFFFF, 0xFF00, false, 0x00}};
    for (const auto& c : cases) {
        auto payload = zeros(16);
        payload[2] = static_cast<uint8_t>(c.mask);
        payload[3] = static_cast<uint8_t>(c.mask >> 8);
        // One card byte feeds both getters checked below.
        payload[4] = 0x23;
        payload[12] = static_cast<uint8_t>(c.target);
        payload[13] = static_cast<uint8_t>(c.target >> 8);
        log_.clear();
        send(100, 103, payload);
        auto* notify = log_.last<GameOperateNotify>("OperateNotifyEvent");
        ASSERT_NE(notify, nullptr);
        EXPECT_EQ(notify->getIsForMe(), c.forMe) << c.target;
        EXPECT_EQ(notify->wActionMask, c.keptMask);
        EXPECT_EQ(notify->getOperateNotifyCard(), 0x23);
        EXPECT_EQ(notify->getGangActionCard(), 0x23);
        EXPECT_EQ(notify->wTargetUser, c.target);
    }
    protocol::localUser()->wChairID = 0xFFFF;
}

// Each record is laid out byte by byte at its wire offsets, so a shifted field shows up as a wrong
// value. Multi-byte numbers have their low byte first: 39 30 is 0x3039, which is 12345.
TEST_F(RoomDispatch, RecordsArriveFieldByField) {
    // A user arriving in the room.
    auto user = zeros(104);
    user[0] = 7;                                   // wFaceID
    user[4] = 0x39; user[5] = 0x30;                // dwUserID 12345
    user[8] = 0x0A;                                // dwGameID 10
    // No terminator is copied; the zeros already in the buffer end the name.
    std::memcpy(user.data() + 12, "\xD3\xCE\xBF\xCD", 4);  // "游客"
    user[44] = 1;                                  // cbGender
    // The address bytes are read as one little-endian number without swapping: 7F 00 00 01 becomes
    // 0x0100007F.
    user[48] = 127; user[51] = 1;                  // 127.0.0.1
    user[52] = 3;                                  // wTableID
    user[54] = 2;                                  // wChairID
    user[56] = 5;                                  // cbUserStatus
    user[60] = 0xE8; user[61] = 0x03;              // lGameGold 1000
    // Scores are 4 bytes each from offset 64, so index 9 sits at 100 and fills the last four bytes
    // of the 104-byte minimum.
    user[64 + 36] = 9;                             // lScoreData[9]
    send(2, 100, user);
    auto* arrived = log_.last<GlobalUserData>("PlayerComeToRoom");
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->wFaceID, 7);
    EXPECT_EQ(arrived->dwUserID, 12345u);
    EXPECT_EQ(arrived->dwGameID, 10u);
    EXPECT_STREQ(arrived->szNickName, "游客");
    EXPECT_EQ(arrived->cbGender, 1);
    EXPECT_EQ(arrived->dwClientIP, 0x0100007Fu);
    EXPECT_EQ(arrived->wTableID, 3);
    EXPECT_EQ(arrived->wChairID, 2);
    EXPECT_EQ(arrived->cbUserStatus, 5);
    EXPECT_EQ(arrived->lGameGold, 1000);
    EXPECT_EQ(arrived->lScoreData[9], 9);

    // Scores: the user id and the eleven values only.
    auto score = zeros(52);
    score[0] = 0xEE;                     // not read
    score[4] = 0x39; score[5] = 0x30;    // dwUserID
    // Four FF bytes must come out as -1, which shows that the gold is read as a signed value.
    score[8] = 0xFF; score[9] = 0xFF; score[10] = 0xFF; score[11] = 0xFF;  // lGameGold -1
    score[12] = 4;                       // lScoreData[0]
    send(2, 102, score);
    auto* scored = log_.last<GlobalUserData>("updateUserScore");
    ASSERT_NE(scored, nullptr);
    EXPECT_EQ(scored->dwUserID, 12345u);
    EXPECT_EQ(scored->lGameGold, -1);
    EXPECT_EQ(scored->lScoreData[0], 4);

    // Seat state: plain values.
    auto seat = zeros(12);
    // The user id is at 0, the table at 4, the chair at 6 and the status at 8; the receiver gets
    // them in that order.
    seat[0] = 0x39; seat[1] = 0x30; seat[4] = 3; seat[6] = 1; seat[8] = 2;
    send(2, 101, seat);
    EXPECT_EQ(log_.calls().back().values, (std::vector<int64_t>{12345, 3, 1, 2}));

    // A sit failure whose text fills its whole field.
    auto sit = std::vector<uint8_t>(256, 'a');
    // The failure code follows the text directly. With no terminator in the field, reading has to
    // stop after 256 bytes or the code would end up in the text.
    sit.push_back(4);
    send(2, 103, sit);
    auto* failed = log_.last<GameSitFailed>("userSitFailed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->szDescribeString, std::string(256, 'a'));
    EXPECT_EQ(failed->cbFailureCode, 4);

    // The game end: 700 bytes are accepted, the first 640 read.
    auto end = zeros(700);
    end[0] = 0xFF; end[1] = 0xFF;  // drawn round
    // 636 is inside the last four bytes of the 640 that are read, so the end of the record is
    // covered as well.
    end[636] = 2;                  // cbSecondPao[0]
    end[640] = 0xAB;
    send(100, 105, end);
    auto* ended = log_.last<GameEndInfo>("GameEndEvent");
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(ended->wHuUser, 0xFFFF);
    EXPECT_EQ(ended->cbSecondPao[0], 2);

    // A dismiss vote with nick names, one without a terminator.
    auto vote = zeros(156);
    // Four names of 32 bytes start at 24 and end at 152, where the four vote bytes begin; together
    // that makes the 156 bytes of the record. The second name fills its 32 bytes, so it must be
    // cut there and not run into the third.
    vote[0] = 1;
    vote[4] = 30;
    std::memcpy(vote.data() + 24, "\xD3\xCE", 2);
    std::memset(vote.data() + 24 + 32, 'n', 32);
    vote[152] = 1; vote[153] = 2;
    send(100, 115, vote);
    auto* dismiss = log_.last<TAVU_GameDissmissInfo>("WeChatOnUserReqDismiss");
    ASSERT_NE(dismiss, nullptr);
    EXPECT_EQ(dismiss->dwLeftSeconds, 30u);
    EXPECT_EQ(dismiss->szNickName[0], "游");
    EXPECT_EQ(dismiss->szNickName[1], std::string(32, 'n'));
    EXPECT_EQ(dismiss->cbVoteStatus[1], 2);

    // A voice clip whose identifier fills its field.
    auto voice = zeros(102);
    // A 2-byte chair and a 100-byte identifier give the 102 bytes. All 100 characters arrive,
    // without one being given up for a terminator.
    voice[0] = 3;
    std::memset(voice.data() + 2, 'v', 100);
    send(100, 133, voice);
    auto* clip = log_.last<TAVU_GameVoiceChat>("onUserVoiceChat");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->wChairID, 3);
    EXPECT_EQ(clip->szVoiceFile, std::string(100, 'v'));

    // Ting declared by a chair.
    auto listen = zeros(2);
    listen[0] = 3;
    send(100, 119, listen);
    EXPECT_EQ(log_.calls().back().values, std::vector<int64_t>{3});
}

TEST_F(RoomDispatch, GameCommandsWithoutATableSceneAreDropped) {
    // The payloads below have valid sizes, so the missing receiver is the one reason left for the
    // silence. The commands still count as accepted.
    ReceiverRegistry::instance().clearTableReceiver(&table_);
    EXPECT_TRUE(send(100, 100, zeros(36)));
    EXPECT_TRUE(send(101, 101, zeros(12)));
    EXPECT_TRUE(send(2, 118, zeros(24)));
    EXPECT_TRUE(log_.calls().empty());
    // Registered again so that the fixture is torn down in the state in which it was set up.
    ReceiverRegistry::instance().setTableReceiver(&table_);
}

}  // namespace
