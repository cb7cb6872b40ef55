// A table rebuilt from the game server's status message is the table that played up to it: the
// same seats' hands, melds and rivers, the same wall, turn, stage and marks (compared as the
// scene dump's table fields and the marks a player sees).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>

#include "app/NodeDumpFields.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/SparrowCardControl.h"
#include "gametable/SparrowCardLayer.h"
#include "gametable/UserFaceInfo.h"
#include "app/GlobalUserData.h"
#include "net/protocol/messages/TableMessages.h"
#include "rules/TileCodes.h"
#include "tests/gametable/TableFixture.h"

namespace tabletest {
namespace {

// Nodes whose visibility a player sees beside the dump's fields.
const char* const kShownNodes[] = {"cancelListenButton", "pengMenuItem",  "gangMenuItem", "listenMenuItem",
                                   "huMenuItem",         "cancelMenuItem", "shownDiscard", "tingMark",
                                   "bankerMark",         "ownerMark",      "paoLabel",     "QELA_Node_Pao"};

// A hand is compared as the tiles it holds: which of them sits in the drawn-tile place after the
// banker's deal (the last one sorted) and after a restore (the drawn tile) may differ.
std::string fieldText(const std::string& key, const NodeDumpFields::Value& value) {
    std::ostringstream text;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::vector<long long>> || std::is_same_v<T, std::vector<std::string>>) {
                T items = v;
                if (key == "hand") std::sort(items.begin(), items.end());
                for (const auto& item : items) text << item << ",";
            } else {
                text << v;
            }
        },
        value);
    return text.str();
}

void describe(const engine::Node& node, const std::string& path, std::ostringstream& out) {
    const std::string here = path + "/" + node.getName();
    if (node.getName().rfind("UserFaceInfo", 0) == 0) out << here << " seated\n";
    const NodeDumpFields fields = collectNodeDumpFields(node);
    for (const auto& [key, value] : fields.entries()) out << here << "." << key << "=" << fieldText(key, value) << "\n";
    for (const char* name : kShownNodes) {
        if (node.getName() == name && node.isVisibleInTree()) out << here << " shown\n";
    }
    for (const engine::Node* child : node.getChildren()) describe(*child, here, out);
}

class TableRestoreTest : public TableTest {
protected:
    std::string tableState() {
        step(1.0);  // what the restore or the live message started has settled
        std::ostringstream out;
        describe(*engine::Director::getInstance()->getRunningScene(), "", out);
        // In a fixed order: the drawing order of the seat panels is no part of what a player sees.
        std::istringstream lines(out.str());
        std::vector<std::string> sorted;
        for (std::string line; std::getline(lines, line);) sorted.push_back(line);
        std::sort(sorted.begin(), sorted.end());
        std::string text;
        for (const std::string& line : sorted) text += line + "\n";
        return text;
    }
    void restorePlay(const CMD_S_StatusPlay& status) {
        center()->GameSceneOfStatusPlay(GameStatusPlay::createWithNoAutoRelease(status));
    }
    int liveWall_ = 0;
    // Chair 0 (the local player) on turn with its drawn tile; every hand of 13 besides.
    static CMD_S_StatusPlay localTurn(uint16_t banker, int wall, const std::vector<uint8_t>& hand, uint8_t drawn) {
        CMD_S_StatusPlay status{};
        status.wBankerUser = banker;
        status.wCurrentUser = 0;
        status.wOutCardUser = NetworkProcessCenter::kNoChair;
        status.cbLeftCardCount = static_cast<uint8_t>(wall);
        std::copy(hand.begin(), hand.end(), status.cbCardData[0]);
        for (int chair = 0; chair < 4; ++chair) status.cbCardCount[chair] = 13;
        status.cbSendCardData = drawn;
        status.cbActionCard = drawn;
        return status;
    }
    // The discard of a chair in its river and shown as the last one.
    static void lastDiscard(CMD_S_StatusPlay& status, uint16_t chair, uint8_t card) {
        status.cbDiscardCard[chair][status.cbDiscardCount[chair]++] = card;
        status.wOutCardUser = chair;
        status.cbOutCardData = card;
    }
    // A table entered again: the table information, then the status.
    void enterAgain(uint16_t played = 0) {
        openTable(0);
        tableInfo(played);
        takeRequests();
    }
};

const std::vector<uint8_t> kDealt = tiles("01 01 02 05 07 11 13 15 22 24 26 31 33");

struct FirstTurn {
    const char* what;
    int gameType;
    uint8_t magic;
    std::vector<uint8_t> dealt;  // without the drawn tile
    uint8_t drawn;
};

TEST_F(TableRestoreTest, TheBankersFirstTurn) {
    const FirstTurn cases[] = {
        {"no wild tile", 0, 0, tiles("01 01 02 05 07 11 13 15 22 24 26 31 33"), 0x36},
        {"self-draw with the wild tile", 1, 0x03, tiles("03 03 04 07 08 08 08 16 22 29 32 34 37"), 0x02},
    };
    for (const FirstTurn& c : cases) {
        SCOPED_TRACE(c.what);
        session().gameType = c.gameType;
        openWaitingTable();
        // The banker's deal holds fourteen tiles, the fourteenth also as its drawn tile.
        std::vector<uint8_t> fourteen = c.dealt;
        fourteen.push_back(c.drawn);
        startRound(fourteen, 0, c.magic, 0, c.drawn);
        const std::string live = tableState();
        const int wall = center()->getCardLast();

        enterAgain();
        CMD_S_StatusPlay status = localTurn(0, wall, c.dealt, c.drawn);
        status.cbMagicCard = c.magic;
        restorePlay(status);
        const std::string restored = tableState();
        EXPECT_EQ(restored, live) << "restored:\n" << restored << "live:\n" << live;
    }
}


TEST_F(TableRestoreTest, ARoundInPlayWithMeldsAndRivers) {
    const std::vector<uint8_t> local = tiles("01 02 03 11 11 14 16 21 23 25 33 34 36");
    openWaitingTable();
    startRound(local, 1, 0);
    outCard(1, 0x27);
    sendCard(2);
    outCard(2, 0x05);
    operateResult(3, 2, rules::ACT_PENG, 0x05);
    outCard(3, 0x31);
    sendCard(0, 0x12);
    const std::string live = tableState();
    liveWall_ = center()->getCardLast();
    // Chair 3 (view seat 0, the right) pengs; chair 1 (view seat 2) keeps its discard in its river.
    ASSERT_NE(live.find("SparrowCardControl0.melds=peng 05,"), std::string::npos) << live;
    ASSERT_NE(live.find("SparrowCardControl0.handCount=10"), std::string::npos) << live;
    ASSERT_NE(live.find("SparrowCardControl2.discards=27,"), std::string::npos) << live;

    enterAgain();
    CMD_S_StatusPlay status = localTurn(1, liveWall_, local, 0x12);
    status.cbCardCount[3] = 10;
    lastDiscard(status, 1, 0x27);
    lastDiscard(status, 3, 0x31);
    status.cbWeaveCount[3] = 1;
    status.WeaveItemArray[3][0] = {rules::ACT_PENG, 0x05, 1, 2, {}};
    restorePlay(status);
    const std::string restored = tableState();
    EXPECT_EQ(restored, live) << "restored:\n" << restored << "live:\n" << live;
}

TEST_F(TableRestoreTest, AFreeTableAfterAPlayerLeftAndCameBack) {
    openWaitingTable();
    UserFaceInfo* panel = center()->getUserFace(2);
    ASSERT_NE(panel, nullptr);
    GlobalUserData* user = panel->GetUserData();
    user->retain();
    center()->UserExitTable(2);
    EXPECT_EQ(center()->getUserFace(2), nullptr);
    center()->UserEnterTable(user);
    user->release();
    const std::string live = tableState();
    ASSERT_NE(live.find("UserFaceInfo3 seated"), std::string::npos) << live;

    enterAgain();
    freeScene();
    const std::string restored = tableState();
    EXPECT_EQ(restored, live) << "restored:\n" << restored << "live:\n" << live;
}

TEST_F(TableRestoreTest, ThePaoStage) {
    openWaitingTable();
    chip(2);
    const std::string live = tableState();
    ASSERT_NE(live.find("QELA_Node_Pao shown"), std::string::npos) << live;

    enterAgain();
    CMD_S_StatusChip status{};
    status.wBankerUser = 2;
    center()->GameSceneOfStatusChip(GameStatusChip::createWithNoAutoRelease(status));
    const std::string restored = tableState();
    EXPECT_EQ(restored, live) << "restored:\n" << restored << "live:\n" << live;
}

TEST_F(TableRestoreTest, ATingDeclaredButNotYetDiscardedWithTheOfferItCameWith) {
    // Qelaro, winning on a discard: ting may be declared. Discarding 31 leaves a ready hand.
    const std::vector<uint8_t> local = tiles("11 12 13 14 15 16 17 18 19 21 21 22 23");
    openWaitingTable();
    startRound(local, 1, 0);
    outCard(1, 0x27);
    sendCard(0, 0x31);
    step(0.25);  // the row of buttons slides in
    ASSERT_TRUE(tapButton("listenMenuItem"));
    listen(0);  // the server's answer
    const std::string live = tableState();
    ASSERT_NE(live.find("cancelListenButton shown"), std::string::npos) << live;
    const int wall = center()->getCardLast();
    takeRequests();
    ASSERT_TRUE(tapButton("cancelListenButton"));
    const std::string liveCancelled = tableState();
    ASSERT_NE(liveCancelled.find("listenMenuItem shown"), std::string::npos) << liveCancelled;

    enterAgain();
    CMD_S_StatusPlay status = localTurn(1, wall, local, 0x31);
    lastDiscard(status, 1, 0x27);
    status.cbListenStatus[0] = 1;
    restorePlay(status);
    const std::string restored = tableState();
    EXPECT_EQ(restored, live) << "restored:\n" << restored << "live:\n" << live;
    // Cancelling the ting brings back the offer it came with, as it does live.
    ASSERT_TRUE(tapButton("cancelListenButton"));
    const std::string restoredCancelled = tableState();
    EXPECT_EQ(restoredCancelled, liveCancelled) << "restored:\n" << restoredCancelled << "live:\n" << liveCancelled;
}

TEST_F(TableRestoreTest, BetweenRounds) {
    openWaitingTable();
    chip(3);
    center()->SendChip(0, 1);
    for (uint16_t chair = 0; chair < 4; ++chair) {
        CMD_S_Chip_Result choice{};
        choice.wChairID = chair;
        choice.cbFirstPao[chair] = static_cast<uint8_t>(chair % 3);
        choice.cbSecondPao[chair] = 1;
        center()->OnGameBuyChipResult(GameChipResult::createWithNoAutoRelease(choice));
    }
    startRound(tiles("01 02 03 11 11 14 16 21 23 25 33 34 36"), 3, 0);
    gameEnd(drawnEnd());
    step(NetworkProcessCenter::kRoundResultDelay + 0.5);
    // What the table shows besides what the round that ended left on it (its tiles, its wall, its
    // last turn), which a table entered between rounds has not seen.
    auto outsideTheTiles = [](const std::string& state) {
        std::istringstream lines(state);
        std::string line, kept;
        while (std::getline(lines, line)) {
            const bool leftByTheRound = line.find("SparrowCardControl") != std::string::npos ||
                                        line.find(".wallCount=") != std::string::npos || line.find(".turn=") != std::string::npos;
            if (!leftByTheRound) kept += line + "\n";
        }
        return kept;
    };
    const std::string live = outsideTheTiles(tableState());

    enterAgain();
    CMD_S_StatusEnd status{};
    status.wBankerUser = 3;
    for (uint16_t chair = 0; chair < 4; ++chair) {
        status.cbFirstPao[chair] = static_cast<uint8_t>(chair % 3);
        status.cbSecondPao[chair] = 1;
    }
    center()->GameSceneOfStatusGameEnd(GameStatusEnd::createWithNoAutoRelease(status));
    const std::string restored = outsideTheTiles(tableState());
    EXPECT_EQ(restored, live) << "restored:\n" << restored << "live:\n" << live;
}

}  // namespace
}  // namespace tabletest
