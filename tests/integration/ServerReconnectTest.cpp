// A client that drops in the middle of a round and logs on again: the server keeps its seat,
// shows it as offline to the table, and hands the whole play state back so the round goes on.
#include <gtest/gtest.h>

#include <set>

#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;

TEST(ServerReconnect, AClientThatDropsMidRoundGetsThePlayStateBackAndFinishesTheMatch) {
    TestStack server;
    auto owner = server.guest();
    uint8_t drawn = 0;
    uint16_t chair = 0xFFFF;
    int outCards = 0;
    int claimed = 0;  // discards taken into a meld leave the river
    std::multiset<uint8_t> hand;  // what the client holds, from the deal, its draws and discards
    {
        TestClient client(server.gamePort());
        ASSERT_TRUE(logOnGame(client, owner));
        createTable(client, ruleRecord(0, 4, 0), 3);
        WireBot bot(client, owner.account.userId);
        int ownDraws = 0;
        // Play until the third own draw of the first round, then vanish before discarding it.
        ASSERT_TRUE(client.waitUntil(
            [&](const Packet& p) {
                if (p.is(MDM_GF_GAME, SUB_S_SEND_CARD)) {
                    auto draw = p.as<CMD_S_SendCard>();
                    if (draw.wCurrentUser == bot.chair() && ++ownDraws == 3) {
                        drawn = draw.cbCardData;
                        return true;
                    }
                }
                if (p.is(MDM_GF_GAME, SUB_S_GAME_START)) {
                    auto start = p.as<CMD_S_GameStart>();
                    for (uint8_t tile : start.cbCardData) {
                        if (tile != 0) hand.insert(tile);
                    }
                    if (hand.size() == 13 && start.cbSendCardData != 0) hand.insert(start.cbSendCardData);
                }
                if (p.is(MDM_GF_GAME, SUB_S_SEND_CARD)) {
                    auto draw = p.as<CMD_S_SendCard>();
                    if (draw.wCurrentUser == bot.chair()) hand.insert(draw.cbCardData);
                }
                if (p.is(MDM_GF_GAME, SUB_S_OUT_CARD)) {
                    ++outCards;
                    auto out = p.as<CMD_S_OutCard>();
                    if (out.wOutCardUser == bot.chair()) hand.erase(hand.find(out.cbOutCardData));
                }
                if (p.is(MDM_GF_GAME, SUB_S_OPERATE_RESULT)) {
                    auto result = p.as<CMD_S_OperateResult>();
                    claimed += result.wProvideUser != result.wOperateUser ? 1 : 0;
                }
                if (p.is(MDM_GF_GAME, SUB_S_GAME_END)) {
                    ADD_FAILURE() << "the round ended before the third own draw";
                    return true;
                }
                bot.onPacket(p);
                return false;
            },
            20000));
        chair = bot.chair();
        hand.insert(drawn);
    }
    ASSERT_NE(drawn, 0);

    TestClient back(server.gamePort());
    back.sendRecord(MDM_GR_LOGON, SUB_GR_LOGON_USERID, protocol::makeRoomLogon(owner.account.userId, owner.secret));
    auto self = back.waitFor(MDM_GR_USER, SUB_GR_USER_COME);
    ASSERT_TRUE(self);
    auto record = self->as<_tagPhoneUserInfoHead>();
    EXPECT_EQ(record.dwUserID, owner.account.userId);
    EXPECT_NE(record.wTableID, 0xFFFF);
    EXPECT_EQ(record.wChairID, chair);
    EXPECT_EQ(record.cbUserStatus, US_PLAYING);
    ASSERT_TRUE(back.waitFor(MDM_GR_LOGON, SUB_GR_LOGON_FINISH));

    back.sendRecord(MDM_GF_FRAME, SUB_GF_TABLE_READY, protocol::makeTableReady());
    auto option = back.waitFor(MDM_GF_FRAME, SUB_GF_OPTION);
    ASSERT_TRUE(option);
    EXPECT_EQ(option->as<CMD_GF_SceneStatus>().cbGameStatus, GS_PLAYING);
    auto scene = back.waitFor(MDM_GF_FRAME, SUB_GF_SCENE);
    ASSERT_TRUE(scene);
    ASSERT_EQ(scene->payload.size(), sizeof(CMD_S_StatusPlay));
    auto play = scene->as<CMD_S_StatusPlay>();
    EXPECT_EQ(play.wCurrentUser, chair);
    EXPECT_EQ(play.cbSendCardData, drawn);
    // The drawn tile travels apart from the hand's row.
    EXPECT_EQ(play.cbCardCount[chair], 13);
    std::multiset<uint8_t> restored(play.cbCardData[chair], play.cbCardData[chair] + play.cbCardCount[chair]);
    restored.insert(play.cbSendCardData);
    EXPECT_EQ(restored, hand);
    for (uint16_t other = 0; other < 4; ++other) {
        if (other != chair) {
            for (uint8_t tile : play.cbCardData[other]) EXPECT_EQ(tile, 0) << "another chair's hand leaked";
        }
    }
    int discards = play.cbDiscardCount[0] + play.cbDiscardCount[1] + play.cbDiscardCount[2] + play.cbDiscardCount[3];
    EXPECT_EQ(discards, outCards - claimed);

    // The round goes on from the restored state and the match reaches its end.
    WireBot bot(back, owner.account.userId);
    bot.setChair(chair);
    bot.onPacket(*option);
    bot.onPacket(*scene);
    ASSERT_TRUE(bot.playUntil([&](const Packet& p) { return p.is(MDM_GF_GAME, SUB_S_GAME_END) && bot.tableInfo().wPlayedCount >= 4; },
                              60000));
    EXPECT_EQ(bot.roundsEnded(), 4);
}

}  // namespace
