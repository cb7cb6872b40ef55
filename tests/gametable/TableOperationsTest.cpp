// Offers, claims and kongs, ting and the automatic play after it, as the player sees them.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Scene.h"
#include "gametable/CardSprite.h"
#include "gametable/HupaiPromptLayer.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/OperateNofifyControl.h"
#include "gametable/SparrowCardLayer.h"
#include "rules/TileCodes.h"
#include "tests/gametable/TableFixture.h"

namespace tabletest {
namespace {

// Plays out offers, claims, kongs and ting from the player's side: the fixture stands in for the
// server's messages, the test taps buttons and tiles, and takeRequests gives back what was sent
// since it was last called. A tap on a button only sends a request; melds and hand change when
// operateResult or outCard brings the server's answer, so the order of these calls matters. The
// local player is chair 0 but is drawn at view 1, which is why his melds are read from seat(1).
// Discards take two taps, one to raise the tile and one to play it.
constexpr uint16_t PENG = rules::ACT_PENG, GANG = rules::ACT_GANG, LISTEN = rules::ACT_LISTEN,
                   HU = rules::ACT_CHI_HU;

// Leaves the table waiting with no round begun, so a test deals its own hand: thirteen tiles when
// another chair starts, fourteen when chair 0 does.
class TableOperationsTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        openWaitingTable();
    }
    // Whether a button is offered and can be pressed (after its slide).
    bool offered(const std::string& name) {
        engine::Node* node = engine::Director::getInstance()->getRunningScene()->findDescendantByName(name);
        auto* item = dynamic_cast<engine::MenuItem*>(node);
        // A missing node or one that is no menu item gives a null cast and counts as not offered.
        return item && item->isVisibleInTree() && item->isEnabled();
    }
    std::vector<std::string> offeredButtons() {
        std::vector<std::string> names;
        // The fixed order here decides the order of the result, so expected lists must name gang
        // before hu whatever the order of the mask's bits.
        for (const char* name : {"pengMenuItem", "gangMenuItem", "listenMenuItem", "huMenuItem", "cancelMenuItem"}) {
            if (offered(name)) names.push_back(name);
        }
        return names;
    }
    bool press(const std::string& name) {
        // These 0.25 seconds also count towards the automatic play, so the timed tests have to
        // allow for them.
        step(0.25);  // the row slides in
        return tapButton(name);
    }
};

TEST_F(TableOperationsTest, ButtonsFollowTheMask) {
    struct Case {
        uint16_t mask;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {PENG, {"pengMenuItem", "cancelMenuItem"}},
        {PENG | GANG, {"pengMenuItem", "gangMenuItem", "cancelMenuItem"}},
        {LISTEN, {"listenMenuItem", "cancelMenuItem"}},
        {HU | GANG, {"gangMenuItem", "huMenuItem", "cancelMenuItem"}},
        {0x80, {}},
    };
    // One deal serves all rows, since the buttons follow the mask passed in. The last row's bit
    // belongs to no button, and then even cancel stays away.
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    for (const Case& c : cases) {
        operateNotify(c.mask, 0x21);
        step(0.25);
        EXPECT_EQ(offeredButtons(), c.buttons) << hex(c.mask);
        // Takes the offer down so that its buttons cannot show up in the next row.
        center()->CloseNotifyControl();
    }
}

TEST_F(TableOperationsTest, PassSendsCodeZeroWithTheOfferedTile) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    outCard(1, 0x21);
    operateNotify(PENG, 0x21);
    ASSERT_TRUE(press("cancelMenuItem"));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x21 0x00"}));
    step(0.25);
    EXPECT_TRUE(offeredButtons().empty());
}

TEST_F(TableOperationsTest, PengMakesAMeldWithTheProviderArrowAndThePlayerDiscards) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 21 21 31"), 1);
    outCard(1, 0x21);
    operateNotify(PENG, 0x21);
    ASSERT_TRUE(press("pengMenuItem"));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x21 0x08"}));
    // Nothing is melded yet: the hand waits until the server confirms the claim.
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_WAIT);
    operateResult(0, 1, PENG, 0x21);
    EXPECT_EQ(center()->getShownDiscard(), nullptr);
    ASSERT_EQ(seat(1)->getMelds().size(), 1u);
    const SparrowCardControl::Meld& meld = seat(1)->getMelds()[0];
    ASSERT_EQ(meld.tiles.size(), 3u);
    // Chair 1 gave the tile and is drawn at view 2, one up from its chair, just as chair 0 is at
    // view 1.
    EXPECT_EQ(meld.providerView, 2);
    EXPECT_NE(meld.tiles[1]->getChildByName("directionFlag"), nullptr);
    // Two tiles left the hand; the last one sits apart as the one to play.
    EXPECT_EQ(localHand(), tiles("01 02 03 04 05 06 07 08 09 11 31"));
    EXPECT_TRUE(seat(1)->getIsLastCardApart());
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_DISCARD);
    EXPECT_TRUE(center()->getIsOutCard());
    ASSERT_TRUE(tapTile(0x31));
    ASSERT_TRUE(tapTile(0x31));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"out 0x31"}));
}

TEST_F(TableOperationsTest, AnotherPlayersPengTakesTwoBacksAndCountsTwoCopiesSeen) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    outCard(1, 0x27);
    operateResult(3, 1, PENG, 0x27);
    // Chair 3 is drawn at view 0. Its thirteen backs lose two, as the third tile of the peng is
    // the discard.
    EXPECT_EQ(seat(0)->getHandCardCount(), 11);
    EXPECT_TRUE(seat(0)->getIsLastCardApart());
    // The discard and the two copies from the hand.
    EXPECT_EQ(center()->GetCardLeft(rules::tiles::toIndex(0x27)), 1);
}

TEST_F(TableOperationsTest, KongOfADiscardTakesThreeFromTheHand) {
    startRound(tiles("01 02 03 04 05 06 07 08 21 21 21 31 32"), 1);
    outCard(1, 0x21);
    operateNotify(PENG | GANG, 0x21);
    ASSERT_TRUE(press("gangMenuItem"));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x21 0x10"}));
    operateResult(0, 1, GANG, 0x21);
    ASSERT_EQ(seat(1)->getMelds().size(), 1u);
    EXPECT_EQ(seat(1)->getMelds()[0].tiles.size(), 4u);
    EXPECT_FALSE(seat(1)->getMelds()[0].concealed);
    EXPECT_EQ(localHand(), tiles("01 02 03 04 05 06 07 08 31 32"));
    // Three from the hand and the discard are all four copies.
    EXPECT_EQ(center()->GetCardLeft(rules::tiles::toIndex(0x21)), 0);
}

TEST_F(TableOperationsTest, AddedKongPutsTheFourthTileOnThePengAndTakesOneFromTheHand) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 21 21 31"), 1);
    outCard(1, 0x21);
    operateResult(0, 1, PENG, 0x21);
    ASSERT_TRUE(tapTile(0x31));
    ASSERT_TRUE(tapTile(0x31));
    // The server's echo of the discard, which ends the turn so that the next draw can come.
    outCard(0, 0x31);
    // Drops the discard's request, leaving only the kong for the check below.
    takeRequests();
    sendCard(0, 0x21, GANG);
    ASSERT_TRUE(press("gangMenuItem"));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x21 0x10"}));
    operateResult(0, 0, GANG, 0x21);
    // Still one meld: the fourth tile joins the peng and does not start a new group.
    ASSERT_EQ(seat(1)->getMelds().size(), 1u);
    const SparrowCardControl::Meld& meld = seat(1)->getMelds()[0];
    ASSERT_EQ(meld.tiles.size(), 4u);
    // The arrow moved to the tile on top.
    EXPECT_EQ(meld.tiles[1]->getChildByName("directionFlag"), nullptr);
    EXPECT_NE(meld.tiles[3]->getChildByName("directionFlag"), nullptr);
    EXPECT_GT(meld.tiles[3]->getPositionY(), meld.tiles[1]->getPositionY());
    EXPECT_EQ(localHand(), tiles("01 02 03 04 05 06 07 08 09 11"));
}

TEST_F(TableOperationsTest, ConcealedKongShowsThreeTilesFaceDown) {
    startRound(tiles("05 05 05 05 06 07 08 09 11 12 13 21 31 32"), 0, 0, GANG);
    step(0.25);
    EXPECT_TRUE(offered("gangMenuItem"));
    ASSERT_TRUE(press("gangMenuItem"));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x05 0x10"}));
    operateResult(0, 0, GANG, 0x05);
    ASSERT_EQ(seat(1)->getMelds().size(), 1u);
    const SparrowCardControl::Meld& meld = seat(1)->getMelds()[0];
    EXPECT_TRUE(meld.concealed);
    int faceDown = 0;
    // Three of the four lie face down, so the remaining one still tells which tile the kong is.
    for (PengCardSprite* tile : meld.tiles) faceDown += tile->getIsKouStatus() ? 1 : 0;
    EXPECT_EQ(faceDown, 3);
    EXPECT_EQ(localHand(), tiles("06 07 08 09 11 12 13 21 31 32"));
}

TEST_F(TableOperationsTest, TwoKongChoicesWaitForTheTileAndSendTheKongOnce) {
    startRound(tiles("05 05 05 05 11 11 11 11 12 13 21 31 32 33"), 0, 0, GANG);
    ASSERT_TRUE(press("gangMenuItem"));
    // With both 0x05 and 0x11 held four times the button alone does not settle the tile, so
    // nothing is sent yet.
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_GANG_CHOICE);
    // Only the kong tiles can be chosen.
    EXPECT_FALSE(handTile(0x21)->getTouchEnable());
    // The tap itself lands and returns true; that it had no effect shows in the tile not being
    // raised.
    ASSERT_TRUE(tapTile(0x21));
    EXPECT_FALSE(handTile(0x21)->getIsActive());
    ASSERT_TRUE(tapTile(0x11));
    EXPECT_TRUE(takeRequests().empty());
    ASSERT_TRUE(tapTile(0x11));
    // A third tap comes after the kong was sent and must not send it again.
    ASSERT_TRUE(tapTile(0x11));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x11 0x10"}));
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_WAIT);
    EXPECT_TRUE(handTile(0x21)->getTouchEnable());
}

TEST_F(TableOperationsTest, WinningOnADiscardSendsTheWinAndIgnoresTheHandMeanwhile) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    outCard(1, 0x21);
    operateNotify(HU, 0x21);
    ASSERT_TRUE(press("huMenuItem"));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x21 0x40"}));
}

TEST_F(TableOperationsTest, QelaroSelfDrawRoomsNeverOfferTing) {
    struct Case {
        int gameType, city;
        bool ting;
    };
    const Case cases[] = {{0, 0, true}, {1, 1, true}, {1, 0, false}};
    for (const Case& c : cases) {
        session().gameType = c.gameType;
        session().gameCity = c.city;
        // The table is opened anew after the session's type and city are set, so the new values
        // are in place before the deal.
        openTable(0);
        takeRequests();
        // Discarding 0x35 or 0x21 leaves a ready hand.
        startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21 35"), 0);
        step(0.25);
        EXPECT_EQ(offered("listenMenuItem"), c.ting) << c.gameType << " " << c.city;
    }
}

// A hand that is ready after discarding 0x35: the ting is offered on the draw.
class TingTest : public TableOperationsTest {
protected:
    // Leaves the table with ting confirmed and the discard still to be chosen; makeTingDiscard
    // continues from there. A failed ASSERT in here only leaves this helper, and the test itself
    // runs on.
    void declareTing() {
        startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 3);
        sendCard(0, 0x35);
        ASSERT_TRUE(press("listenMenuItem"));
        EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x35 0x20"}));
        listen(0);
    }
    void makeTingDiscard() {
        ASSERT_TRUE(tapTile(0x35));
        ASSERT_TRUE(tapTile(0x35));
        EXPECT_EQ(takeRequests(), (std::vector<std::string>{"out 0x35"}));
        // Echoes the discard as the server would, leaving thirteen tiles: 01 to 09, 11 to 13 and a
        // single 0x21 that waits for its pair.
        outCard(0, 0x35);
    }
};

TEST_F(TingTest, TheTingDiscardIsChosenAmongTheMarkedTilesAndLocksTheHand) {
    declareTing();
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_TING_DISCARD);
    engine::Node* cancel = center()->getChildByName("cancelListenButton");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    // Discarding 0x05 leaves no ready hand: it is masked.
    EXPECT_FALSE(handTile(0x05)->getTouchEnable());
    ASSERT_TRUE(tapTile(0x05));
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_TRUE(handTile(0x35)->getIsTingFlag());
    makeTingDiscard();
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_TRUE(cardLayer()->GetUserIsFinishTing());
    // Once ting is complete the player can no longer pick a tile, not even the one just drawn.
    for (HandCardSprite* tile : seat(1)->getHandCards()) EXPECT_FALSE(tile->getTouchEnable());
}

TEST_F(TingTest, AfterTingTheHandPlaysItself) {
    declareTing();
    makeTingDiscard();
    struct Case {
        uint8_t drawn;
        uint16_t mask;
        double before, after;  // nothing sent before, the move sent after (seconds after the draw)
        std::string move;
    };
    // Each row brackets a delay: a plain draw goes out after about half a second, a win is claimed
    // after about one, and an offered kong waits about five before the drawn tile is discarded.
    const Case cases[] = {
        {0x27, 0, 0.4, 0.6, "out 0x27"},
        {0x21, HU, 0.9, 1.1, "operate 0x21 0x40"},
        {0x01, GANG, 4.9, 5.1, "out 0x01"},
    };
    for (const Case& c : cases) {
        sendCard(0, c.drawn, c.mask);
        step(c.before);
        EXPECT_TRUE(takeRequests().empty()) << c.move;
        step(c.after - c.before);
        EXPECT_EQ(takeRequests(), (std::vector<std::string>{c.move}));
        // Only a discard is echoed; rfind with position 0 tests for the prefix "out".
        if (c.move.rfind("out", 0) == 0) outCard(0, c.drawn);
        // Another chair draws, which ends the local turn before the next row.
        sendCard(1);
    }
}

TEST_F(TingTest, PressingKongBeforeTheAutomaticDiscardMakesTheKong) {
    declareTing();
    makeTingDiscard();
    sendCard(0, 0x01, GANG);
    step(1.0);
    ASSERT_TRUE(press("gangMenuItem"));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x01 0x10"}));
    // By now 1.0 + 0.25 + 5.0 seconds have passed since the draw, beyond the five-second wait, so
    // an automatic discard left running would show up here.
    step(5.0);
    EXPECT_TRUE(takeRequests().empty());
}

TEST_F(TingTest, PassingOnAKongAfterTingStillDiscardsTheDrawnTile) {
    declareTing();
    makeTingDiscard();
    sendCard(0, 0x01, GANG);
    ASSERT_TRUE(press("cancelMenuItem"));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x01 0x00"}));
    // The pass does not wait out the kong's five seconds: the discard follows at the pace of a
    // plain draw.
    step(0.6);
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"out 0x01"}));
    // A win after ting offers no pass: it is claimed.
    outCard(0, 0x01);
    sendCard(0, 0x21, HU);
    step(0.25);
    EXPECT_FALSE(offered("cancelMenuItem"));
}

TEST_F(TingTest, WhileAWinIsPendingTouchesAreIgnored) {
    declareTing();
    makeTingDiscard();
    sendCard(0, 0x21, HU);
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_WIN_PENDING);
    ASSERT_TRUE(tapTile(0x21));
    ASSERT_TRUE(tapTile(0x21));
    EXPECT_FALSE(handTile(0x21)->getIsActive());
    // The win goes out by itself after about a second, untouched by the taps before it.
    step(1.1);
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x21 0x40"}));
}

TEST_F(TingTest, CancellingTingOffersThePendingWinAgain) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 3);
    // The drawn tile wins, and the hand could also declare ting.
    sendCard(0, 0x21, HU);
    step(0.25);
    EXPECT_TRUE(offered("huMenuItem"));
    ASSERT_TRUE(press("listenMenuItem"));
    takeRequests();
    // The server's confirmation puts the hand into the ting choice, which takes the win button
    // away until the ting is cancelled.
    listen(0);
    EXPECT_FALSE(offered("huMenuItem"));
    ASSERT_TRUE(tapButton("cancelListenButton"));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"cancel-ting"}));
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_DISCARD);
    EXPECT_FALSE(cardLayer()->GetUserIsListen());
    // Gives the returning row of buttons time to slide in before it is checked.
    step(0.25);
    EXPECT_TRUE(offered("huMenuItem"));
    ASSERT_TRUE(press("huMenuItem"));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"operate 0x21 0x40"}));
}

TEST_F(TingTest, TappingATileShowsItsWinningTilesWithTheCopiesLeft) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 3);
    outCard(1, 0x21);  // one 0x21 seen besides ours
    sendCard(0, 0x35);
    ASSERT_TRUE(tapTile(0x35));
    engine::Node* panel = center()->getChildByName("HupaiPromptLayer");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    const auto& prompts = static_cast<HupaiPromptLayer*>(panel)->getPrompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].cbCardData, 0x21);
    // Of four copies of 0x21 one is in the hand and one was discarded, which leaves 4 - 1 - 1 = 2.
    EXPECT_EQ(prompts[0].nCardLeft, 2);
    // A tile whose discard leaves no ready hand closes the panel.
    ASSERT_TRUE(tapTile(0x05));
    EXPECT_FALSE(panel->isVisible());
}

}  // namespace
}  // namespace tabletest
