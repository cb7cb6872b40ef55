// The round and match results on the table scene: what each panel shows, the final hands, the
// buttons' way to the next round, the match totals and back to the lobby, and the screenshot share.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/ui/Text.h"
#include "gametable/CardSprite.h"
#include "gametable/GameControl.h"
#include "gametable/NetworkProcessCenter.h"
#include "net/protocol/messages/TableMessages.h"
#include "platform/DesktopHost.h"
#include "platform/DesktopShareKit.h"
#include "results/FinalHandNode.h"
#include "results/GameAllEndLayer.h"
#include "results/GameOneEndLayer.h"
#include "results/ResultScreens.h"
#include "tests/gametable/TableFixture.h"

namespace resultstest {
namespace {

using tabletest::tiles;

// The fixture plays a round on the shared table fixture and looks at the result panels. The usual
// order is openWaitingTable(), roomInfo(), startRound(), endRound(); the helpers then find nodes
// by name, so the names are part of what is tested.
class ResultScreensTest : public tabletest::TableTest {
protected:
    // The base fixture goes first. The flags live in shared instances that outlast a test, so they
    // are put to known values here: WeChat installed, no DingTalk or Alipay choice, no share in
    // progress.
    void SetUp() override {
        TableTest::SetUp();
        installResultScreens();
        AppData::GetInstance()->setIsWXInstall(true);
        AppData::GetInstance()->setShowDTandZFB(false);
        GameControl::GetInstance()->setIsShareingScreen(false);
    }
    // The factories are static and would otherwise stay installed for other table tests, so they
    // are cleared before the base fixture goes down.
    void TearDown() override {
        NetworkProcessCenter::setRoundResultFactory(nullptr);
        NetworkProcessCenter::setMatchResultFactory(nullptr);
        TableTest::TearDown();
    }

    // The table information of a Vesho or Qelaro room after `played` of `rounds` rounds.
    void roomInfo(uint16_t played, uint16_t rounds, uint16_t city = 0, uint16_t gameType = 0, bool dismissed = false,
                  std::vector<int32_t> totals = {0, 0, 0, 0}) {
        // Zeroed first, so the fields not set below are 0.
        CMD_S_TableUserInfo record{};
        record.dwTableID = 654321;
        // User 1002 sits on chair 2, which is why the owner mark is expected there in the match
        // totals.
        record.dwOwnerUserID = 1002;
        record.wPlayedCount = played;
        record.cbMatchOver = dismissed ? 1 : 0;
        record.TableRule.wGameCity = city;
        record.TableRule.wPlayCount = rounds;
        record.TableRule.wGameType = gameType;
        record.TableRule.wLianJiu = 1;
        // The second limit guards the record, which is filled for four chairs at most; a shorter
        // list leaves the remaining totals at 0.
        for (size_t chair = 0; chair < totals.size() && chair < 4; ++chair) {
            record.UserTotal[chair].lTotalScore = totals[chair];
            // Two of the counts depend on the chair, so a panel filled from the wrong seat shows a
            // wrong number. Chair 3 gets 3 self-drawn wins and 3 + 4 = 7 concealed kongs.
            record.UserTotal[chair].lZiMoCount = static_cast<int32_t>(chair);
            record.UserTotal[chair].lJiePaoCount = 2;
            record.UserTotal[chair].lMingGangCount = 3;
            record.UserTotal[chair].lAnGangCount = static_cast<int32_t>(chair) + 4;
        }
        center()->WeChatGameTagUserInfo(TAVU_GameTableUserInfo::createWithNoAutoRelease(record));
    }
    // Writes the tiles, given as hex codes in a text, together with their count. The two must
    // agree, and the text must not hold more tiles than a chair's row in the message.
    static void setHand(CMD_S_GameEnd& end, uint16_t chair, const std::string& text) {
        std::vector<uint8_t> hand = tiles(text);
        for (size_t i = 0; i < hand.size(); ++i) end.cbCardData[chair][i] = hand[i];
        end.cbCardCount[chair] = static_cast<uint8_t>(hand.size());
    }
    // Chair 1 wins on chair 3's discard of 0x21; chair 2 holds four melds.
    CMD_S_GameEnd discardWin() const {
        // The message is zeroed, so chairs not mentioned below score 0 and have no melds.
        CMD_S_GameEnd end{};
        end.wHuUser = 1;
        end.wProvideUser = 3;
        end.cbHuCard = 0x21;
        end.dwHuKind[1] = 0xC1;
        end.lHuScore[1] = 1;
        end.lHuScore[3] = -1;
        // The round's scores cancel out: chair 1 gains the 4 that chair 3 pays. The 4 is also the
        // sum of the items shown on the winner's panel, 1 + 1 + 2.
        end.lGameScore[1] = 4;
        end.lGameScore[3] = -4;
        setHand(end, 0, "01 02 03 04 05 06 07 08 09 11 12 13 14");
        // Thirteen tiles; the winning 0x21 is not among them as the drawn tile but comes
        // separately in cbHuCard, so the panel shows fourteen.
        setHand(end, 1, "21 22 23 24 25 26 27 28 29 31 31 21 21");
        // Four melds leave a single tile in hand.
        setHand(end, 2, "35");
        setHand(end, 3, "11 11 12 12 13 13 14 14 15 15 16 16 17");
        end.cbWeaveCount[2] = 4;
        const uint8_t melds[4] = {0x05, 0x16, 0x27, 0x33};
        for (int m = 0; m < 4; ++m) {
            end.WeaveItemArray[2][m].cbCenterCard = melds[m];
            // The first two melds are kongs and the last two pengs. Only the first has
            // cbPublicCard at 0, which makes it the concealed one.
            end.WeaveItemArray[2][m].wKindOfWeave = m < 2 ? 0x10 : 0x08;
            end.WeaveItemArray[2][m].cbPublicCard = m == 0 ? 0 : 1;
        }
        return end;
    }
    // The result appears only after a delay, so time is moved a little past it. Without the step
    // roundResult() would still find nothing.
    void endRound(const CMD_S_GameEnd& end) {
        gameEnd(end);
        step(NetworkProcessCenter::kRoundResultDelay + 0.1);
    }
    // Null while no round result is up, and also when the node of that name has another type, so
    // one check covers both.
    GameOneEndLayer* roundResult() const {
        return dynamic_cast<GameOneEndLayer*>(center()->getChildByName(NetworkProcessCenter::kRoundResultName));
    }
    engine::Node* matchResult() const { return center()->getChildByName(NetworkProcessCenter::kMatchResultName); }
    // Finds the chair's panel first and searches inside it, because the same names occur once in
    // each panel and a search from the root could return another chair's node.
    static engine::Node* panelNode(engine::Node* root, int chair, const std::string& name) {
        engine::Node* panel = root->findDescendantByName("SpUserBg_" + std::to_string(chair));
        return panel ? panel->findDescendantByName(name) : nullptr;
    }
    static std::string textOf(engine::Node* root, int chair, const std::string& name) {
        auto* text = dynamic_cast<engine::ui::Text*>(panelNode(root, chair, name));
        return text ? text->getString() : "<none>";
    }
    // False for a hidden node and for a missing one alike. It reads the node's own flag, not
    // whether its panel is visible.
    static bool shown(engine::Node* root, int chair, const std::string& name) {
        engine::Node* node = panelNode(root, chair, name);
        return node != nullptr && node->isVisible();
    }
    // For labels that belong to the whole screen, such as the room number; names repeated in the
    // panels need textOf().
    static std::string shownText(engine::Node* root, const std::string& name) {
        auto* text = dynamic_cast<engine::ui::Text*>(root->findDescendantByName(name));
        return text ? text->getString() : "<none>";
    }
    // Null when the panel or its hand is missing; tests that look at the tiles assert on it first.
    static FinalHandNode* finalHand(engine::Node* root, int chair) {
        return dynamic_cast<FinalHandNode*>(panelNode(root, chair, FinalHandNode::kName));
    }
};

TEST_F(ResultScreensTest, TheRoundResultShowsEachChairsScoresMarksAndFinalHand) {
    openWaitingTable();
    // Two of four rounds played, in a room with game city 1.
    roomInfo(2, 4, 1);
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 14"), 0);
    endRound(discardWin());
    GameOneEndLayer* result = roundResult();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(shownText(result, "TxtRoomNum"), "房号:654321");
    EXPECT_EQ(shownText(result, "TxtPlayCount"), "2/4");
    EXPECT_EQ(textOf(result, 0, "TxtUserName"), "东家");
    // The local player (chair 0) scored 0: the draw banner.
    EXPECT_TRUE(result->findDescendantByName("SpPingJu")->isVisible());
    EXPECT_FALSE(result->findDescendantByName("SpWinner")->isVisible());

    // The items add up to the chair's total of +4 checked below: 1 + 1 + 2.
    EXPECT_EQ(textOf(result, 1, "TxtScores"), "接炮:+1  连六:+1  连九:+2  ");
    EXPECT_EQ(textOf(result, 3, "TxtScores"), "点炮:-4  ");
    struct Expected {
        int chair;
        const char* total;
        engine::Color4B colour;
        bool hu, dianPao;
    };
    // Zero, gain and loss each have their own colour, and zero is written with a plus sign. Chair
    // 2 is left out here; its melds are checked further down.
    for (const Expected& e : {Expected{0, "+0", {108, 190, 152, 255}, false, false},
                              Expected{1, "+4", {245, 85, 37, 255}, true, false},
                              Expected{3, "-4", {91, 190, 91, 255}, false, true}}) {
        auto* total = dynamic_cast<engine::ui::Text*>(panelNode(result, e.chair, "TxtGameScore"));
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->getString(), e.total) << e.chair;
        EXPECT_EQ(total->getTextColor(), e.colour) << e.chair;
        EXPECT_EQ(shown(result, e.chair, "SpHu"), e.hu) << e.chair;
        EXPECT_EQ(shown(result, e.chair, "SpDianPao"), e.dianPao) << e.chair;
        EXPECT_FALSE(shown(result, e.chair, "SpHuangZhuang"));
        EXPECT_FALSE(shown(result, e.chair, "SpDismiss"));
    }
    // The banker mark sits with chair 0 although chair 1 won the round.
    EXPECT_TRUE(shown(result, 0, "SpBanker"));
    EXPECT_FALSE(shown(result, 1, "SpBanker"));

    // Hands start at -20 without melds and at 510 with four; the winner's tile lies 20 apart.
    FinalHandNode* winner = finalHand(result, 1);
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(winner->getWinningTile(), 0x21);
    // Copied to a vector for indexing; the thirteen hand tiles come first and the winning tile
    // last.
    std::vector<engine::Node*> tilesShown(winner->getChildren().begin(), winner->getChildren().end());
    ASSERT_EQ(tilesShown.size(), 14u);
    EXPECT_FLOAT_EQ(tilesShown[0]->getPositionX(), -20);
    // Tiles are 39 apart, so the thirteenth lies at -20 + 468 = 448. The winning tile would follow
    // at 487 and is moved 20 further, to 507.
    EXPECT_FLOAT_EQ(tilesShown[12]->getPositionX(), -20 + 39 * 12);
    EXPECT_FLOAT_EQ(tilesShown[13]->getPositionX(), -20 + 39 * 13 + 20);
    // A hand that did not win reports 0 as its winning tile.
    EXPECT_EQ(finalHand(result, 0)->getWinningTile(), 0);

    FinalHandNode* melded = finalHand(result, 2);
    ASSERT_NE(melded, nullptr);
    EXPECT_EQ(melded->getMelds(), (std::vector<std::string>{"kong 05 concealed", "kong 16", "peng 27", "peng 33"}));
    // Two kongs of four tiles, two pengs of three and the one tile in hand: 15 nodes, all direct
    // children of the hand.
    ASSERT_EQ(melded->getChildren().size(), 4u + 4u + 3u + 3u + 1u);
    const auto& children = melded->getChildren();
    // Just the single hand tile may start at 510; a second hit would mean a meld tile reaches into
    // the hand's place.
    EXPECT_EQ(std::count_if(children.begin(), children.end(), [](engine::Node* tile) { return tile->getPositionX() == 510; }), 1);
    // The concealed kong: three backs under one face-up tile on top.
    int faceDown = 0;
    for (engine::Node* tile : melded->getChildren()) {
        // Backs are recognised by their sprite class, so the open kong must contribute none to the
        // count.
        if (dynamic_cast<KouCardSprite*>(tile) != nullptr) ++faceDown;
    }
    EXPECT_EQ(faceDown, 3);
}

TEST_F(ResultScreensTest, ContinueAsksForTheNextRoundAndRemovesTheResult) {
    openWaitingTable();
    // One of four rounds is played, so the match goes on and the button for the totals has to stay
    // hidden.
    roomInfo(1, 4);
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 14"), 0);
    endRound(drawnEnd());
    GameOneEndLayer* result = roundResult();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(shown(result, 2, "SpHuangZhuang"));
    EXPECT_FALSE(shown(result, 2, "SpHu"));
    EXPECT_FALSE(result->findDescendantByName("BtnTotalScore")->isVisible());
    // Drops the requests collected so far, so the check after the tap sees only what the button
    // sent.
    takeRequests();
    ASSERT_TRUE(tapButton("BtnContinue"));
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"round-ready"});
    // The tap removes the result at once; no time is stepped in between.
    EXPECT_EQ(roundResult(), nullptr);
}

TEST_F(ResultScreensTest, AfterTheLastRoundTheTotalsLeadBackToTheLobby) {
    openWaitingTable();
    // The fourth of four rounds, so the match is over and the totals take the place of the next
    // round. The totals cancel out: 12 - 4 - 4 - 4 = 0.
    roomInfo(4, 4, 0, 0, false, {12, -4, -4, -4});
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 14"), 0);
    endRound(discardWin());
    ASSERT_NE(roundResult(), nullptr);
    EXPECT_FALSE(roundResult()->findDescendantByName("BtnContinue")->isVisible());
    ASSERT_TRUE(tapButton("BtnTotalScore"));
    // The round result has to be gone once the totals open, since both use the same panel names.
    EXPECT_EQ(roundResult(), nullptr);
    engine::Node* match = matchResult();
    ASSERT_NE(match, nullptr);
    EXPECT_EQ(match->getLocalZOrder(), NetworkProcessCenter::kMatchResultZOrder);
    EXPECT_EQ(shownText(match, "TxtRoomNum"), "房号:654321");
    EXPECT_EQ(shownText(match, "TxtPlayCount"), "4/4");
    EXPECT_EQ(textOf(match, 2, "TxtGameID"), "ID:200002");
    EXPECT_TRUE(shown(match, 2, "SpOwner"));
    EXPECT_FALSE(shown(match, 0, "SpOwner"));
    // Wins are not sent as one number: they are the 3 self-drawn wins plus the 2 on a discard that
    // roomInfo() sets for this chair.
    EXPECT_EQ(textOf(match, 3, "TxtDataHu"), "胡牌次数:5");
    EXPECT_EQ(textOf(match, 3, "TxtDataZiMo"), "自摸次数:3");
    EXPECT_EQ(textOf(match, 3, "TxtDataBuGang"), "明杠次数:3");
    EXPECT_EQ(textOf(match, 3, "TxtDataAnGang"), "暗杠次数:7");
    EXPECT_EQ(textOf(match, 0, "TxtGameScore"), "+12");
    auto* loser = dynamic_cast<engine::ui::Text*>(panelNode(match, 1, "TxtGameScore"));
    EXPECT_EQ(loser->getString(), "-4");
    EXPECT_EQ(loser->getTextColor(), engine::Color4B(26, 132, 26, 255));
    // Seat 0 holds the highest total, 12, and alone of the two seats checked bears the mark.
    EXPECT_TRUE(shown(match, 0, "SpBigWin"));
    EXPECT_FALSE(shown(match, 1, "SpBigWin"));
    // Emptied again so that the comparison below holds only the request to leave the table.
    takeRequests();
    ASSERT_TRUE(tapButton("BtnBack"));
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"stand-up"});
}

TEST_F(ResultScreensTest, ADismissedMatchMarksEveryPanelAndOffersTheTotals) {
    openWaitingTable();
    // Dismissed after one of four rounds, with the totals left at their default of 0.
    roomInfo(1, 4, 0, 0, true);
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 14"), 0);
    // The round itself was won by chair 1, yet no panel may show a win: the dismissal mark takes
    // its place.
    endRound(discardWin());
    GameOneEndLayer* result = roundResult();
    ASSERT_NE(result, nullptr);
    for (int chair = 0; chair < 4; ++chair) {
        EXPECT_TRUE(shown(result, chair, "SpDismiss")) << chair;
        EXPECT_FALSE(shown(result, chair, "SpHu")) << chair;
        EXPECT_FALSE(shown(result, chair, "SpHuangZhuang")) << chair;
    }
    // The totals are offered although rounds remain, because a dismissed match has no next round.
    EXPECT_TRUE(result->findDescendantByName("BtnTotalScore")->isVisible());
    ASSERT_TRUE(tapButton("BtnTotalScore"));
    engine::Node* match = matchResult();
    ASSERT_NE(match, nullptr);
    // Dismissed in its first round with every total 0: no big winner, every total "+0".
    for (int seat = 0; seat < 4; ++seat) {
        EXPECT_FALSE(shown(match, seat, "SpBigWin")) << seat;
        EXPECT_EQ(textOf(match, seat, "TxtGameScore"), "+0") << seat;
    }
}

TEST(BigWinner, TheHighestTotalWinsWhenItIsAboveZero) {
    struct Case {
        std::vector<int32_t> totals;
        // Holds the winning total, not a seat, so two seats with the same total can both be
        // marked. Empty means that nobody won.
        std::optional<int32_t> bigWinner;
    };
    // Covers a clear winner, a tie for first place, a table of three, totals of 0 and an empty
    // list.
    const Case cases[] = {
        {{12, -4, -4, -4}, 12},
        {{5, 5, -5, -5}, 5},
        {{3, -1, -2}, 3},
        // Every total 0 (dismissed before a round counted, or only drawn rounds): nobody won.
        {{0, 0, 0, 0}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameAllEndLayer::bigWinnerTotal(c.totals), c.bigWinner) << ::testing::PrintToString(c.totals);
    }
}

TEST_F(ResultScreensTest, AThreeSeatTableFillsThreePanels) {
    // The number of seats is set before the table opens.
    session().players = 3;
    openWaitingTable();
    // Seats 0 and 1 tie at 5. The fourth total belongs to a seat nobody uses, and its panel has to
    // stay hidden.
    roomInfo(4, 4, 0, 0, false, {5, 5, -10, 0});
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 14"), 0);
    endRound(drawnEnd());
    EXPECT_TRUE(roundResult()->findDescendantByName("SpUserBg_2")->isVisible());
    EXPECT_FALSE(roundResult()->findDescendantByName("SpUserBg_3")->isVisible());
    ASSERT_TRUE(tapButton("BtnTotalScore"));
    engine::Node* match = matchResult();
    ASSERT_NE(match, nullptr);
    for (int seat = 0; seat < 3; ++seat) EXPECT_TRUE(match->findDescendantByName("SpUserBg_" + std::to_string(seat))->isVisible());
    EXPECT_FALSE(match->findDescendantByName("SpUserBg_3")->isVisible());
    // Both leaders of a tie are marked, not just the first one found.
    EXPECT_TRUE(shown(match, 0, "SpBigWin"));
    EXPECT_TRUE(shown(match, 1, "SpBigWin"));
}

// Shares land in the desktop's outbox, as in the runner.
class ResultShareTest : public ResultScreensTest {
protected:
    // The base fixture comes first. Share kit and host bridge are then pointed at the same outbox
    // inside the temporary folder, and DingTalk is reported as installed and supported; whether it
    // is offered still depends on the flag the base sets to false.
    void SetUp() override {
        ResultScreensTest::SetUp();
        platform::setShareKit(std::make_unique<platform::DesktopShareKit>(outbox.string()));
        platform::DesktopHostSettings settings;
        settings.outboxFolder = outbox.string();
        platform::setHostBridge(std::make_unique<platform::DesktopHost>(settings));
        AppData::GetInstance()->setIsDTInstall(true);
        AppData::GetInstance()->setIsDTSupport(true);
    }
    // Takes the bridge and the kit away before the base fixture goes down, so later tests do not
    // write into a folder that no longer exists.
    void TearDown() override {
        platform::setHostBridge(nullptr);
        platform::setShareKit(nullptr);
        ResultScreensTest::TearDown();
    }
    // The target of an outbox entry, "" when there is none.
    std::string sharedTo(const std::string& file) const {
        // Cuts the value out by text search instead of parsing. The key with its quotes and colon
        // is 10 characters long: in {"target":"dingtalk"} it is found at 1, the value starts at
        // 11, its closing quote is at 19, and 19 - 1 - 10 = 8 characters are taken.
        const std::string json = testsupport::readFile(outbox / file);
        const size_t at = json.find("\"target\":\"");
        return at == std::string::npos ? "" : json.substr(at + 10, json.find('"', at + 10) - at - 10);
    }

    // Must stay declared before outbox, whose initial value is built from it; members are
    // initialised in the order of declaration.
    testsupport::TempDir folder;
    std::filesystem::path outbox = folder / "outbox";
};

TEST_F(ResultShareTest, TheShareButtonSharesAScreenshotOnceWeChatIsThere) {
    // Created before the tap, so that the prompt is caught.
    testsupport::LogCapture log;
    openWaitingTable();
    roomInfo(1, 4);
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 14"), 0);
    endRound(drawnEnd());
    // Overrides what SetUp() reported, to reach the refusal first: the player gets a prompt and
    // nothing is shared.
    AppData::GetInstance()->setIsWXInstall(false);
    ASSERT_TRUE(tapButton("BtnShare"));
    EXPECT_TRUE(log.contains("prompt: 请先安装微信"));
    step(0.1);
    // Even the folder is absent, which shows that no share was begun.
    EXPECT_FALSE(std::filesystem::exists(outbox));

    AppData::GetInstance()->setIsWXInstall(true);
    ASSERT_TRUE(tapButton("BtnShare"));
    // The flag stays up from the tap until the screenshot has been taken and shared, which happens
    // during the step that follows.
    EXPECT_TRUE(GameControl::GetInstance()->getIsShareingScreen());
    step(0.1);
    EXPECT_FALSE(GameControl::GetInstance()->getIsShareingScreen());
    EXPECT_EQ(GameControl::GetInstance()->getShareType(), 1);
    // The first share is numbered 0001 and leaves two files with the same stem: the entry and its
    // picture.
    EXPECT_EQ(sharedTo("share-0001.json"), "wechat-friends");
    EXPECT_TRUE(std::filesystem::exists(outbox / "share-0001.jpg"));
    // The screenshot itself is written to the writable folder, apart from the copy in the outbox.
    const std::string picture = engine::FileUtils::getInstance()->getWritablePath() + "WeChatTAVUResult.jpg";
    EXPECT_TRUE(std::filesystem::exists(picture));
}

TEST_F(ResultShareTest, WithDingTalkAndAlipayOfferedTheShareAsksForTheTarget) {
    // Turns on the choice that SetUp() had switched off; the share button then opens a panel of
    // targets instead of sharing directly.
    AppData::GetInstance()->setShowDTandZFB(true);
    openWaitingTable();
    roomInfo(1, 4);
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 14"), 0);
    endRound(drawnEnd());
    ASSERT_TRUE(tapButton("BtnShare"));
    // Gives a share the time it would need, so the empty outbox means it is really waiting for a
    // choice.
    step(0.1);
    EXPECT_FALSE(std::filesystem::exists(outbox)) << "nothing before a target is chosen";
    ASSERT_TRUE(tapButton("dingdingqun"));
    // The panel is closed by the tap itself, before the step in which the share reaches the
    // outbox.
    EXPECT_FALSE(roundResult()->findDescendantByName("Panel_1")->isVisible());
    step(0.1);
    // The share type tells the targets apart: 2 here, 1 for the WeChat share in the test above.
    EXPECT_EQ(GameControl::GetInstance()->getShareType(), 2);
    EXPECT_EQ(sharedTo("share-0001.json"), "dingtalk");
}

}  // namespace
}  // namespace resultstest
