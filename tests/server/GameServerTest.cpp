// One game server through the client's framing: logons, where rooms live, creating, joining,
// dissolving, the room-card charge, chat, and actions the server must not believe.
#include <gtest/gtest.h>

#include <set>

#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;

TEST(GameServer, RoomLogonChecksTheAccountStore) {
    TestStack server;
    auto account = server.guest();
    struct Case {
        const char* name;
        uint32_t userId;
        std::string secret;
        bool accepted;
    };
    // The wrong password has the usual 32 characters but other content, and the unknown id comes
    // with a real secret, so each refused case has a single thing wrong.
    const Case cases[] = {
        {"right password", account.account.userId, account.secret, true},
        {"wrong password", account.account.userId, std::string(32, 'a'), false},
        {"unknown user", account.account.userId + 100, account.secret, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClient client(server.gamePort());
        client.sendRecord(MDM_GR_LOGON, SUB_GR_LOGON_USERID, protocol::makeRoomLogon(c.userId, c.secret));
        // Waits for either outcome, so that a wrong answer shows up as a failed comparison below
        // and not as a timeout.
        auto reply = client.waitUntil([](const Packet& p) {
            return p.is(MDM_GR_LOGON, SUB_GR_LOGON_FINISH) || p.is(MDM_GR_LOGON, SUB_GR_LOGON_FAILURE);
        });
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->sub, c.accepted ? SUB_GR_LOGON_FINISH : SUB_GR_LOGON_FAILURE);
        // The order is fixed: log()[0] is the own record, log()[1] the room cards, and the finish
        // follows, hence at least three packets.
        if (c.accepted) {
            // The own record (not seated) and the room cards came before the finish.
            ASSERT_GE(client.log().size(), 3u);
            auto self = client.log()[0].as<_tagPhoneUserInfoHead>();
            EXPECT_EQ(self.dwUserID, c.userId);
            EXPECT_EQ(self.wTableID, 0xFFFF);
            // The loopback address is stored as the bytes 7F 00 00 01. Read as a little-endian
            // word, that is 0x0100007F.
            EXPECT_EQ(self.dwClientIP, 0x0100007Fu);
            EXPECT_EQ(client.log()[1].as<CMD_GR_UserProps>().dwRoomCard, 10u);
        } else {
            EXPECT_GT(reply->payload.size(), 4u);
            // A refused logon also ends the connection.
            EXPECT_TRUE(client.waitClosed());
        }
    }
}

TEST(GameServer, ARoomRequestNamesTheServerThatHostsTheRoom) {
    TestStack server([](server::net::StackOptions& o) { o.gameServers = 2; });
    auto owner = server.guest();
    // Port index 1 belongs to the server with id 2, which is the id expected for this room below.
    TestClient host(server.gamePort(1));
    ASSERT_TRUE(logOnGame(host, owner));
    // No robots and no ready signal, so the room just stays open while others ask about it.
    createTable(host, ruleRecord(1, 8, 0, 1, 1), 0);
    auto info = enterTable(host);
    ASSERT_TRUE(info);
    const auto table = *info;
    EXPECT_EQ(table.dwOwnerUserID, owner.account.userId);
    EXPECT_EQ(table.TableRule.wGameCity, 1);
    EXPECT_EQ(table.TableRule.wPlayCount, 8);
    EXPECT_EQ(table.TableRule.wBanBanGao, 1);

    struct Case {
        uint32_t room;
        uint16_t server;
    };
    // The existing room yields its host's id 2. Room 0 yields 1, and a number that no table has
    // yields 0.
    for (const Case& c : {Case{table.dwTableID, 2}, Case{0, 1}, Case{table.dwTableID + 1, 0}}) {
        SCOPED_TRACE(c.room);
        // The question goes to the server at index 0, which does not host the room, and it is
        // asked without logging on first.
        TestClient asker(server.gamePort(0));
        asker.sendRecord(MDM_GR_LOGON, SUB_GR_REQUEST_ROOM, protocol::makeRequestRoom(owner.account.userId, c.room));
        auto answer = asker.waitFor(MDM_GR_LOGON, SUB_GR_LOGON_SERVER);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->as<TAVU_CMD_GR_LogonServer>().wServerID, c.server);
        // The answer repeats the room number asked for, even when no server hosts it.
        EXPECT_EQ(answer->as<TAVU_CMD_GR_LogonServer>().dwRoomID, c.room);
    }
}

TEST(GameServer, ChatReachesTheTableAndDissolvingBeforeTheFirstRoundChargesNothing) {
    TestStack server;
    auto owner = server.guest();
    auto guest = server.guest();
    TestClient a(server.gamePort());
    TestClient b(server.gamePort());
    ASSERT_TRUE(logOnGame(a, owner));
    ASSERT_TRUE(logOnGame(b, guest));
    // No robots are requested, which leaves chair 1 open for the guest.
    createTable(a, ruleRecord(0, 4, 0), 0);
    auto info = enterTable(a);
    ASSERT_TRUE(info);
    b.sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(info->dwTableID));
    auto seated = b.waitFor(MDM_GR_USER, SUB_GR_USER_STATUS);
    ASSERT_TRUE(seated);
    EXPECT_EQ(seated->as<CMD_GR_UserSeatState>().wChairID, 1);
    // The owner sees the newcomer arrive at the table.
    auto arrived = a.waitUntil([&](const Packet& p) {
        // Matches on the guest's id, since the owner may receive other users' records too.
        return p.is(MDM_GR_USER, SUB_GR_USER_COME) && p.as<_tagPhoneUserInfoHead>().dwUserID == guest.account.userId;
    });
    ASSERT_TRUE(arrived);
    EXPECT_EQ(arrived->as<_tagPhoneUserInfoHead>().wChairID, 1);

    // A voice clip is announced to the others only; a quick-chat phrase to everyone.
    a.sendRecord(MDM_GF_GAME, SUB_C_VOICE_CHAT, protocol::makeVoiceChat("clip-0001.amr"));
    a.sendRecord(MDM_GF_GAME, SUB_C_QUYU, protocol::makeQuYu(3));
    auto voice = b.waitFor(MDM_GF_GAME, SUB_S_VOICE_CHAT);
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->as<CMD_S_VoiceChat>().wChairID, 0);
    EXPECT_EQ(protocol::fieldBytes(voice->as<CMD_S_VoiceChat>().szVoiceFile), "clip-0001.amr");
    ASSERT_TRUE(b.waitFor(MDM_GF_GAME, SUB_S_QUYU));
    // Stops at the phrase and fails if the clip shows up on the way. That proves the absence of a
    // packet without waiting for a timeout.
    auto ownEcho = a.waitUntil([](const Packet& p) {
        EXPECT_FALSE(p.is(MDM_GF_GAME, SUB_S_VOICE_CHAT)) << "the speaker got its own clip";
        return p.is(MDM_GF_GAME, SUB_S_QUYU);
    });
    ASSERT_TRUE(ownEcho);

    // Only the owner dissolves.
    b.send(MDM_GF_GAME, SUB_C_DISSOLVE_TABLE);
    a.send(MDM_GF_GAME, SUB_C_DISSOLVE_TABLE);
    for (TestClient* client : {&a, &b}) {
        auto closed = client->waitFor(MDM_GF_FRAME, SUB_GF_MESSAGE);
        ASSERT_TRUE(closed);
        // The message type is a set of flags, so the bit is tested instead of comparing the whole
        // value.
        EXPECT_TRUE(closed->as<_CMD_GF_Message>().wMessageType & SMT_CLOSE_GAME);
    }
    // The full 10 cards are still there, because the charge is made when the first round starts
    // and none did.
    EXPECT_EQ(server.roomCards(owner.account.userId), 10);
    // The table may go slightly after the message has been delivered, so the count is polled.
    EXPECT_TRUE(server.eventually([](auto& stack) { return stack.gameServer(0).tableCount() == 0; }));
}

TEST(GameServer, CreatingNeedsRoomCardsAndAValidRule) {
    // One card pays for four rounds but not for eight. The other two cases therefore cannot fail
    // for lack of cards, only for their rule.
    TestStack server([](server::net::StackOptions& o) { o.initialRoomCards = 1; });
    auto owner = server.guest();
    struct Case {
        const char* name;
        CMD_GF_CreateTable_QE rule;
        const char* text;
    };
    const Case cases[] = {
        {"eight rounds cost two cards", ruleRecord(0, 8, 0), "房卡不足，无法创建房间"},
        {"no such city", ruleRecord(7, 4, 0), "房间规则无效"},
        {"no such round count", ruleRecord(0, 5, 0), "房间规则无效"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The connection is closed at the end of each pass, so the same owner can log on anew for
        // the next case.
        TestClient client(server.gamePort());
        ASSERT_TRUE(logOnGame(client, owner));
        createTable(client, c.rule, 0);
        auto message = client.waitFor(MDM_GR_SYSTEM, SUB_GR_MESSAGE);
        ASSERT_TRUE(message);
        EXPECT_EQ(protocol::gbkFieldToUtf8(message->as<_CMD_GR_Message>().szContent), c.text);
    }
    // No refused request may leave a table behind.
    EXPECT_EQ(server.tableCount(), 0u);
}

TEST(GameServer, TheOwnerPaysWhenTheFirstRoundStartsAndChatReachesTheSeats) {
    TestStack server;
    auto owner = server.guest();
    TestClient client(server.gamePort());
    ASSERT_TRUE(logOnGame(client, owner));
    createTable(client, ruleRecord(0, 4, 0), 3);
    WireBot bot(client, owner.account.userId);
    std::optional<CMD_GR_UserProps> cards;
    ASSERT_TRUE(bot.playUntil([&](const Packet& p) {
        // Keeps the latest card count, so the one sent with the charge replaces any earlier one.
        if (p.is(MDM_GR_USER, SUB_GR_USER_PROPS)) cards = p.as<CMD_GR_UserProps>();
        return p.is(MDM_GF_GAME, SUB_S_CHIP);
    }));
    // Charged as the first round began, before the pao stage.
    ASSERT_TRUE(cards);
    // 10 cards less 1 for four rounds. The client's figure and the stored one must agree.
    EXPECT_EQ(cards->dwRoomCard, 9u);
    EXPECT_EQ(server.roomCards(owner.account.userId), 9);

    client.sendRecord(MDM_GF_GAME, SUB_C_QUYU, protocol::makeQuYu(7));
    auto chat = client.waitFor(MDM_GF_GAME, SUB_S_QUYU);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->payload.size(), sizeof(CMD_S_User_QuYu));
    // The request carries just the phrase number; the server adds the chair of the sender.
    EXPECT_EQ(chat->as<CMD_S_User_QuYu>().wChairID, bot.chair());
    EXPECT_EQ(chat->as<CMD_S_User_QuYu>().cbQuYuIndex, 7);
}

TEST(GameServer, AnOwnerWhoCannotPayWhenTheMatchBeginsLosesTheRoomBeforeTheDeal) {
    TestStack server;
    auto owner = server.guest();
    TestClient client(server.gamePort());
    ASSERT_TRUE(logOnGame(client, owner));
    createTable(client, ruleRecord(1, 4, 0), 3);
    // Waits for the seat, so that the room exists before the cards are taken away. Taken earlier,
    // they would make the creation itself fail.
    ASSERT_TRUE(client.waitFor(MDM_GR_USER, SUB_GR_USER_STATUS));
    // The cards go elsewhere between creating the room and its first round.
    ASSERT_TRUE(server.stack().call<bool>(
        [&] { return server.stack().store().accounts().adjustRoomCards(owner.account.userId, -10).has_value(); }));
    client.sendRecord(MDM_GF_FRAME, SUB_GF_TABLE_READY, protocol::makeTableReady());
    // The ready signal starts the match, and with it the charge that can no longer be paid.
    client.send(MDM_GF_FRAME, SUB_GF_USER_READY);
    std::vector<Packet> seen;
    auto closed = client.waitUntil([&](const Packet& p) {
        // Each packet up to the closing message is kept, so that the loop below can show that no
        // deal came before it.
        seen.push_back(p);
        return p.is(MDM_GF_FRAME, SUB_GF_MESSAGE);
    });
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->as<_CMD_GF_Message>().wMessageType & SMT_CLOSE_GAME);
    for (const Packet& p : seen) {
        EXPECT_FALSE(p.is(MDM_GF_GAME, SUB_S_GAME_START)) << "the round was dealt to the seats";
    }
    // The failed charge leaves the balance at 0 and does not push it below.
    EXPECT_EQ(server.roomCards(owner.account.userId), 0);
}

TEST(GameServer, AGuestWhoDropsBeforeTheFirstRoundLeavesTheSeat) {
    TestStack server;
    auto owner = server.guest();
    auto guest = server.guest();
    TestClient a(server.gamePort());
    ASSERT_TRUE(logOnGame(a, owner));
    createTable(a, ruleRecord(0, 4, 0), 0);
    auto info = enterTable(a);
    ASSERT_TRUE(info);
    {
        // The guest's client exists only in this block. Its end drops the connection, after the
        // wait has confirmed the seat.
        TestClient b(server.gamePort());
        ASSERT_TRUE(logOnGame(b, guest));
        b.sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(info->dwTableID));
        ASSERT_TRUE(b.waitFor(MDM_GR_USER, SUB_GR_USER_STATUS));
    }
    // The owner learns of the arrival through a USER_COME record, so a status packet with the
    // guest's id is the news of the departure. Waiting for it also ensures that the chair is free
    // before the third player asks for it.
    auto gone = a.waitUntil([&](const Packet& p) {
        return p.is(MDM_GR_USER, SUB_GR_USER_STATUS) && p.as<CMD_GR_UserSeatState>().dwUserID == guest.account.userId;
    });
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->as<CMD_GR_UserSeatState>().cbUserStatus, US_FREE);
    // The seat is free again: another player gets the same chair.
    TestClient c(server.gamePort());
    auto third = server.guest();
    ASSERT_TRUE(logOnGame(c, third));
    c.sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(info->dwTableID));
    auto seat = c.waitFor(MDM_GR_USER, SUB_GR_USER_STATUS);
    ASSERT_TRUE(seat);
    // Chair 1 is the one the guest had; the owner still holds chair 0.
    EXPECT_EQ(seat->as<CMD_GR_UserSeatState>().wChairID, 1);
}

TEST(GameServer, RobotsFillTheEmptySeatsAfterTheConfiguredWait) {
    TestStack server([](server::net::StackOptions& o) { o.table.robotFillAfterMs = 300; });
    auto owner = server.guest();
    TestClient client(server.gamePort());
    ASSERT_TRUE(logOnGame(client, owner));
    // Created without robots, so those that arrive come from the 300 ms wait and not from the
    // request.
    createTable(client, ruleRecord(0, 4, 0), 0);
    auto info = enterTable(client);
    ASSERT_TRUE(info);
    // The countdown is the away-player prompt ("... 后游戏解散"): waiting for robots is not one.
    EXPECT_EQ(info->dwCountdown, 0u);
    WireBot bot(client, owner.account.userId);
    // A set, because the same robot's record may arrive more than once.
    std::set<uint32_t> robots;
    ASSERT_TRUE(bot.playUntil(
        [&](const Packet& p) {
            if (p.is(MDM_GR_USER, SUB_GR_USER_COME)) {
                auto user = p.as<_tagPhoneUserInfoHead>();
                EXPECT_NE(user.wTableID, 0xFFFF);
                // The owner sits on chair 0, which leaves chairs 1 to 3.
                EXPECT_GE(user.wChairID, 1);
                EXPECT_LE(user.wChairID, 3);
                // rfind with position 0 looks at the start of the string only, so this asks
                // whether the nickname begins with the robot prefix.
                EXPECT_EQ(protocol::gbkFieldToUtf8(user.szNickName).rfind("机器人", 0), 0u);
                robots.insert(user.dwUserID);
            }
            // The pao stage needs a full table, so by this packet all robots have arrived.
            return p.is(MDM_GF_GAME, SUB_S_CHIP);
        },
        5000));
    EXPECT_EQ(robots.size(), 3u);
}

TEST(GameServer, EveryEntryGetsTheSceneOfTheTablesState) {
    TestStack server;
    auto owner = server.guest();
    TestClient client(server.gamePort());
    ASSERT_TRUE(logOnGame(client, owner));
    createTable(client, ruleRecord(0, 4, 0), 3);
    WireBot bot(client, owner.account.userId);
    // Enters the table and checks the two answers in order: the option with the game status, then
    // the scene, whose size tells which state's record was sent. It returns a value, so it cannot
    // use ASSERT, which needs a void function; the fallbacks 0xFF and 0 keep a missing packet from
    // being dereferenced.
    auto enter = [&](uint8_t status, size_t size) {
        client.sendRecord(MDM_GF_FRAME, SUB_GF_TABLE_READY, protocol::makeTableReady());
        auto option = client.waitFor(MDM_GF_FRAME, SUB_GF_OPTION);
        EXPECT_TRUE(option);
        EXPECT_EQ(option ? option->as<CMD_GF_SceneStatus>().cbGameStatus : 0xFF, status);
        auto scene = client.waitFor(MDM_GF_FRAME, SUB_GF_SCENE);
        EXPECT_TRUE(scene);
        EXPECT_EQ(scene ? scene->payload.size() : 0u, size);
        return scene;
    };
    // The pao stage: the robots have chosen, this chair not yet.
    ASSERT_TRUE(client.waitUntil([&](const Packet& p) {
        // Returns before the bot sees the packet, so this chair's choice stays open for the check
        // below.
        if (p.is(MDM_GF_GAME, SUB_S_CHIP)) return true;
        bot.onPacket(p);
        return false;
    }));
    auto chip = enter(GS_CHIP, sizeof(CMD_S_StatusChip));
    ASSERT_TRUE(chip);
    auto status = chip->as<CMD_S_StatusChip>();
    for (uint16_t chair = 0; chair < 4; ++chair) {
        // True is expected for the three robots and false for this chair.
        EXPECT_EQ(status.cbPaoChosen[chair] != 0, chair != bot.chair()) << chair;
    }
    // Between rounds: the round ended and this chair is not yet ready.
    client.sendRecord(MDM_GF_GAME, SUB_C_CHIP, protocol::makeChip(1, 1));
    ASSERT_TRUE(client.waitUntil([&](const Packet& p) {
        // The bot does not see the round's end either. It would otherwise report ready, and the
        // next round could begin before the scene is asked for.
        if (p.is(MDM_GF_GAME, SUB_S_GAME_END)) return true;
        bot.onPacket(p);
        return false;
    }, 20000));
    auto end = enter(GS_END, sizeof(CMD_S_StatusEnd));
    ASSERT_TRUE(end);
    EXPECT_EQ(end->as<CMD_S_StatusEnd>().cbFirstPao[bot.chair()], 1);
    EXPECT_EQ(end->as<CMD_S_StatusEnd>().cbSecondPao[bot.chair()], 1);
    // The scene is followed by the ready flags, so a player who returns between rounds sees who is
    // still awaited.
    auto ready = client.waitFor(MDM_GF_GAME, SUB_S_READY_PLAY);
    ASSERT_TRUE(ready);
    EXPECT_EQ(ready->as<TAVU_CMD_S_ReadyPlay>().cbReady[bot.chair()], 0);
}

TEST(GameServer, AfterTheLastRoundTheSeatedPlayersGetTheCloseMessage) {
    // A short delay keeps the table's closing well inside the 3000 ms wait below.
    TestStack server([](server::net::StackOptions& o) { o.table.closeDelayMs = 300; });
    auto owner = server.guest();
    TestClient client(server.gamePort());
    ASSERT_TRUE(logOnGame(client, owner));
    createTable(client, ruleRecord(1, 4, 1), 3);
    WireBot bot(client, owner.account.userId);
    // The table info arrives before each round's end, so the count already reads 4 when the fourth
    // result comes in. Earlier results do not stop the bot.
    ASSERT_TRUE(bot.playUntil([&](const Packet& p) { return p.is(MDM_GF_GAME, SUB_S_GAME_END) && bot.tableInfo().wPlayedCount == 4; },
                              30000));
    auto closed = client.waitFor(MDM_GF_FRAME, SUB_GF_MESSAGE, 3000);
    ASSERT_TRUE(closed);
    auto message = closed->as<_CMD_GF_Message>();
    EXPECT_TRUE(message.wMessageType & SMT_CLOSE_GAME);
    // The text differs from a dissolved room's case only in what it tells the player; the closing
    // flag is what both share.
    EXPECT_EQ(protocol::gbkFieldToUtf8(message.szContent), "牌局已结束，房间已关闭");
    EXPECT_TRUE(server.eventually([](auto& stack) { return stack.gameServer(0).tableCount() == 0; }));
}

TEST(GameServer, IllegalMovesAreRefusedAndLoggedNotApplied) {
    TestStack server;
    auto owner = server.guest();
    TestClient client(server.gamePort());
    ASSERT_TRUE(logOnGame(client, owner));
    createTable(client, ruleRecord(1, 4, 0), 3);  // no pao stage: the deal comes at once
    WireBot bot(client, owner.account.userId);
    auto start = client.waitUntil([&](const Packet& p) {
        if (p.is(MDM_GF_GAME, SUB_S_GAME_START)) return true;  // the dealer's turn is left to the test
        bot.onPacket(p);
        return false;
    });
    ASSERT_TRUE(start);
    // Capturing starts after the deal, so warnings from logging on or creating the table do not
    // enter the count.
    testsupport::LogCapture log(engine::LogLevel::Warning);
    auto deal = start->as<CMD_S_GameStart>();
    // It must be this chair's turn. Otherwise the discard would be refused for its timing and not
    // for the missing tile.
    ASSERT_EQ(deal.wCurrentUser, bot.chair());
    // Indexed by tile value; the candidates below go up to 0x32, well within 0x40.
    std::vector<bool> held(0x40, false);
    for (uint8_t tile : deal.cbCardData) held[tile] = true;
    uint8_t absent = 0;
    for (uint8_t tile : {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x11, 0x12, 0x13, 0x31, 0x32}) {
        if (!held[tile]) {
            absent = tile;
            break;
        }
    }
    // 0 is no candidate, so it means that the hand held all of them and there is no tile to test
    // with.
    ASSERT_NE(absent, 0);
    client.sendRecord(MDM_GF_GAME, SUB_C_OUT_CARD, protocol::makeOutCard(absent));         // not held
    client.sendRecord(MDM_GF_GAME, SUB_C_OPERATE_CARD, protocol::makeOperateCard(absent, 0x40));  // no win offered
    client.send(MDM_GF_GAME, SUB_C_OUT_CARD);                                                // no payload
    client.sendRecord(MDM_GF_GAME, SUB_C_DISMISS_VOTE, protocol::makeDismissVote(true));     // no vote
    // The last request is answered, so everything before it has been handled.
    client.sendRecord(MDM_GF_GAME, SUB_C_QUYU, protocol::makeQuYu(1));
    // Keeps what arrives up to the echo of the phrase, which is where the effect of a wrongly
    // accepted move would appear.
    std::vector<Packet> between;
    ASSERT_TRUE(client.waitUntil([&](const Packet& p) {
        between.push_back(p);
        return p.is(MDM_GF_GAME, SUB_S_QUYU);
    }));
    for (const Packet& p : between) {
        EXPECT_FALSE(p.is(MDM_GF_GAME, SUB_S_OUT_CARD)) << "a refused discard was applied";
        EXPECT_FALSE(p.is(MDM_GF_GAME, SUB_S_GAME_END)) << "a refused win was applied";
    }
    // One warning for each of the four bad requests: none was dropped silently, and the phrase
    // added none.
    EXPECT_EQ(log.count("refused"), 4u);
}

}  // namespace
