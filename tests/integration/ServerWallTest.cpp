// The scripted-wall hook: a wall file given to the stack forces what the dealer is dealt, so a
// test can bring about a win at the deal or a kong offer.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;

const char* const kWall =
    "# round 1: the dealer's fourteen tiles are a winning hand\n"
    "01 02 03 04 05 06 07 08 09 11 12 13 35 35\n"
    "---\n"
    "# round 2 (the winner deals again): four of a kind\n"
    "09 09 09 09 01 04 07 12 15 18 22 25 28 31\n";

TEST(ServerWall, AWallFileForcesAWinAtTheDealAndThenAKongOffer) {
    WallStack stack(kWall);
    TestClient& client = stack.client();
    const auto& owner = stack.owner();
    createTable(client, ruleRecord(1, 4, 0), 3);  // no pao stage: the deal comes at once
    WireBot bot(client, owner.account.userId);

    std::vector<CMD_S_GameStart> deals;
    std::optional<CMD_S_GameEnd> firstEnd;
    ASSERT_TRUE(bot.playUntil([&](const Packet& p) {
        if (p.is(MDM_GF_GAME, SUB_S_GAME_START)) deals.push_back(p.as<CMD_S_GameStart>());
        if (p.is(MDM_GF_GAME, SUB_S_GAME_END) && !firstEnd) firstEnd = p.as<CMD_S_GameEnd>();
        return deals.size() == 2;
    }));
    ASSERT_EQ(bot.chair(), 0);
    EXPECT_EQ(deals[0].wBankerUser, 0);
    EXPECT_TRUE(deals[0].wActionMask & WIK_CHI_HU);
    ASSERT_TRUE(firstEnd);
    EXPECT_EQ(firstEnd->wHuUser, 0);
    EXPECT_NE(firstEnd->dwHuKind[0], 0);
    EXPECT_EQ(firstEnd->wProvideUser, 0xFFFF);  // self-drawn
    EXPECT_GT(firstEnd->lGameScore[0], 0);

    EXPECT_EQ(deals[1].wBankerUser, 0);
    EXPECT_TRUE(deals[1].wActionMask & WIK_GANG);
    std::vector<uint8_t> hand(std::begin(deals[1].cbCardData), std::end(deals[1].cbCardData));
    hand.push_back(deals[1].cbSendCardData);
    EXPECT_EQ(std::count(hand.begin(), hand.end(), 0x09), 4);
}

TEST(ServerWall, TingIsDeclaredCancelledAndDeclaredAgainAndOnlyItsDiscardIsTaken) {
    // Discarding 36 leaves the dealer waiting on 35.
    WallStack stack("01 02 03 04 05 06 07 08 09 11 12 13 35 36\n");
    TestClient& client = stack.client();
    const auto& owner = stack.owner();
    createTable(client, ruleRecord(1, 4, 0), 3);
    WireBot bot(client, owner.account.userId);
    ASSERT_TRUE(client.waitUntil([&](const Packet& p) {
        if (p.is(MDM_GF_GAME, SUB_S_GAME_START)) return true;  // the dealer's turn is the test's
        bot.onPacket(p);
        return false;
    }));
    auto declare = [&] {
        client.sendRecord(MDM_GF_GAME, SUB_C_OPERATE_CARD, protocol::makeOperateCard(0, WIK_LISTEN));
        auto listen = client.waitFor(MDM_GF_GAME, SUB_S_LISTEN_CARD);
        EXPECT_TRUE(listen);
        EXPECT_EQ(listen ? listen->as<CMD_S_ListenCard>().wListenUser : 0xFFFF, 0);
    };
    declare();
    client.send(MDM_GF_GAME, SUB_C_CANCEL_TING);
    declare();  // refused unless the cancel was applied
    // A discard that breaks the ready hand is refused; the ting discard is taken.
    client.sendRecord(MDM_GF_GAME, SUB_C_OUT_CARD, protocol::makeOutCard(0x01));
    client.sendRecord(MDM_GF_GAME, SUB_C_OUT_CARD, protocol::makeOutCard(0x36));
    auto out = client.waitFor(MDM_GF_GAME, SUB_S_OUT_CARD);
    ASSERT_TRUE(out);
    EXPECT_EQ(out->as<CMD_S_OutCard>().wOutCardUser, 0);
    EXPECT_EQ(out->as<CMD_S_OutCard>().cbOutCardData, 0x36);
}

TEST(ServerWall, ABadWallFileStopsTheStackFromStarting) {
    testsupport::TempDir files;
    testsupport::writeFile(files / "wall.txt", "01 01 01 01 01\n");
    server::net::StackOptions options;
    options.dataDir = files.path() / "data";
    options.loginPort = 0;
    options.webPort = 0;
    options.wallFile = (files / "wall.txt").string();
    server::net::ServerStack stack(options);
    std::optional<std::string> problem = stack.open();
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("wall"), std::string::npos);
}

}  // namespace
