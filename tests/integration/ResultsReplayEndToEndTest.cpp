// After a robot match under the runner against tavuan-server: the round results and the match
// result show what the server stored, the history lists the match under its rule variant with
// its rounds, every round's replay ends with the hands, melds and scores of the round-end message
// the live table got (the dumps compared), and the round's replay code, shared by the player,
// typed on a second player's keypad opens the same round; a wrong code is told so.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "tests/support/FrontEndScripts.h"
#include "tests/support/RunnerHarness.h"
#include "tests/support/ServerDatabase.h"

namespace integrationtest {
namespace {

using testsupport::LocalServerStack;
using testsupport::RunnerHarness;
using testsupport::RunnerOutcome;
using testsupport::RunnerRun;

constexpr int kRounds = 4;

// A whole round as a screen shows it, by chair: the hand (with a winning tile shown apart), the
// melds and the score.
struct ChairTiles {
    std::vector<std::string> hand;
    std::vector<std::string> melds;
    int score = 0;
    bool operator==(const ChairTiles& other) const {
        return hand == other.hand && melds == other.melds && score == other.score;
    }
};
using RoundTiles = std::map<int, ChairTiles>;

std::ostream& operator<<(std::ostream& out, const ChairTiles& tiles) {
    for (const std::string& tile : tiles.hand) out << tile << " ";
    out << "| ";
    for (const std::string& meld : tiles.melds) out << meld << ", ";
    return out << "| " << tiles.score;
}

// Every node whose `field` ("kind", "name") is `value`, in dump order.
void collect(const rapidjson::Value& node, const char* field, const std::string& value,
             std::vector<const rapidjson::Value*>& found) {
    if (node.HasMember(field) && node[field].GetString() == value) found.push_back(&node);
    if (!node.HasMember("children")) return;
    for (const rapidjson::Value& child : node["children"].GetArray()) collect(child, field, value, found);
}

std::vector<const rapidjson::Value*> nodesOfKind(const rapidjson::Document& dump, const std::string& kind) {
    std::vector<const rapidjson::Value*> found;
    if (dump.IsObject()) collect(dump, "kind", kind, found);
    return found;
}

const rapidjson::Value* nodeNamed(const rapidjson::Value& node, const std::string& name) {
    if (node.HasMember("name") && node["name"].GetString() == name) return &node;
    if (!node.HasMember("children")) return nullptr;
    for (const rapidjson::Value& child : node["children"].GetArray()) {
        if (const rapidjson::Value* found = nodeNamed(child, name)) return found;
    }
    return nullptr;
}

std::string textOf(const rapidjson::Value* node) {
    return node != nullptr && node->HasMember("text") ? node->FindMember("text")->value.GetString() : "<none>";
}

std::vector<std::string> texts(const rapidjson::Value& list) {
    std::vector<std::string> out;
    for (const rapidjson::Value& item : list.GetArray()) out.push_back(item.GetString());
    return out;
}

rapidjson::Document parse(const std::string& text) {
    rapidjson::Document dump;
    dump.Parse(text.c_str());
    return dump;
}

// The round result: each chair's final hand with its winning tile, melds and "TxtGameScore".
RoundTiles roundResultTiles(const rapidjson::Document& dump) {
    RoundTiles round;
    for (const rapidjson::Value* hand : nodesOfKind(dump, "FinalHandNode")) {
        ChairTiles& tiles = round[(*hand)["chair"].GetInt()];
        tiles.hand = texts((*hand)["hand"]);
        if (hand->HasMember("winningTile")) tiles.hand.push_back((*hand)["winningTile"].GetString());
        std::sort(tiles.hand.begin(), tiles.hand.end());
        tiles.melds = texts((*hand)["melds"]);
    }
    for (auto& [chair, tiles] : round) {
        const rapidjson::Value* panel = nodeNamed(dump, "SpUserBg_" + std::to_string(chair));
        tiles.score = panel ? std::stoi(textOf(nodeNamed(*panel, "TxtGameScore"))) : -999;
    }
    return round;
}

// The end of a replay: each side's hand and melds by the chair sitting there, the end scores.
RoundTiles replayTiles(const rapidjson::Document& dump) {
    RoundTiles round;
    std::vector<const rapidjson::Value*> replay = nodesOfKind(dump, "RepProcessCenter");
    std::vector<const rapidjson::Value*> scores = nodesOfKind(dump, "RepGameEndLayer");
    if (replay.size() != 1 || scores.size() != 1) return round;
    const int viewChair = (*replay[0])["viewChair"].GetInt();
    for (const rapidjson::Value* side : nodesOfKind(dump, "SparrowCardRepControl")) {
        const int chair = ((*side)["side"].GetInt() + viewChair - 1 + 4) % 4;
        ChairTiles& tiles = round[chair];
        tiles.hand = texts((*side)["hand"]);
        std::sort(tiles.hand.begin(), tiles.hand.end());
        tiles.melds = texts((*side)["melds"]);
        const std::string score = "score" + std::to_string(chair);
        tiles.score = scores[0]->HasMember(score.c_str()) ? (*scores[0])[score.c_str()].GetInt() : -999;
    }
    return round;
}

std::string replayRound(int round) {
    const std::string n = std::to_string(round);
    return "tap hs_cell_btn_look " + n + "\nwait pBtnForward 20\ntap pBtnForward\nwait RepGameEndLayer 120\nsleep 0.5\n"
           "dump replay" + n + ".json\ntap pBtnClose\ngone RepProcessCenter 10\n";
}

std::string typeCode(const std::string& code) {
    std::string taps = "tap btn_hs_lookotherback\nwait BtnNum_Sure 10\nsleep 0.5\n";
    for (char digit : code) taps += std::string("tap BtnNum_") + digit + "\n";
    return taps + "tap BtnNum_Sure\n";
}

TEST(ResultsReplayEndToEnd, RoundResultsHistoryAndReplaysShowWhatTheServerStored) {
    LocalServerStack server({"--robot-wait-ms", "200"});
    ASSERT_TRUE(server.ok()) << server.problem();
    RunnerHarness harness;

    std::string script = testsupport::kFirstSignInScript + "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\n"
                         "wait roomNumberLabel 20\n";
    for (int round = 1; round < kRounds; ++round) {
        script += "wait BtnContinue 120\ndump round" + std::to_string(round) + ".json\ngone BtnContinue 30\n";
    }
    script += "wait BtnTotalScore 120\ndump round4.json\nwait GameAllEndLayer 30\ndump match.json\n"
              "wait kLobbyLayerName 60\nsleep 1\ntap BtnZhanji\nwait hs_cell_btn_showdetail 20\nsleep 0.5\n"
              "dump history.json\ntap hs_cell_btn_showdetail 1\nwait hs_cell_btn_look 20\nsleep 0.5\ndump rounds.json\n";
    for (int round = 1; round <= kRounds; ++round) script += replayRound(round);
    script += "tap hs_cell_btn_share 1\nwait comformButton 20\nquit\n";
    RunnerRun first;
    first.configFile = server.clientConfig();
    first.script = script;
    first.speed = 30;
    first.arguments = {"--wechat-code", "results-player", "--robot"};
    first.timeoutMs = 240000;
    RunnerOutcome played = harness.run(first);
    ASSERT_EQ(played.exitCode, 0) << played.describe();
    EXPECT_TRUE(played.logHas("prompt: 分享成功!"));

    // What the server stored.
    auto match = testsupport::serverRows(server.dataDir(),
                                         "SELECT m.match_id, r.room_number, r.game_city FROM matches m JOIN rooms r "
                                         "ON r.room_id = m.room_id ORDER BY m.match_id DESC LIMIT 1");
    ASSERT_EQ(match.size(), 1u);
    auto rounds = testsupport::serverRows(
        server.dataDir(), "SELECT round_index, score0, score1, score2, score3 FROM rounds WHERE match_id = ? ORDER BY round_index",
        match[0][0]);
    ASSERT_EQ(rounds.size(), static_cast<size_t>(kRounds));
    auto players = testsupport::serverRows(
        server.dataDir(), "SELECT chair, total_score, self_drawn + discard_wins, exposed_kongs, concealed_kongs "
                          "FROM match_players WHERE match_id = ? ORDER BY chair", match[0][0]);
    ASSERT_EQ(players.size(), 4u);

    for (int round = 1; round <= kRounds; ++round) {
        const RoundTiles shown = roundResultTiles(parse(played.readFile("round" + std::to_string(round) + ".json")));
        ASSERT_EQ(shown.size(), 4u) << "round " << round;
        for (int chair = 0; chair < 4; ++chair) {
            EXPECT_EQ(shown.at(chair).score, std::stoi(rounds[round - 1][1 + chair])) << "round " << round << " chair " << chair;
        }
        // The replay ends with the hands, melds and scores of the round-end message.
        const RoundTiles replayed = replayTiles(parse(played.readFile("replay" + std::to_string(round) + ".json")));
        EXPECT_EQ(replayed, shown) << "round " << round;
    }

    const rapidjson::Document totals = parse(played.readFile("match.json"));
    for (const auto& player : players) {
        const rapidjson::Value* panel = nodeNamed(totals, "SpUserBg_" + player[0]);
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(std::stoi(textOf(nodeNamed(*panel, "TxtGameScore"))), std::stoi(player[1])) << "chair " << player[0];
        EXPECT_EQ(textOf(nodeNamed(*panel, "TxtDataHu")), "胡牌次数:" + player[2]);
        EXPECT_EQ(textOf(nodeNamed(*panel, "TxtDataBuGang")), "明杠次数:" + player[3]);
        EXPECT_EQ(textOf(nodeNamed(*panel, "TxtDataAnGang")), "暗杠次数:" + player[4]);
    }

    // The history: the match under its rule variant (the first tab: Qelaro), the local player's
    // total first; its rounds with the local player's score of each.
    ASSERT_EQ(match[0][2], "0");
    const rapidjson::Document history = parse(played.readFile("history.json"));
    const rapidjson::Value* list = nodeNamed(history, "_listView");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(textOf(nodeNamed(*list, "Txt_roomnum")), "房间号:" + match[0][1]);
    EXPECT_EQ(textOf(nodeNamed(*list, "hs_cell_text_othername0")), "我的战绩: ");
    EXPECT_EQ(textOf(nodeNamed(*list, "hs_cell_text_otherscore0")), players[0][1]);
    const rapidjson::Document roundList = parse(played.readFile("rounds.json"));
    std::vector<const rapidjson::Value*> cells, rows;
    collect(roundList, "name", "historyScoreCell", cells);
    for (const rapidjson::Value* cell : cells) {
        if (nodeNamed(*cell, "hs_cell_btn_look") != nullptr) rows.push_back(cell);
    }
    ASSERT_EQ(rows.size(), static_cast<size_t>(kRounds));
    for (int round = 0; round < kRounds; ++round) {
        EXPECT_EQ(textOf(nodeNamed(*rows[round], "hs_cell_text_otherscore0")), rounds[round][1]) << "round " << round + 1;
    }

    // The shared code opens the same round on another player's client; a wrong one is told so.
    const rapidjson::Document outbox = parse(testsupport::readFile(played.dataDir / "outbox" / "share-0001.json"));
    ASSERT_TRUE(outbox.IsObject() && outbox.HasMember("content"));
    const std::string code = outbox["content"]["content"].GetString();
    const std::string wrong = code == "99999999" ? "88888888" : "99999999";
    RunnerRun second;
    second.configFile = server.clientConfig();
    second.speed = 30;
    second.arguments = {"--wechat-code", "results-friend"};
    second.timeoutMs = 120000;
    second.script = testsupport::kFirstSignInScript + "tap BtnZhanji\nwait btn_hs_lookotherback 20\nsleep 0.5\n" + typeCode(wrong) +
                    "wait comformButton 20\ntap comformButton\ngone comformButton 10\n" + typeCode(code) +
                    "wait pBtnForward 20\ntap pBtnForward\nwait RepGameEndLayer 120\nsleep 0.5\ndump other.json\nquit\n";
    RunnerOutcome friendRun = harness.run(second);
    ASSERT_EQ(friendRun.exitCode, 0) << friendRun.describe();
    EXPECT_TRUE(friendRun.logHas("prompt: 回放码不存在"));
    EXPECT_EQ(replayTiles(parse(friendRun.readFile("other.json"))), replayTiles(parse(played.readFile("replay1.json"))));
}

}  // namespace
}  // namespace integrationtest
