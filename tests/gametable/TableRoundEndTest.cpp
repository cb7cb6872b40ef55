// The end of a round: every hand face up, the banners and sounds, the hand-over to the round result
// and the next round;
// and the pao stage before a round.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "gametable/CardArt.h"
#include "gametable/CardSprite.h"
#include "gametable/GameTypeSelectLayer.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/SparrowCardLayer.h"
#include "tests/gametable/TableFixture.h"

namespace tabletest {
namespace {

// Drives a table with server messages and checks what it shows and which requests it sends back.
// Each test starts from a waiting table; the round tests deal with startRound, pass an end message
// to gameEnd and, where they go on or leave, first step the clock until the result is due. The pao
// test goes through chip, the choice dialog and the stored settings instead. Messages name players
// by chair, while seat() and played() take view seats: with the local player on chair 0 the view
// seat is (chair + 1) % 4, so chair 1 is view seat 2.
class TableRoundEndTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        openWaitingTable();
    }
    // Gives the movements played by a view seat's banner. The list is empty both when there is no
    // such node and when the node has played nothing, so a test that must tell these apart looks
    // the node up itself.
    std::vector<std::string> played(int viewSeat) {
        auto* armature = dynamic_cast<engine::armature::Armature*>(
            center()->getChildByName("TypeName2Armature" + std::to_string(viewSeat)));
        return armature ? armature->getAnimation()->playedMovements() : std::vector<std::string>{};
    }
    // Takes the count from the parsed text, so that it cannot disagree with the tiles written.
    static void setHand(CMD_S_GameEnd& end, uint16_t chair, const std::string& text) {
        std::vector<uint8_t> hand = tiles(text);
        for (size_t i = 0; i < hand.size(); ++i) end.cbCardData[chair][i] = hand[i];
        end.cbCardCount[chair] = static_cast<uint8_t>(hand.size());
    }
};

TEST_F(TableRoundEndTest, AWinOnADiscardShowsEveryHandFaceUpWithTheWinningTileApart) {
    // These are four runs (01-03, 04-06, 07-09, 11-13) and a lone 21, so the 21 that chair 1
    // discards completes the pair.
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    outCard(1, 0x21);
    CMD_S_GameEnd end{};
    end.wHuUser = 0;
    end.cbHuCard = 0x21;
    end.dwHuKind[0] = 1;
    end.wProvideUser = 1;
    end.lGameScore[0] = 2;
    end.lGameScore[1] = -2;
    // The winner's hand is sent without the winning tile, thirteen in all; the table adds cbHuCard
    // as the fourteenth, hence the two 21s expected below.
    setHand(end, 0, "01 02 03 04 05 06 07 08 09 11 12 13 21");
    setHand(end, 1, "31 31 32 32 33 33 34 34 35 35 36 36 37");
    setHand(end, 2, "01 01 02 02 03 03 04 04 05 05 06 06 07");
    setHand(end, 3, "11 11 12 12 13 13 14 14 15 15 16 16 17");
    // The tile won on stays in the giver's river, so view seat 2 is expected to show one discard.
    end.cbDiscardCount[1] = 1;
    end.cbDiscardCard[1][0] = 0x21;
    // Drops the sounds of the deal and the discard, so that only the end of the round can satisfy
    // the playEffect check.
    audio().clearCalls();
    gameEnd(end);
    EXPECT_EQ(center()->getShownDiscard(), nullptr);
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_IDLE);
    EXPECT_FALSE(center()->getIsRoundInProgress());
    EXPECT_EQ(localHand(), tiles("01 02 03 04 05 06 07 08 09 11 12 13 21 21"));
    EXPECT_TRUE(seat(1)->getIsLastCardApart());
    // The others' hands are face up too, as meld tiles.
    ASSERT_EQ(seat(2)->getHandCardCount(), 13);
    EXPECT_EQ(seat(2)->getHandCards()[0]->getCardType(), CARD_PENG_LEFT);
    EXPECT_EQ(seat(2)->handCardValues()[0], 0x31);
    EXPECT_EQ(seat(2)->getOutCards().size(), 1u);
    // View seat 1 is chair 0, the winner, and view seat 2 is chair 1, which gave the tile; each
    // plays its own movement.
    EXPECT_EQ(played(1), std::vector<std::string>{"hu"});
    EXPECT_EQ(played(2), std::vector<std::string>{"dianpao"});
    EXPECT_FALSE(audio().callsNamed("playEffect").empty());

    // The round result is the results screens' (a stand-in here); going on clears the round.
    NetworkProcessCenter::setRoundResultFactory([](const GameEndInfo&) { return engine::Node::create(); });
    // The result comes with a delay: it must be absent right after the end and present 2.1 seconds
    // later.
    EXPECT_EQ(center()->getChildByName(NetworkProcessCenter::kRoundResultName), nullptr);
    step(2.1);
    ASSERT_NE(center()->getChildByName(NetworkProcessCenter::kRoundResultName), nullptr);
    // The factory is static and would outlast this test, so it is reset once the node it was
    // needed for exists.
    NetworkProcessCenter::setRoundResultFactory(nullptr);
    center()->continueGame();
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"round-ready"}));
    EXPECT_EQ(center()->getChildByName(NetworkProcessCenter::kRoundResultName), nullptr);
    EXPECT_EQ(seat(1)->getHandCardCount(), 0);
}

TEST_F(TableRoundEndTest, EveryFaceUpTileOfTheSideSeatsShowsItsFace) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    CMD_S_GameEnd end{};
    end.wHuUser = 0;
    end.cbHuCard = 0x21;
    end.dwHuKind[0] = 1;
    end.wProvideUser = 1;
    for (uint16_t chair = 0; chair < 4; ++chair) {
        // Seven tiles and two melds of three make thirteen. Chair 0's hand is the one that the
        // winning 21 completes: 01-03, 04-06 and a pair of 21.
        setHand(end, chair, chair == 0 ? "01 02 03 04 05 06 21" : "11 12 13 14 15 16 17");
        end.cbWeaveCount[chair] = 2;
        // The fourth value is the chair that gave the tile; offsets of 1 and 2 keep it different
        // from the meld's owner.
        end.WeaveItemArray[chair][0] = {0x08, 0x31, 1, static_cast<uint16_t>((chair + 1) % 4), {}};
        end.WeaveItemArray[chair][1] = {0x08, 0x27, 1, static_cast<uint16_t>((chair + 2) % 4), {}};
    }
    gameEnd(end);
    // A side tile's face fills the lower part of its picture: where two tiles of a column overlap,
    // the one drawn on top must be the upper one, which covers only the other's top edge.
    for (int view : {0, 2}) {
        // View seats 0 and 2 are the side columns, chairs 3 and 1 here.
        SCOPED_TRACE("view seat " + std::to_string(view));
        std::vector<engine::Rect> drawn;
        seat(view)->forEachVisibleInDrawingOrder([&](engine::Node& node) {
            auto* tile = dynamic_cast<CardSprite*>(&node);
            // The hand lies face up as the same type as the melds, so one type test collects both.
            // World boxes let tiles be compared whatever parent they hang under.
            if (tile && tile->getCardType() == cardart::pengType(view)) drawn.push_back(node.getWorldBoundingBox());
        });
        ASSERT_EQ(drawn.size(), 13u) << "seven hand tiles and two melds, face up";
        int overlaps = 0;
        for (size_t below = 0; below < drawn.size(); ++below) {
            // The list is in drawing order, so b is painted after a and covers it wherever they
            // meet.
            for (size_t above = below + 1; above < drawn.size(); ++above) {
                const engine::Rect& a = drawn[below];
                const engine::Rect& b = drawn[above];
                // This is the height of the vertical overlap, negative when there is a gap. With a
                // from 100 to 150 and b from 130 to 180 it is 150 - 130 = 20, and b passes because
                // it starts higher. An overlap of 1 or less is skipped as touching edges.
                const float shared = std::min(a.getMaxY(), b.getMaxY()) - std::max(a.getMinY(), b.getMinY());
                const bool sameColumn = std::min(a.getMaxX(), b.getMaxX()) > std::max(a.getMinX(), b.getMinX());
                if (!sameColumn || shared <= 1) continue;
                ++overlaps;
                EXPECT_GT(b.getMinY(), a.getMinY()) << "a tile at y " << b.getMinY() << " covers the face of the one at y "
                                                    << a.getMinY();
            }
        }
        // Had no tiles overlapped, the loop would have compared nothing and passed.
        EXPECT_GT(overlaps, 0) << "the column's tiles overlap, so their order matters";
    }
}

TEST_F(TableRoundEndTest, ADrawnRoundPlaysTheDrawnBannerInTheMiddle) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    gameEnd(drawnEnd());
    // The centre banner is the top seat's animation moved to the middle.
    auto* armature = dynamic_cast<engine::armature::Armature*>(center()->getChildByName("TypeName2Armature3"));
    // The node is looked up directly, not through played(), because its position is checked as
    // well.
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getAnimation()->playedMovements().back(), "huangzhuang");
    EXPECT_FLOAT_EQ(armature->getPositionX(), 640);
    for (int view : {0, 1, 2}) EXPECT_TRUE(played(view).empty()) << view;
}

TEST_F(TableRoundEndTest, AfterTheLastRoundLeavingStandsUp) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    // Four rounds played out of four. This comes before the end message, so the table already
    // knows that no round is left when the round ends.
    tableInfo(4, 4);
    gameEnd(drawnEnd());
    EXPECT_TRUE(center()->getIsMatchOver());
    step(2.1);
    center()->quitGame();
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"stand-up"}));
}

TEST_F(TableRoundEndTest, PaoChoiceIsSentAndRememberedPerPlayMode) {
    ASSERT_NE(center()->getChildByName("gameStatsText"), nullptr);
    EXPECT_TRUE(center()->getChildByName("gameStatsText")->isVisible());
    chip(0);
    EXPECT_FALSE(center()->getChildByName("gameStatsText")->isVisible());
    auto* dialog = GameTypeSelectLayer::GetInstance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isSelectionShown());
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_CHOOSE_PAO);
    // First use: option 1 in both rows.
    auto* first2 = dynamic_cast<engine::ui::CheckBox*>(engine::ui::Helper::seekByName(dialog, "CkbFirst2"));
    auto* second1 = dynamic_cast<engine::ui::CheckBox*>(engine::ui::Helper::seekByName(dialog, "CkbSecond1"));
    ASSERT_TRUE(first2 && second1);
    EXPECT_TRUE(second1->isSelected());
    // The handler is called directly. Only the first row changes, which gives the 2 and the
    // untouched 1 in the request below.
    dialog->checkBoxEvent(first2);
    // Touching the ticked box again keeps it ticked.
    second1->setSelected(false);
    // The tick was cleared by hand to imitate what a touch does to the box before its handler
    // runs; the handler has to set it again.
    dialog->checkBoxEvent(second1);
    EXPECT_TRUE(second1->isSelected());
    ASSERT_TRUE(tapButton("BtnSure"));
    // Gives the dialog time to close before its state is read.
    step(0.3);
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"chip 2 1"}));
    EXPECT_FALSE(dialog->isSelectionShown());
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_IDLE);
    auto* settings = engine::UserDefault::getInstance();
    EXPECT_EQ(settings->getIntegerForKey("WeChatQELA_wFirstPao_DianPao", -1), 2);
    // -1 is the default passed in, so getting it back shows that nothing was stored under the
    // other play mode's key.
    EXPECT_EQ(settings->getIntegerForKey("WeChatQELA_wFirstPao_ZiMo", -1), -1);

    // A new table in the same play mode starts from the stored choice; the other mode from 1.
    for (int gameType : {0, 1}) {
        // The mode is set before the table opens and chip starts the choice, because it decides
        // which stored choice is read.
        session().gameType = gameType;
        openTable(0);
        chip(0);
        EXPECT_EQ(session().firstPao, gameType == 0 ? 2 : 1) << gameType;
        // The dialog is fetched again because the earlier pointer was taken before openTable was
        // called.
        auto* second2 = engine::ui::Helper::seekByName(GameTypeSelectLayer::GetInstance(), "CkbSecond2");
        ASSERT_NE(second2, nullptr);
        // The second row's box can be found in both modes but is shown only in mode 0.
        EXPECT_EQ(second2->isVisible(), gameType == 0);
    }
}

}  // namespace
}  // namespace tabletest
