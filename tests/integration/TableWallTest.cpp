// Scripted rounds at the table: tavuan-server deals a wall of tests/data/walls, the desktop runner
// plays the local seat through the same taps a person makes (tap-tile, the operation buttons by
// name), and after each step the table's dump shows the hand, the melds, the discards, the wall
// count and the turn; at the end the round the server stored holds what the client sent.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/FrontEndScripts.h"
#include "tests/support/RunnerHarness.h"
#include "tests/support/ServerDatabase.h"
#include "tests/support/WallFiles.h"

namespace integrationtest {
namespace {

using testsupport::LocalServerStack;
using testsupport::RunnerHarness;
using testsupport::RunnerOutcome;
using testsupport::RunnerRun;

// A Qelaro room with wins on a discard; the pao stage comes before the deal.
std::string createRoom() {
    return testsupport::kFirstSignInScript + "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap CkbHu0\ntap BtnCreate\n";
}
// The same, the pao choice confirmed.
std::string createAndChoosePao() { return createRoom() + "wait BtnSure 20\nsleep 0.3\ntap BtnSure\n"; }

// One seat or the table as a dump shows it.
struct SeatView {
    std::vector<std::string> hand, melds, discards;
    int handCount = -1;
    bool ting = false;
};
struct TableView {
    SeatView seats[4];  // by view seat
    int wallCount = -1, turn = -1, stage = -99;
    bool found = false;
};

std::vector<std::string> texts(const rapidjson::Value& node, const char* key) {
    std::vector<std::string> out;
    if (node.HasMember(key) && node[key].IsArray()) {
        for (const auto& item : node[key].GetArray()) {
            if (item.IsString()) out.emplace_back(item.GetString());
        }
    }
    return out;
}

TableView readTable(const std::string& dump) {
    TableView view;
    rapidjson::Document document;
    document.Parse(dump.c_str());
    std::function<void(const rapidjson::Value&)> walk = [&](const rapidjson::Value& node) {
        if (!node.IsObject()) return;
        std::string name = node.HasMember("name") && node["name"].IsString() ? node["name"].GetString() : "";
        if (name == "NetworkProcessCenter" && node.HasMember("wallCount")) {
            view.found = true;
            view.wallCount = node["wallCount"].GetInt();
            view.turn = node["turn"].GetInt();
            view.stage = node["stage"].GetInt();
        }
        if (name.rfind("SparrowCardControl", 0) == 0 && node.HasMember("viewSeat")) {
            SeatView& seat = view.seats[node["viewSeat"].GetInt() & 3];
            seat.hand = texts(node, "hand");
            seat.melds = texts(node, "melds");
            seat.discards = texts(node, "discards");
            seat.handCount = node["handCount"].GetInt();
            seat.ting = node.HasMember("ting") && node["ting"].GetBool();
        }
        if (node.HasMember("children") && node["children"].IsArray()) {
            for (const auto& child : node["children"].GetArray()) walk(child);
        }
    };
    walk(document);
    return view;
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find(' ', at);
        if (end == std::string::npos) end = text.size();
        if (end > at) out.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

class TableWall : public ::testing::Test {
protected:
    RunnerOutcome play(const std::string& wall, const std::string& script) {
        server_ = std::make_unique<LocalServerStack>(std::vector<std::string>{
            "--wall", testsupport::wallFile(wall).string(), "--robot-wait-ms", "100",
            "--claim-timeout-ms", "60000", "--turn-timeout-ms", "-1"});
        EXPECT_TRUE(server_->ok()) << server_->problem();
        RunnerRun run;
        run.configFile = server_->clientConfig();
        run.script = script;
        run.speed = 5;
        run.timeoutMs = 120000;
        run.arguments = {"--wechat-code", "wall-player"};
        RunnerOutcome outcome = harness_.run(run);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.describe();
        return outcome;
    }
    TableView step(const RunnerOutcome& outcome, const std::string& name) {
        TableView view = readTable(outcome.readFile(name + ".json"));
        EXPECT_TRUE(view.found) << name;
        return view;
    }
    // The first round the server stored: hu_user, provide_user and its steps.
    std::vector<std::string> storedRound() {
        auto rows = testsupport::serverRows(server_->dataDir(),
                                            "SELECT hu_user, provide_user, step_text FROM rounds ORDER BY round_id LIMIT 1");
        return rows.empty() ? std::vector<std::string>{} : rows[0];
    }
    // Whether the records appear in the steps in this order.
    static ::testing::AssertionResult inOrder(const std::string& steps, const std::vector<std::string>& records) {
        size_t at = 0;
        for (const std::string& record : records) {
            size_t found = steps.find(record, at);
            if (found == std::string::npos) return ::testing::AssertionFailure() << record << " not after " << at << " in " << steps;
            at = found + record.size();
        }
        return ::testing::AssertionSuccess();
    }

    RunnerHarness harness_;
    std::unique_ptr<LocalServerStack> server_;
};

TEST_F(TableWall, TheLocalPlayerMakesEveryMeldDeclaresTingAndWinsOnTheDrawnTile) {
    RunnerOutcome outcome = play("local-melds-ting-self-draw.txt",
                                 createAndChoosePao() +
                                     // The concealed kong of 09 at the deal; its replacement 32 goes out.
                                     "wait gangMenuItem 20\ndump deal.json\nsleep 0.3\ntap gangMenuItem\nwait-discard\ndump kong.json\n"
                                     "tap-tile 32\ntap-tile 32\n"
                                     // Chair 1's 31: peng, pass on the ting then offered, 37 goes out.
                                     "wait pengMenuItem 20\nsleep 0.3\ntap pengMenuItem\nwait listenMenuItem\ndump peng.json\n"
                                     "sleep 0.3\ntap cancelMenuItem\nwait-discard\ntap-tile 37\ntap-tile 37\n"
                                     // Chair 1's 15: kong of the discard; its replacement 33 goes out.
                                     "wait gangMenuItem 20\nsleep 0.3\ntap gangMenuItem\nwait-discard\ndump exposed.json\n"
                                     "tap-tile 33\ntap-tile 33\n"
                                     // The drawn 31 added to the peng; after the replacement, ting with 32.
                                     "wait gangMenuItem 20\nsleep 0.3\ntap gangMenuItem\nwait-discard 20\nwait listenMenuItem 20\n"
                                     "dump added.json\n"
                                     "sleep 0.3\ntap listenMenuItem\nwait cancelListenButton\ntap-tile 32\ntap-tile 32\n"
                                     "sleep 0.5\ndump ting.json\n"
                                     // 37 is played out by itself, 24 wins by itself.
                                     "wait GameOneEndLayer 30\ndump end.json\nquit\n");

    TableView deal = step(outcome, "deal");
    EXPECT_EQ(deal.seats[1].hand, words("09 09 09 09 15 15 15 22 23 31 31 35 35 37"));
    EXPECT_EQ(deal.wallCount, 136 - 53);
    EXPECT_EQ(deal.turn, 0);
    for (int view : {0, 2, 3}) EXPECT_EQ(deal.seats[view].handCount, 13) << view;

    TableView kong = step(outcome, "kong");
    EXPECT_EQ(kong.seats[1].melds, std::vector<std::string>{"kong 09 concealed"});
    EXPECT_EQ(kong.seats[1].hand, words("15 15 15 22 23 31 31 35 35 37 32"));
    EXPECT_EQ(kong.wallCount, 136 - 53 - 1);

    TableView peng = step(outcome, "peng");
    EXPECT_EQ(peng.seats[1].melds, (std::vector<std::string>{"kong 09 concealed", "peng 31"}));
    EXPECT_EQ(peng.seats[1].hand, words("15 15 15 22 23 35 35 37"));
    EXPECT_EQ(peng.seats[1].discards, words("32"));
    EXPECT_TRUE(peng.seats[2].discards.empty());  // the claimed 31 left chair 1's river
    EXPECT_EQ(peng.turn, 0);

    TableView exposed = step(outcome, "exposed");
    EXPECT_EQ(exposed.seats[1].melds, (std::vector<std::string>{"kong 09 concealed", "peng 31", "kong 15"}));
    EXPECT_EQ(exposed.seats[1].hand, words("22 23 35 35 33"));
    EXPECT_EQ(exposed.seats[1].discards, words("32 37"));

    TableView added = step(outcome, "added");
    EXPECT_EQ(added.seats[1].melds, (std::vector<std::string>{"kong 09 concealed", "kong 31", "kong 15"}));
    EXPECT_EQ(added.seats[1].hand, words("22 23 35 35 32"));
    for (int view : {0, 2, 3}) EXPECT_EQ(added.seats[view].discards.size(), 1u) << view;

    TableView ting = step(outcome, "ting");
    EXPECT_TRUE(ting.seats[1].ting);
    EXPECT_EQ(ting.seats[1].hand, words("22 23 35 35"));
    // The ting discard 32 is in the middle or, once the next player drew, in the river.
    std::vector<std::string> river = ting.seats[1].discards;
    ASSERT_GE(river.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(river.begin(), river.begin() + 3), words("32 37 33"));

    TableView end = step(outcome, "end");
    EXPECT_EQ(end.stage, -3);
    EXPECT_EQ(end.seats[1].hand, words("22 23 35 35 24"));
    // The drawn 37 was discarded by the hand itself.
    EXPECT_EQ(end.seats[1].discards, words("32 37 33 32 37"));
    EXPECT_EQ(outcome.logEntries("table: round ").size(), 1u);

    std::vector<std::string> round = storedRound();
    ASSERT_EQ(round.size(), 3u);
    EXPECT_EQ(round[0], "0");
    EXPECT_TRUE(inOrder(round[2], {"0:A:9", "0:O:32", "1:O:31", "0:P:31", "0:O:37", "1:O:15", "0:D:15", "0:O:33",
                                   "0:X:31", "0:T", "0:O:32", "0:O:37", "0:H:24"}));
}

TEST_F(TableWall, WinningOnADiscard) {
    RunnerOutcome outcome = play("win-on-discard.txt",
                                 createAndChoosePao() + "wait-discard 20\ndump deal.json\ntap-tile 37\ntap-tile 37\n"
                                                       "wait huMenuItem 20\ndump offer.json\nsleep 0.3\ntap huMenuItem\n"
                                                       "wait GameOneEndLayer 20\ndump end.json\nquit\n");
    TableView deal = step(outcome, "deal");
    EXPECT_EQ(deal.seats[1].handCount, 14);
    TableView offer = step(outcome, "offer");
    EXPECT_EQ(offer.seats[1].hand, words("01 02 03 11 12 13 21 22 23 35 35 36 36"));
    EXPECT_EQ(offer.seats[1].discards, words("37"));
    EXPECT_EQ(offer.turn, 1);
    TableView end = step(outcome, "end");
    EXPECT_EQ(end.seats[1].hand.back(), "36");
    std::vector<std::string> round = storedRound();
    ASSERT_EQ(round.size(), 3u);
    EXPECT_EQ(round[0], "0");
    EXPECT_EQ(round[1], "1");
    EXPECT_TRUE(inOrder(round[2], {"0:O:37", "1:O:36", "0:H:36:1"}));
}

TEST_F(TableWall, ADrawnRoundRunsTheWallOut) {
    // The local player discards 29, then each tile it draws; nobody claims, the wall runs out.
    std::string script = createAndChoosePao() + "wait-discard 20\ntap-tile 29\ntap-tile 29\n";
    std::vector<std::string> draws = testsupport::localDraws("drawn-round.txt");
    ASSERT_EQ(draws.size(), 20u);
    for (const std::string& tile : draws) script += "wait-discard 20\ntap-tile " + tile + "\ntap-tile " + tile + "\n";
    RunnerOutcome outcome = play("drawn-round.txt", script + "wait GameOneEndLayer 30\ndump end.json\nquit\n");
    TableView end = step(outcome, "end");
    EXPECT_EQ(end.wallCount, 0);
    EXPECT_EQ(end.stage, -3);
    EXPECT_EQ(end.seats[1].discards.size(), 21u);
    size_t discards = 0;
    for (const SeatView& seat : end.seats) discards += seat.discards.size();
    EXPECT_EQ(discards, 84u);  // the dealer's first discard and one for each of the 83 draws
    std::vector<std::string> round = storedRound();
    ASSERT_EQ(round.size(), 3u);
    EXPECT_EQ(round[0], "65535");
    ASSERT_FALSE(outcome.logEntries("table: round ").empty());
    EXPECT_NE(outcome.logEntries("table: round ").front().find("winner -1"), std::string::npos);
}

TEST_F(TableWall, RobbingAKong) {
    RunnerOutcome outcome = play("rob-a-kong.txt",
                                 createAndChoosePao() + "wait-discard 20\ntap-tile 25\ntap-tile 25\n"
                                                       "wait-discard 20\ndump drawn.json\ntap-tile 37\ntap-tile 37\n"
                                                       "wait huMenuItem 20\ndump offer.json\nsleep 0.3\ntap huMenuItem\n"
                                                       "wait GameOneEndLayer 20\ndump end.json\nquit\n");
    TableView drawn = step(outcome, "drawn");
    EXPECT_EQ(drawn.seats[2].melds, (std::vector<std::string>{"peng 25"}));
    TableView offer = step(outcome, "offer");
    // The kong is offered as a win to the local player; it has not been laid down.
    EXPECT_EQ(offer.seats[2].melds, (std::vector<std::string>{"peng 25"}));
    TableView end = step(outcome, "end");
    EXPECT_EQ(end.seats[1].hand.back(), "25");
    std::vector<std::string> round = storedRound();
    ASSERT_EQ(round.size(), 3u);
    EXPECT_EQ(round[0], "0");
    EXPECT_EQ(round[1], "1");
    EXPECT_TRUE(inOrder(round[2], {"0:O:25", "1:P:25", "0:O:37", "0:H:25:1"}));
}

TEST_F(TableWall, TwoPlayersWinOnOneDiscard) {
    RunnerOutcome outcome = play("two-winners.txt",
                                 createAndChoosePao() + "wait-discard 20\ntap-tile 37\ntap-tile 37\n"
                                                        "wait huMenuItem 20\nsleep 0.3\ntap huMenuItem\n"
                                                        "wait GameOneEndLayer 20\ndump end.json\nquit\n");
    TableView end = step(outcome, "end");
    // Both winners show their hands with the winning 36 apart: the local player and chair 3.
    EXPECT_EQ(end.seats[1].hand.back(), "36");
    EXPECT_EQ(end.seats[0].handCount, 14);
    ASSERT_FALSE(outcome.logEntries("table: round ").empty());
    EXPECT_NE(outcome.logEntries("table: round ").front().find("winner 3"), std::string::npos);
}

}  // namespace
}  // namespace integrationtest
