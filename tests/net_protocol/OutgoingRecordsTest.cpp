// Outgoing records byte by byte: what the servers receive, including the size rules of the
// sit-down, create-table and voice-chat records.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/protocol/records/OutgoingRecords.h"

namespace {

// Copies the record exactly as it lies in memory, so a field that moved, or padding that crept in
// between two fields, shows up as a difference in the bytes or in their number.
template <typename Record>
std::vector<uint8_t> bytesOf(const Record& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

// Expected image: zeros except the listed (offset, bytes) pieces.
std::vector<uint8_t> image(size_t size, std::initializer_list<std::pair<size_t, std::vector<uint8_t>>> pieces) {
    // Starts from zeros, so a byte that no piece names is still checked: stray data in an unused
    // part of a record makes the comparison fail.
    std::vector<uint8_t> out(size, 0);
    for (const auto& [offset, bytes] : pieces) {
        // The at() call throws when a piece runs past the image, so a mistyped offset fails the
        // test instead of writing outside the vector.
        for (size_t i = 0; i < bytes.size(); ++i) out.at(offset + i) = bytes[i];
    }
    return out;
}

// Gives the characters without a terminator; where a record needs one, the zeros of the image
// supply it.
std::vector<uint8_t> text(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

struct ImageCase {
    const char* name;
    // Both sides are held by value, so the record a maker returned may be gone by the time the
    // loop compares them.
    std::vector<uint8_t> actual;
    std::vector<uint8_t> expected;
};

TEST(OutgoingRecords, EveryRecordMatchesItsWireImage) {
    // The last four words are all set to 1 here, so that dropping them is visible. With wGameCity
    // 0 the image is zero from offset 8 on, while the copy with wGameCity 1 keeps a 1 at offsets
    // 8, 10, 12 and 14.
    CMD_GF_CreateTable_QE rule{};
    rule.wGameCity = 0;
    rule.wPlayCount = 8;
    rule.wGameType = 1;
    rule.wQueMen = 1;
    rule.wKaZi = 1;
    rule.wDaJiangMo = 1;
    rule.wLianJiu = 1;
    rule.wBanBanGao = 1;
    CMD_GF_CreateTable_QE second = rule;
    second.wGameCity = 1;

    const std::string password32 = "0123456789abcdef0123456789abcdef";
    // Numbers are expected low byte first: 123456 is 0x0001E240 and appears as 40 E2 01 00. In a
    // sit-down record byte 4 counts the password with its terminator, so "abc" gives 4 and 5 + 4 =
    // 9 bytes, and no password gives 1 and 6 bytes. The full 32-character password occupies
    // offsets 4 to 35 and leaves offset 36 as its terminator.
    const std::vector<ImageCase> cases = {
        {"guest logon", bytesOf(protocol::makeGuestLogon("游客", "pw")),
         image(104, {{0, {1, 0, 1, 0}}, {37, {0xD3, 0xCE, 0xBF, 0xCD}}, {69, text("pw")}, {102, {22}}})},
        {"wechat logon", bytesOf(protocol::makeWeChatLogon(0x01020304, "secret")),
         image(40, {{0, {4, 3, 2, 1}}, {4, text("secret")}, {37, {22}}})},
        {"room logon, 32-char password", bytesOf(protocol::makeRoomLogon(7, password32)),
         image(40, {{0, {7}}, {4, text(password32)}, {37, {22, 2}}})},
        {"request room", bytesOf(protocol::makeRequestRoom(7, 123456)),
         image(8, {{0, {7}}, {4, {0x40, 0xE2, 0x01, 0x00}}})},
        {"sit down anywhere without password", protocol::makeSitDown(0xFFFF, 0xFFFF, ""),
         image(6, {{0, {0xFF, 0xFF, 0xFF, 0xFF, 1}}})},
        {"sit down with password", protocol::makeSitDown(3, 1, "abc"),
         image(9, {{0, {3, 0, 1, 0, 4}}, {5, text("abc")}})},
        {"table ready", bytesOf(protocol::makeTableReady()), image(1, {{0, {1}}})},
        {"out card", bytesOf(protocol::makeOutCard(0x25)), image(1, {{0, {0x25}}})},
        {"chip", bytesOf(protocol::makeChip(2, 3)), image(2, {{0, {2, 3}}})},
        {"operate card: code first", bytesOf(protocol::makeOperateCard(0x11, 0x10)),
         image(4, {{0, {0x10, 0, 0x11}}})},
        {"quick chat", bytesOf(protocol::makeQuYu(9)), image(257, {{1, {9}}})},
        {"dismiss vote agree", bytesOf(protocol::makeDismissVote(true)), image(1, {{0, {1}}})},
        {"dismiss vote refuse", bytesOf(protocol::makeDismissVote(false)), image(1, {})},
        {"create table, main variant drops the last four words", bytesOf(protocol::makeCreateTable(rule)),
         image(16, {{2, {8}}, {4, {1}}, {6, {1}}})},
        {"create table, second variant keeps them", bytesOf(protocol::makeCreateTable(second)),
         image(16, {{0, {1}}, {2, {8}}, {4, {1}}, {6, {1}}, {8, {1}}, {10, {1}}, {12, {1}}, {14, {1}}})},
        {"join table", bytesOf(protocol::makeJoinTable(654321)), image(4, {{0, {0xF1, 0xFB, 0x09, 0x00}}})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

TEST(OutgoingRecords, LongTextsAreCutSoThatATerminatorFits) {
    // 120 characters are more than the field holds: 99 are kept and index 99 carries the
    // terminator.
    const std::string voice(120, 'v');
    auto chat = protocol::makeVoiceChat(voice);
    EXPECT_EQ(std::string(chat.szVoiceFile), std::string(99, 'v'));
    EXPECT_EQ(chat.szVoiceFile[99], '\0');

    auto sit = protocol::makeSitDown(1, 2, std::string(40, 'p'));
    ASSERT_EQ(sit.size(), 5u + 33u);
    EXPECT_EQ(sit[4], 33);  // 32 characters and the terminator
    EXPECT_EQ(sit.back(), 0);

    auto logon = protocol::makeRoomLogon(1, std::string(50, 'x'));
    EXPECT_EQ(std::string(logon.szPassword), std::string(32, 'x'));

    // A GBK account of 16 two-byte characters is 32 bytes: one character goes so the terminator fits.
    std::string account;
    // The account field runs from offset 37 to the password at 69, which is 32 bytes, so 16
    // characters would fill it without a terminator. Cutting a whole character leaves 15, or 30
    // bytes.
    for (int i = 0; i < 16; ++i) account += "客";
    auto guest = protocol::makeGuestLogon(account, "p");
    EXPECT_EQ(std::strlen(guest.szAccounts), 30u);
    // Index 28 is the first byte of the fifteenth character, which shows that the cut fell between
    // characters and not inside one.
    EXPECT_EQ(static_cast<uint8_t>(guest.szAccounts[28]), 0xBF);
    EXPECT_EQ(guest.szPassword[0], 'p');  // the cut did not spill into the next field
}

}  // namespace
