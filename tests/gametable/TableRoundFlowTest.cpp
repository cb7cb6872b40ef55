// The round flow of the table scene driven by the game server's messages and the player's
// touches: deal, draws and discards, the middle discard and the rivers, the wall counter.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/input/EventTouch.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "gametable/CardSprite.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/SparrowCardLayer.h"
#include "gametable/TimerBackLayer.h"
#include "net/protocol/messages/TableMessages.h"
#include "tests/gametable/TableFixture.h"

namespace tabletest {
namespace {

using Code = engine::EventTouch::EventCode;
// Thirteen tiles in ascending order, so it doubles as the expected value wherever a test reads
// back an already sorted hand.
const std::vector<uint8_t> kHand13 = tiles("01 02 03 04 05 06 07 08 09 11 12 13 21");

class TableRoundFlowTest : public TableTest {
protected:
    // The base fixture has to be set up before a table can be opened on it. Every test here
    // therefore starts from a waiting table with no round running.
    void SetUp() override {
        TableTest::SetUp();
        openWaitingTable();
    }
};

TEST_F(TableRoundFlowTest, EnteringSendsTableReadyThenReady) {
    // Opened again to see the first requests.
    openTable(0);
    // The comparison is on the whole list, so an extra request, a missing one or a swapped order
    // fails the test.
    freeScene();
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"enter", "ready"}));
}

TEST_F(TableRoundFlowTest, DealerGetsFourteenSortedWithTheWildTileFirstAndDrawnApart) {
    // Dealt out of order on purpose. With 0x35 as the wild tile the hand must come back as 35
    // first and the other thirteen ascending, although 0x35 is the highest value in it.
    std::vector<uint8_t> hand = tiles("21 05 35 01 09 13 12 11 02 03 04 06 07 08");
    startRound(hand, 0, 0x35);
    EXPECT_EQ(localHand(), tiles("35 01 02 03 04 05 06 07 08 09 11 12 13 21"));
    const auto& cards = seat(1)->getHandCards();
    ASSERT_EQ(cards.size(), 14u);
    EXPECT_TRUE(seat(1)->getIsLastCardApart());
    // The gap between the first two tiles is the normal spacing; the gap before the fourteenth
    // tile must be wider than that.
    float step = cards[1]->getPositionX() - cards[0]->getPositionX();
    EXPECT_GT(cards[13]->getPositionX() - cards[12]->getPositionX(), step);
    EXPECT_TRUE(cards[0]->getIsMagic());
    for (int view : {0, 2, 3}) EXPECT_EQ(seat(view)->getHandCardCount(), 13) << view;
    // 136 tiles less 13 for each of four players and the dealer's extra one.
    EXPECT_EQ(center()->getCardLast(), 136 - 53);
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_DISCARD);
    EXPECT_TRUE(center()->getIsOutCard());
}

TEST_F(TableRoundFlowTest, NonDealerWaitsWithThirteenAndTheDealerHoldsFourteen) {
    startRound(kHand13, 1);
    EXPECT_EQ(seat(1)->getHandCardCount(), 13);
    // The local player, chair 0, sits at view 1, so chairs 1, 2 and 3 appear at views 2, 3 and 0.
    // Seats are looked up by view while messages carry chairs.
    EXPECT_EQ(cardLayer()->viewSeatOf(1), 2);
    EXPECT_EQ(seat(2)->getHandCardCount(), 14);
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_WAIT);
    EXPECT_FALSE(center()->getIsOutCard());
}

TEST_F(TableRoundFlowTest, MessagesArrivingDuringTheDealWaitForIt) {
    // The start record is built by hand here so that the test controls the clock: only 0.2 s pass
    // before the next messages arrive.
    CMD_S_GameStart record{};
    record.wBankerUser = 1;
    record.wCurrentUser = 1;
    for (size_t i = 0; i < kHand13.size(); ++i) record.cbCardData[i] = kHand13[i];
    center()->GameStartEvent(GameStartInfo::createWithNoAutoRelease(record));
    step(0.2);
    // Robots that think for no time play a whole turn round before the deal has been shown.
    outCard(1, 0x31);
    sendCard(2);
    outCard(2, 0x32);
    sendCard(3);
    outCard(3, 0x33);
    sendCard(0, 0x15);
    // The local draw of 0x15 has been delivered by now, yet the hand must still be empty, which
    // shows that messages are held back and not applied to an unfinished deal.
    EXPECT_EQ(seat(1)->getHandCardCount(), 0);
    step(3.0);
    // The dealer goes from 14 to 13 by discarding; the other two draw one and discard one. Each
    // discard is already in its river because a later draw followed it, the last one being the
    // local player's.
    for (int view : {2, 3, 0}) {
        EXPECT_EQ(seat(view)->getHandCardCount(), 13) << view;
        ASSERT_EQ(seat(view)->getOutCards().size(), 1u) << view;
    }
    EXPECT_EQ(seat(2)->getOutCards()[0]->getCardNumber(), 0x31);
    EXPECT_EQ(seat(0)->getOutCards()[0]->getCardNumber(), 0x33);
    EXPECT_EQ(localHand().size(), 14u);
    // The drawn 0x15 stays at the end although 0x21 in the hand is higher, so a draw is not sorted
    // in at once.
    EXPECT_EQ(localHand().back(), 0x15);
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_DISCARD);
}

TEST_F(TableRoundFlowTest, TapRaisesThenDiscardsAndTheDiscardShowsInTheMiddleUntilTheNextDraw) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21 31"), 0);
    HandCardSprite* tile = handTile(0x31);
    ASSERT_NE(tile, nullptr);
    float base = tile->getPositionY();
    ASSERT_TRUE(tapTile(0x31));
    EXPECT_TRUE(tile->getIsActive());
    EXPECT_FLOAT_EQ(tile->getPositionY(), base + HandCardSprite::kRaiseHeight);
    EXPECT_TRUE(takeRequests().empty());
    ASSERT_TRUE(tapTile(0x31));
    // The second tap sends the request and takes the tile out of the hand at once, before the
    // server has answered. The stage drops back to waiting at the same moment.
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"out 0x31"}));
    EXPECT_EQ(localHand(), kHand13);
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_WAIT);
    EXPECT_FALSE(center()->getIsOutCard());

    // The server's confirmation puts the tile in the middle, and the river stays empty until
    // someone draws.
    outCard(0, 0x31);
    ASSERT_NE(center()->getShownDiscard(), nullptr);
    EXPECT_EQ(center()->getShownDiscard()->getCardNumber(), 0x31);
    EXPECT_TRUE(seat(1)->getOutCards().empty());
    sendCard(1);
    EXPECT_EQ(center()->getShownDiscard(), nullptr);
    ASSERT_EQ(seat(1)->getOutCards().size(), 1u);
    EXPECT_EQ(seat(1)->getOutCards()[0]->getCardNumber(), 0x31);
    EXPECT_EQ(seat(2)->getHandCardCount(), 14);
    // The deal leaves 136 - 53 = 83 tiles and this single draw makes it 82.
    EXPECT_EQ(center()->getCardLast(), 136 - 53 - 1);
    EXPECT_EQ(center()->getTimerLayer()->getPointedChair(), 1);
}

TEST_F(TableRoundFlowTest, DiscardingOneOfTwoCopiesTakesTheOneNearestTheEnd) {
    startRound(tiles("01 01 03 04 05 06 07 08 09 11 12 13 21 31"), 0);
    // Once the tile has left the hand this pointer is only compared with the remaining ones, not
    // read through.
    HandCardSprite* last = handTile(0x01);
    ASSERT_TRUE(tapTile(0x01));
    ASSERT_TRUE(tapTile(0x01));
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"out 0x01"}));
    const auto& hand = seat(1)->getHandCards();
    EXPECT_EQ(std::count(hand.begin(), hand.end(), last), 0);
    EXPECT_EQ(hand[0]->getCardNumber(), 0x01);
}

TEST_F(TableRoundFlowTest, DragAboveTheLineDiscardsAndBelowItKeepsTheTileRaised) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21 31"), 0);
    HandCardSprite* tile = handTile(0x21);
    engine::Rect box = tile->getWorldBoundingBox();
    touch(static_cast<int>(Code::BEGAN), box.getMidX(), box.getMidY());
    // The tile follows the finger at a fixed vertical offset. A release at height 150 is still
    // below the discard line, while the release at 300 further down is above it.
    touch(static_cast<int>(Code::MOVED), box.getMidX(), 150);
    EXPECT_FLOAT_EQ(tile->getPositionY(), 150 + SparrowCardLayer::kDragOffsetY);
    touch(static_cast<int>(Code::ENDED), box.getMidX(), 150);
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_TRUE(tile->getIsActive());
    // The expected height is measured from the position stored when the drag began, so the tile
    // returns to its slot, raised, and does not stay where it was let go.
    EXPECT_FLOAT_EQ(tile->getPositionY(), tile->getDragOriginalPos().y + HandCardSprite::kRaiseHeight);

    tile = handTile(0x31);
    box = tile->getWorldBoundingBox();
    touch(static_cast<int>(Code::BEGAN), box.getMidX(), box.getMidY());
    touch(static_cast<int>(Code::MOVED), 600, 300);
    touch(static_cast<int>(Code::ENDED), 600, 300);
    EXPECT_EQ(takeRequests(), (std::vector<std::string>{"out 0x31"}));
}

TEST_F(TableRoundFlowTest, TouchesOutOfTurnOnlyRaiseAndLowerTiles) {
    startRound(kHand13, 1);
    HandCardSprite* tile = handTile(0x05);
    ASSERT_TRUE(tapTile(0x05));
    EXPECT_TRUE(tile->getIsActive());
    // On the player's own turn this second tap would discard; out of turn it lowers the tile and
    // sends nothing.
    ASSERT_TRUE(tapTile(0x05));
    EXPECT_FALSE(tile->getIsActive());
    EXPECT_TRUE(takeRequests().empty());
    EXPECT_EQ(localHand(), kHand13);
}

TEST_F(TableRoundFlowTest, ADiscardTheServerMadeForUsLeavesTheHand) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21 31"), 0);
    // No tap came before this, so the message itself has to remove the tile and end the turn.
    outCard(0, 0x31);
    EXPECT_EQ(localHand(), kHand13);
    EXPECT_EQ(cardLayer()->getGameStage(), STAGE_WAIT);
    EXPECT_FALSE(center()->getIsOutCard());
}

TEST_F(TableRoundFlowTest, WallCounterNeverGoesBelowZero) {
    startRound(kHand13, 1);
    // 100 draws are more than the 83 tiles left after the deal; plain subtraction would end at
    // -17.
    for (int i = 0; i < 100; ++i) sendCard(2);
    EXPECT_EQ(center()->getCardLast(), 0);
}

TEST_F(TableRoundFlowTest, DiscardsAndClaimsAreSpokenInTheSpeakersVoice) {
    startRound(kHand13, 1);
    // Drops the sounds recorded during the deal, so that exactly the four calls below are counted.
    audio().clearCalls();
    outCard(1, 0x15);  // chair 1 is female in the fixture
    outCard(2, 0x33);
    // Chair 3 claims the 0x33 that chair 2 discarded. The expected voice is the claimer's, not the
    // discarder's.
    operateResult(3, 2, 0x08, 0x33);
    listen(3);
    // Chairs 1 and 3 are female, chair 2 male in the fixture.
    const char* expected[] = {"s_woman_1/tiao_5", "s_man_1/xi", "s_woman_1/peng", "s_woman_1/ting"};
    auto effects = audio().callsNamed("playEffect");
    ASSERT_EQ(effects.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(effects[i].args[0].find(expected[i]), std::string::npos) << effects[i].args[0];
}

}  // namespace
}  // namespace tabletest
