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
    testsupport::TempDir files;
    testsupport::writeFile(files / "wall.txt", kWall);
    TestStack server([&](server::net::StackOptions& o) { o.wallFile = (files / "wall.txt").string(); });
    auto owner = server.guest();
    TestClient client(server.gamePort());
    ASSERT_TRUE(logOnGame(client, owner));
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
