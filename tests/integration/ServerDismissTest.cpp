// Two clients share a table with two robots (the second joins by number) and vote on ending
// the match: one refusal lets the round go on, everyone agreeing ends the match.
#include <gtest/gtest.h>

#include <map>

#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;

// Plays a table of two real clients and two robots over sockets to check how a vote on ending the
// match comes out. SetUp logs both clients on, lets the owner create the table and the guest join
// by its number, and stops once both have seen the first deal. From then on playAll feeds incoming
// packets to both bots in turn, so the round keeps moving while a test waits for its packet. The
// tests read the outcome from vote packets, the bots' table state and the stored match. A separate
// test at the end checks joining a number that has no table.
struct Player {
    server::store::IssuedAccount account;
    std::unique_ptr<TestClient> client;
    std::unique_ptr<WireBot> bot;
};

class ServerDismiss : public ::testing::Test {
protected:
    // The order matters: both accounts log on first, the owner opens the table with two robots,
    // and the one seat still free (4 - 1 - 2) goes to the guest. A failed ASSERT here keeps the
    // test body from running.
    void SetUp() override {
        for (Player* player : {&owner_, &guest_}) {
            player->account = server_.guest();
            player->client = std::make_unique<TestClient>(server_.gamePort());
            ASSERT_TRUE(logOnGame(*player->client, player->account));
            player->bot = std::make_unique<WireBot>(*player->client, player->account.account.userId);
        }
        createTable(*owner_.client, ruleRecord(0, 4, 0), 2);
        // The room number is taken from the owner's table info packet, since the guest has no
        // other way to learn it.
        auto info = play(owner_, [](const Packet& p) { return p.is(MDM_GF_GAME, SUB_S_TABLE_USER_INFO); });
        ASSERT_TRUE(info);
        room_ = info->as<CMD_S_TableUserInfo>().dwTableID;
        guest_.client->sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(room_));
        // Both clients play until the first round is dealt.
        ASSERT_TRUE(playAll([](Player&, const Packet& p) { return p.is(MDM_GF_GAME, SUB_S_GAME_START); }));
    }

    // Both clients play side by side until each has seen a packet that satisfies `done`.
    bool playAll(const std::function<bool(Player&, const Packet&)>& done, int timeoutMs = 20000) {
        std::map<Player*, bool> seen{{&owner_, false}, {&guest_, false}};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // Both must have matched, but a player who already has goes on being served. Its bot still
        // has to act on its turns, or the other client could wait for a packet that never comes.
        while (!(seen[&owner_] && seen[&guest_])) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            for (Player* player : {&owner_, &guest_}) {
                player->client->waitUntil(
                    [&](const Packet& p) {
                        // The bot gets the packet before the condition is checked, so a condition
                        // may rely on bot state that already includes this packet.
                        player->bot->onPacket(p);
                        // Once a player has matched, done is not called for it again, so whatever
                        // a condition captures comes from the first match.
                        if (!seen[player] && done(*player, p)) seen[player] = true;
                        // Returning false keeps this client reading for its whole 10 ms slice;
                        // then the other client gets its turn.
                        return false;
                    },
                    10);
            }
        }
        return true;
    }

    // Serves one player alone and returns the matching packet, or nothing after 20 seconds. It
    // suits steps that do not depend on the other client acting; use playAll when they do.
    std::optional<Packet> play(Player& player, const std::function<bool(const Packet&)>& done) {
        return player.client->waitUntil(
            [&](const Packet& p) {
                player.bot->onPacket(p);
                return done(p);
            },
            20000);
    }
    static bool isVote(const Packet& p) { return p.is(MDM_GF_GAME, SUB_S_DISMISS_INFO); }

    // Declared first so that it is destroyed last, after both players' clients are gone.
    TestStack server_;
    Player owner_;
    Player guest_;
    uint32_t room_ = 0;
};

TEST_F(ServerDismiss, TheSecondPlayerJoinedByNumberAndOneRefusalEndsTheVoteWhileTheRoundGoesOn) {
    // A room number has exactly six digits.
    EXPECT_GE(room_, 100000u);
    EXPECT_LE(room_, 999999u);
    owner_.client->send(MDM_GF_GAME, SUB_C_REQUEST_DISMISS);
    const uint16_t ownerChair = owner_.bot->chair();
    const uint16_t guestChair = guest_.bot->chair();
    // Looks at the two chairs that belong to neither client. With the owner on chair 0 and the
    // guest on chair 1, chairs 2 and 3 must both show 1, which stands for agreed.
    auto robotsAgreed = [&](const TAVU_CMD_S_DISMSSINFO& vote) {
        for (uint16_t chair = 0; chair < 4; ++chair) {
            if (chair != ownerChair && chair != guestChair && vote.cbVoteStatus[chair] != 1) return false;
        }
        return true;
    };
    std::optional<TAVU_CMD_S_DISMSSINFO> opened;
    ASSERT_TRUE(playAll([&](Player& player, const Packet& p) {
        // Vote packets sent before both robots have agreed are passed over, so the statuses
        // checked below are settled.
        if (!isVote(p) || !robotsAgreed(p.as<TAVU_CMD_S_DISMSSINFO>())) return false;
        if (&player == &guest_) opened = p.as<TAVU_CMD_S_DISMSSINFO>();
        return true;
    }));
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->cbDismissing, 1);
    EXPECT_GT(opened->dwLeftSeconds, 0u);
    EXPECT_EQ(opened->dwUserID[ownerChair], owner_.account.account.userId);
    EXPECT_EQ(opened->dwUserID[guestChair], guest_.account.account.userId);
    EXPECT_EQ(opened->cbVoteStatus[ownerChair], 3);  // the applicant
    EXPECT_EQ(opened->cbVoteStatus[guestChair], 0);  // still to vote

    // The refusal shows up as status 2 on the guest's chair, and both clients must be told of it.
    guest_.client->sendRecord(MDM_GF_GAME, SUB_C_DISMISS_VOTE, protocol::makeDismissVote(false));
    ASSERT_TRUE(playAll([&](Player&, const Packet& p) {
        return isVote(p) && p.as<TAVU_CMD_S_DISMSSINFO>().cbVoteStatus[guestChair] == 2;
    }));

    // The match goes on: the first round still comes to its end for both players.
    ASSERT_TRUE(playAll([](Player&, const Packet& p) { return p.is(MDM_GF_GAME, SUB_S_GAME_END); }));
    for (Player* player : {&owner_, &guest_}) {
        // The match is not over, and the round that was interrupted by the vote counts as played.
        EXPECT_EQ(player->bot->tableInfo().cbMatchOver, 0);
        EXPECT_EQ(player->bot->tableInfo().wPlayedCount, 1);
    }
}

TEST_F(ServerDismiss, EveryoneAgreeingEndsTheMatchAsDismissedAndStoresIt) {
    guest_.client->send(MDM_GF_GAME, SUB_C_REQUEST_DISMISS);
    // Both clients must have seen the vote open before the owner answers it.
    ASSERT_TRUE(playAll([](Player&, const Packet& p) { return isVote(p); }));
    owner_.client->sendRecord(MDM_GF_GAME, SUB_C_DISMISS_VOTE, protocol::makeDismissVote(true));
    // Keeps the end record per client, because both must be told the same outcome.
    std::map<Player*, CMD_S_GameEnd> ends;
    ASSERT_TRUE(playAll([&](Player& player, const Packet& p) {
        if (p.is(MDM_GF_GAME, SUB_S_GAME_END)) ends[&player] = p.as<CMD_S_GameEnd>();
        return p.is(MDM_GF_GAME, SUB_S_GAME_END);
    }));
    for (Player* player : {&owner_, &guest_}) {
        EXPECT_EQ(player->bot->tableInfo().cbMatchOver, 1);
        // 0xFFFF in place of a chair means nobody won the round.
        EXPECT_EQ(ends[player].wHuUser, 0xFFFF);
    }
    auto matches = server_.stack().call<std::vector<server::store::MatchSummary>>(
        [&] { return server_.stack().store().records().matchesOfUser(owner_.account.account.userId, 5); });
    ASSERT_EQ(matches.size(), 1u);
    EXPECT_TRUE(matches[0].dismissed);
    // The round broken off by the vote is not counted, unlike the finished one in the test above.
    EXPECT_EQ(matches[0].playedCount, 0);
}

TEST(ServerJoin, AnUnknownRoomNumberIsRefusedWithAMessageThatSendsTheClientBack) {
    TestStack server;
    auto account = server.guest();
    TestClient client(server.gamePort());
    ASSERT_TRUE(logOnGame(client, account));
    // This stack was just started and no table was created on it, so the number cannot match one.
    client.sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(123456));
    auto message = client.waitFor(MDM_GR_SYSTEM, SUB_GR_MESSAGE);
    ASSERT_TRUE(message);
    auto record = message->as<_CMD_GR_Message>();
    EXPECT_TRUE(record.wMessageType & SMT_CLOSE_GAME);
    // The payload is four bytes plus the stated text length, so a message padded beyond its text
    // would fail here.
    EXPECT_EQ(message->payload.size(), 4u + record.wMessageLength);
    EXPECT_EQ(protocol::gbkFieldToUtf8(record.szContent), "房间不存在，请确认房间号");
}

}  // namespace
