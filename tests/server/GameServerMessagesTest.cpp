// The game server's room-level messages around the game, through the client's framing: scores
// after each round (2/102), refused sit-downs (2/103), typed chat relayed to the table (101/200),
// and the table's time settings: robots that think and a match that goes on without a player.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;

// The width is explicit because chat text is read by the length its record carries, while the
// refusal text is read by the width of its field.
std::string utf8Of(const char* gbkField, size_t width) { return protocol::gbkFieldToUtf8(gbkField, width); }

// The chat record as a client would send it: the GBK text and its terminator after 16 bytes.
std::vector<uint8_t> chatPayload(const std::string& utf8, uint32_t claimedSender) {
    auto record = protocol::zeroedRecord<_CMD_GF_UserChat>();
    protocol::utf8ToGbkField(utf8, record.szChatMessage);
    // The length counts the terminator. For "ab" it is 2 + 1 = 3, and the payload is 16 + 3 = 19
    // bytes.
    record.wChatLength = static_cast<uint16_t>(std::strlen(record.szChatMessage) + 1);
    record.dwSendUserID = claimedSender;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    // Copies the fixed head and the used part of the text, not the whole array, so the payload
    // size agrees with wChatLength.
    return std::vector<uint8_t>(bytes, bytes + offsetof(_CMD_GF_UserChat, szChatMessage) + record.wChatLength);
}

}  // namespace

TEST(GameServerMessages, AfterEachRoundEverySeatGetsEveryPlayersScore) {
    // The dealer's fourteen tiles win at once.
    WallStack stack("01 02 03 04 05 06 07 08 09 11 12 13 35 35\n");
    TestClient& client = stack.client();
    const auto& owner = stack.owner();
    // Three robots take the other chairs, so the round can start without further clients.
    createTable(client, ruleRecord(1, 4, 0), 3);
    WireBot bot(client, owner.account.userId);

    // Score records name a user and no chair, while the table totals are indexed by chair. This
    // map, filled from the arrival records, joins the two.
    std::map<uint32_t, uint16_t> chairOfUser;
    // Holds the last table info seen before the round result. Later ones are ignored, so the
    // totals compared below belong to this round.
    std::optional<CMD_S_TableUserInfo> infoBeforeEnd;
    bool ended = false;
    std::map<uint32_t, CMD_GR_UserScoreInfo> scores;
    ASSERT_TRUE(bot.playUntil([&](const Packet& p) {
        if (p.is(MDM_GR_USER, SUB_GR_USER_COME)) {
            auto user = p.as<_tagPhoneUserInfoHead>();
            chairOfUser[user.dwUserID] = user.wChairID;
        } else if (p.is(MDM_GF_GAME, SUB_S_TABLE_USER_INFO) && !ended) {
            infoBeforeEnd = p.as<CMD_S_TableUserInfo>();
        } else if (p.is(MDM_GF_GAME, SUB_S_GAME_END)) {
            ended = true;
        } else if (p.is(MDM_GR_USER, SUB_GR_USER_SCORE)) {
            EXPECT_TRUE(ended) << "scores follow the round result";
            EXPECT_EQ(p.payload.size(), sizeof(CMD_GR_UserScoreInfo));
            auto score = p.as<CMD_GR_UserScoreInfo>();
            // emplace keeps the first record of each user, so the size reaches 4 when four
            // different users have been scored, not after four packets.
            scores.emplace(score.dwUserID, score);
        }
        return scores.size() == 4;
    }));
    // The map is built from arrivals, so the test's own chair is entered here from what the bot
    // knows.
    chairOfUser[owner.account.userId] = bot.chair();
    ASSERT_TRUE(infoBeforeEnd);
    // The info sent ahead of the round result already counts the round that is ending.
    EXPECT_EQ(infoBeforeEnd->wPlayedCount, 1);
    int32_t sum = 0;
    for (const auto& [userId, score] : scores) {
        // This must come before the lookup: operator[] would add an unknown user with chair 0 and
        // compare the score with the wrong total.
        ASSERT_EQ(chairOfUser.count(userId), 1u) << "a score for a user nobody saw seated";
        const uint16_t chair = chairOfUser[userId];
        EXPECT_EQ(score.lGameGold, 0);
        EXPECT_EQ(score.lScoreData[0], infoBeforeEnd->UserTotal[chair].lTotalScore) << "chair " << chair;
        // Only the first entry carries the total; the other nine stay zero.
        for (int i = 1; i < 10; ++i) EXPECT_EQ(score.lScoreData[i], 0);
        sum += score.lScoreData[0];
    }
    // Points move between the chairs, so what the dealer gains is what the other three lose.
    EXPECT_EQ(sum, 0);
    EXPECT_GT(scores[owner.account.userId].lScoreData[0], 0) << "the dealer won";

    // A seat that enters the table again sees the same totals in the others' records.
    client.sendRecord(MDM_GF_FRAME, SUB_GF_TABLE_READY, protocol::makeTableReady());
    auto other = client.waitUntil([&](const Packet& p) {
        return p.is(MDM_GR_USER, SUB_GR_USER_COME) && p.as<_tagPhoneUserInfoHead>().dwUserID != owner.account.userId;
    });
    ASSERT_TRUE(other);
    auto record = other->as<_tagPhoneUserInfoHead>();
    // Whichever other player comes first will do, since its score is looked up by user id.
    EXPECT_EQ(record.lScoreData[0], scores[record.dwUserID].lScoreData[0]);
}

TEST(GameServerMessages, ARefusedSitDownSaysWhyAndWhetherToLeave) {
    TestStack server;
    auto owner = server.guest();
    TestClient host(server.gamePort());
    ASSERT_TRUE(logOnGame(host, owner));
    createTable(host, ruleRecord(1, 4, 0), 3);  // full at once; the owner is not ready yet
    auto info = enterTable(host);
    ASSERT_TRUE(info);

    // Each request is a function because the cases send different messages. The second one needs
    // the table number, which is known only after the host has entered.
    struct Case {
        const char* what;
        std::function<void(TestClient&)> request;
        uint8_t code;
        const char* text;
    } cases[] = {
        {"a sit-down anywhere: these tables are joined by number",
         [](TestClient& c) {
             // 0xFFFF for both table and chair names no particular seat.
             std::vector<uint8_t> sit = protocol::makeSitDown(0xFFFF, 0xFFFF, "");
             c.send(MDM_GR_USER, SUB_GR_USER_SIT_REQ, sit.data(), sit.size());
         },
         0, "请输入房间号加入房间"},
        {"a full table",
         [&](TestClient& c) { c.sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(info->dwTableID)); },
         1, "房间已满"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new guest and connection for each case, so that no state of an earlier refusal carries
        // over.
        auto guest = server.guest();
        TestClient client(server.gamePort());
        ASSERT_TRUE(logOnGame(client, guest));
        c.request(client);
        auto failed = client.waitUntil([](const Packet& p) {
            // The predicate sees each packet on the way to the refusal, so a seat granted first
            // fails the test here.
            EXPECT_FALSE(p.is(MDM_GR_USER, SUB_GR_USER_STATUS)) << "seated after all";
            return p.is(MDM_GR_USER, SUB_GR_SIT_FAILED);
        });
        ASSERT_TRUE(failed);
        // The size is checked before the payload is read as a record.
        ASSERT_EQ(failed->payload.size(), sizeof(_CMD_GR_SitFailed));
        auto record = failed->as<_CMD_GR_SitFailed>();
        EXPECT_EQ(record.cbFailureCode, c.code);
        EXPECT_EQ(utf8Of(record.szDescribeString, sizeof record.szDescribeString), c.text);
    }

    // Once the match has begun the table takes nobody.
    WireBot bot(host, owner.account.userId);
    // The host entered the table before this bot existed, so the bot has to be told its chair.
    bot.setChair(0);
    // The robots are seated already; the owner's ready is what the match was waiting for.
    host.send(MDM_GF_FRAME, SUB_GF_USER_READY);
    ASSERT_TRUE(bot.playUntil([](const Packet& p) { return p.is(MDM_GF_GAME, SUB_S_GAME_START); }));
    auto late = server.guest();
    TestClient latecomer(server.gamePort());
    ASSERT_TRUE(logOnGame(latecomer, late));
    latecomer.sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(info->dwTableID));
    auto refused = latecomer.waitFor(MDM_GR_USER, SUB_GR_SIT_FAILED);
    ASSERT_TRUE(refused);
    // The code is the same as for a full table. Only the text tells the two refusals apart.
    EXPECT_EQ(refused->as<_CMD_GR_SitFailed>().cbFailureCode, 1);
    EXPECT_EQ(utf8Of(refused->as<_CMD_GR_SitFailed>().szDescribeString, 256), "牌局已开始，无法加入");

    // A seated user asking to sit gets its seat confirmed instead.
    std::vector<uint8_t> sit = protocol::makeSitDown(0xFFFF, 0xFFFF, "");
    host.send(MDM_GR_USER, SUB_GR_USER_SIT_REQ, sit.data(), sit.size());
    auto seat = host.waitUntil([&](const Packet& p) {
        EXPECT_FALSE(p.is(MDM_GR_USER, SUB_GR_SIT_FAILED));
        return p.is(MDM_GR_USER, SUB_GR_USER_STATUS) && p.as<CMD_GR_UserSeatState>().dwUserID == owner.account.userId;
    });
    ASSERT_TRUE(seat);
    // 0xFFFF here would mean that the user sits at no table.
    EXPECT_NE(seat->as<CMD_GR_UserSeatState>().wTableID, 0xFFFF);
    EXPECT_EQ(seat->as<CMD_GR_UserSeatState>().wChairID, 0);
}

TEST(GameServerMessages, ChatLinesReachTheWholeTableUnderTheSendersOwnId) {
    TestStack server;
    TwoAtATable table(server, ruleRecord(1, 4, 0));
    ASSERT_TRUE(table.info);
    TestClient& a = table.a;
    TestClient& b = table.b;
    const auto& owner = table.owner;
    const auto& guest = table.guest;

    // Refused, and relayed to nobody: a length word that does not match, an empty line, a line
    // longer than the record, bytes that are not GBK.
    std::vector<uint8_t> mismatched = chatPayload("你好", 0);
    // The length word opens the record. "你好" is four GBK bytes and a terminator, so the word now
    // claims 6 where 5 bytes follow.
    mismatched[0] += 1;
    // The length word is right here: it says 1, for the terminator alone. The line is refused for
    // having no text.
    std::vector<uint8_t> empty = chatPayload("", 0);
    std::vector<uint8_t> tooLong(16 + 200, 'a');
    tooLong[0] = 200;
    std::vector<uint8_t> notGbk = chatPayload("ab", 0);
    // Bytes 16 and 17 are the two letters. The length of 3 still matches, which leaves the
    // encoding as the reason to refuse.
    notGbk[16] = static_cast<char>(0xFF);
    notGbk[17] = static_cast<char>(0xFF);
    // These go out ahead of the good line on the same connection. If one were relayed, it would be
    // the first chat packet that a client finds below, and the checks on size and text would fail.
    for (const auto* bad : {&mismatched, &empty, &tooLong, &notGbk}) {
        a.send(MDM_GF_FRAME, SUB_GF_USER_CHAT, bad->data(), bad->size());
    }
    // The line claims to come from the guest; the table shows it under the real sender.
    std::vector<uint8_t> line = chatPayload("你好，快点出牌", guest.account.userId);
    a.send(MDM_GF_FRAME, SUB_GF_USER_CHAT, line.data(), line.size());
    // The sender is in the list too, because it gets its own line back.
    for (TestClient* client : {&a, &b}) {
        auto chat = client->waitFor(MDM_GF_FRAME, SUB_GF_USER_CHAT);
        ASSERT_TRUE(chat);
        // Seven characters of two GBK bytes and the terminator make 15, so both payloads are 31
        // bytes.
        ASSERT_EQ(chat->payload.size(), line.size()) << "16 bytes and the text with its terminator";
        auto record = chat->as<_CMD_GF_UserChat>();
        EXPECT_EQ(record.wChatLength, line.size() - 16);
        EXPECT_EQ(record.dwSendUserID, owner.account.userId);
        EXPECT_EQ(utf8Of(record.szChatMessage, record.wChatLength), "你好，快点出牌");
    }
}

TEST(GameServerMessages, RobotsTakeTheirThinkTimeForEveryMove) {
    constexpr int64_t kThinkMs = 150;
    TestStack server([](server::net::StackOptions& o) { o.table.robotThinkMs = kThinkMs; });
    auto owner = server.guest();
    TestClient client(server.gamePort());
    ASSERT_TRUE(logOnGame(client, owner));
    createTable(client, ruleRecord(1, 4, 0), 3);
    WireBot bot(client, owner.account.userId);
    using Clock = std::chrono::steady_clock;
    // Holds, for each chair, the time of a draw that has not been followed by a discard yet.
    std::map<uint16_t, Clock::time_point> drewAt;
    std::vector<int64_t> gaps;  // from a robot's draw to its discard
    ASSERT_TRUE(bot.playUntil(
        [&](const Packet& p) {
            if (p.is(MDM_GF_GAME, SUB_S_SEND_CARD)) {
                drewAt[p.as<CMD_S_SendCard>().wCurrentUser] = Clock::now();
            } else if (p.is(MDM_GF_GAME, SUB_S_OUT_CARD)) {
                const uint16_t chair = p.as<CMD_S_OutCard>().wOutCardUser;
                // The bot's own chair has no think time to measure. A discard without a noted draw
                // is skipped as well, since there is nothing to measure it from.
                if (chair != bot.chair() && drewAt.count(chair)) {
                    gaps.push_back(
                        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - drewAt[chair]).count());
                    // Forgetting the draw keeps a later discard from being measured against an old
                    // one.
                    drewAt.erase(chair);
                }
            }
            // Three samples are enough, but a short round may end with fewer.
            return gaps.size() >= 3 || p.is(MDM_GF_GAME, SUB_S_GAME_END);
        },
        10000));
    // Without this the loop below could pass having checked nothing.
    ASSERT_FALSE(gaps.empty());
    for (int64_t gap : gaps) {
        // Both times are taken when the client handles the packets, so a draw that arrives late
        // shortens the gap. The 20 ms allow for that: 130 ms still passes.
        EXPECT_GE(gap, kThinkMs - 20) << "a robot discarded before its think time was over";
    }
}

TEST(GameServerMessages, AMatchGoesOnWhileAPlayerIsAwayAndEndsStored) {
    // A short turn limit lets the table move for the absent chair quickly enough to finish four
    // rounds within the wait below.
    TestStack server([](server::net::StackOptions& o) { o.table.turnTimeoutMs = 100; });
    auto owner = server.guest();
    {
        // The client lives in this inner block, so that leaving it drops the connection while the
        // match is running.
        TestClient client(server.gamePort());
        ASSERT_TRUE(logOnGame(client, owner));
        createTable(client, ruleRecord(1, 4, 0), 3);
        WireBot bot(client, owner.account.userId);
        // Play up to the deal, then vanish without a move.
        ASSERT_TRUE(client.waitUntil([&](const Packet& p) {
            // Returns before the bot sees the deal, so the bot cannot answer it with a move.
            if (p.is(MDM_GF_GAME, SUB_S_GAME_START)) return true;
            bot.onPacket(p);
            return false;
        }));
    }
    // The robots and the table play the absent player's chair to the end of the match.
    ASSERT_TRUE(server.eventually(
        [&](server::net::ServerStack& stack) {
            auto matches = stack.store().records().matchesOfUser(owner.account.userId, 10);
            // endedAt stays empty while the match runs, so a stored match alone is not enough to
            // stop waiting.
            return !matches.empty() && matches[0].endedAt.has_value();
        },
        20000));
    auto matches = server.stack().call<std::vector<server::store::MatchSummary>>(
        [&] { return server.stack().store().records().matchesOfUser(owner.account.userId, 10); });
    // One match for the whole game: the absence must not have closed it and opened another.
    ASSERT_EQ(matches.size(), 1u);
    // Four rounds, as the rule asked, and not dismissed: the match was played out rather than
    // broken off.
    EXPECT_EQ(matches[0].playedCount, 4);
    EXPECT_FALSE(matches[0].dismissed);
    int32_t sum = 0;
    for (const auto& player : matches[0].players) sum += player.totalScore;
    EXPECT_EQ(sum, 0);
}
