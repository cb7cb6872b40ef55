// The replay player: playback one step a second (half at double speed), pause, steps back that
// leave the table exactly as it was at that step going forward, the end-of-replay scores, and
// records that hold what no round could.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/media/audio/NullAudioBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gametable/CardSprite.h"
#include "replay/RepGameEndLayer.h"
#include "replay/RepProcessCenter.h"
#include "replay/SparrowCardRepLayer.h"
#include "tests/replay/ReplayFixture.h"
#include "tests/support/LogCapture.h"

namespace replaytest {
namespace {

// Chair 0 is the default view chair, so it sits at the bottom wherever this list is used.
const std::vector<std::string> kFourPlayers = {"0:东家:5", "1:南家:-2", "2:西家:0", "3:北家:-3"};
// Chair 0 deals and kongs four 09 at once; pengs chair 1's 31, kongs chair 1's 15, adds its drawn
// 31 to the peng; chair 2 declares ting; chairs 2 and 3 both win on chair 1's 36.
const std::string kDeal =
    "A:0:9:9:9:9:31:31:15:15:15:37:1:2:3:22,A:1:11:12:13:14:16:17:18:19:21:23:25:27:29,"
    "A:2:1:2:3:4:5:6:7:8:35:35:36:22:23,A:3:11:11:12:12:13:13:14:14:36:35:26:27:28,M:0:0:0:0,P:0:1:2,P:1:0:1";
// Steps count from 0: 3 is "1:S:31", 6 is "0:O:37", 18 is "0:X:31" and 23 is the win. The closing
// F record carries the scores and is not a step, so there are 24 steps. Inserting a record shifts
// the numbers passed to playTo.
const std::string kSteps =
    "0:A:9,0:S:32,0:O:32,1:S:31,1:O:31,0:P:31,0:O:37,1:S:15,1:O:15,0:D:15,0:S:33,0:O:33,2:S:11,2:T,2:O:11,"
    "3:S:5,3:O:5,0:S:31,0:X:31,0:S:24,0:O:24,1:S:36,1:O:36,2:H:36:1:3,0:F:-3:-6:5:4";
// Chair sides with chair 0 viewing: 0 bottom (1), 1 left (2), 2 top (3), 3 right (0).
constexpr int kBottom = 1, kLeft = 2, kTop = 3, kRight = 0;

// Step numbers given to the helpers are places in the step text, and side numbers are places on
// the screen, not chairs.
class ReplayPlayerTest : public ReplayTest {
protected:
    // Plays until the step is the last one played (the first tick shows the start).
    void playTo(int stepIndex) {
        while (replay()->getCurStep() < stepIndex && !replay()->getRepEnded()) step(1.0);
        // Half a second is less than the one-second tick just crossed, so time passes without
        // another step. At double speed it would be a whole step, so this helper suits normal
        // speed.
        step(0.5);
    }
    // Finds the first meld of that tile, or null. The pointer leads into the side's own list, so
    // the tests look it up again after each move.
    const SparrowCardRepControl::Meld* meldOf(int sideNumber, uint8_t card) const {
        for (const auto& meld : side(sideNumber)->getMelds()) {
            if (meld.card == card) return &meld;
        }
        return nullptr;
    }
};

// Records the table once per tick going forward, then expects the same strings on the way back and
// on a second run forward. A step whose undoing leaves anything behind shows up as a differing
// string.
TEST_F(ReplayPlayerTest, SteppingBackFromTheEndPassesThroughTheSameTablesInReverse) {
    const std::string rounds[] = {replayAnswer(kFourPlayers, kDeal, kSteps), replayFile("concealed-kongs.json"),
                                  replayFile("added-kong.json")};
    for (const std::string& round : rounds) {
        ASSERT_TRUE(open(round));
        // Half a second puts the later samples midway between two ticks, so a small timing
        // difference cannot move a sample across a step.
        step(0.5);
        std::vector<std::string> forward{tableJson()};
        while (!replay()->getRepEnded()) {
            step(1.0);
            forward.push_back(tableJson());
        }
        // Guards against a round that ends early and leaves little to compare. kSteps gives 27
        // tables: before the start, the start, 24 steps and the end. The loop below then runs from
        // table 25 down to 0.
        ASSERT_GT(forward.size(), 20u);
        // The last table is the end: every press goes back one table, down to the one before the start.
        for (size_t back = forward.size() - 1; back-- > 0;) {
            ASSERT_TRUE(tap("pBtnBack"));
            step(0.5);
            ASSERT_EQ(tableJson(), forward[back]) << "back to table " << back << " of " << forward.size();
        }
        EXPECT_EQ(replay()->getCurStep(), RepProcessCenter::kNotStarted);
        EXPECT_FALSE(replay()->isPlaying());
        // And forward again from there the same way.
        ASSERT_TRUE(tap("pBtnPlay"));
        // Playing again starts from the beginning, so the same half second is needed to sample at
        // the same moments as the first run.
        step(0.5);
        for (size_t table = 1; table < forward.size(); ++table) {
            step(1.0);
            ASSERT_EQ(tableJson(), forward[table]) << "forward again, table " << table;
        }
    }
}

TEST_F(ReplayPlayerTest, TheFirstTickOnlyPointsTheClockAtTheBanker) {
    // Replacing the first character turns "0:A:9" into "1:A:9", which makes chair 1 the banker
    // although chair 0 holds fourteen tiles.
    ASSERT_TRUE(open(replayAnswer(kFourPlayers, kDeal, "1" + kSteps.substr(1))));
    EXPECT_EQ(replay()->getCurStep(), RepProcessCenter::kNotStarted);
    EXPECT_EQ(replay()->getTurnChair(), -1);
    EXPECT_FALSE(tap("pBtnPlay"));  // playing: only the pause button shows
    ASSERT_TRUE(tap("pBtnBack"));   // nothing to go back to yet
    EXPECT_EQ(replay()->getCurStep(), RepProcessCenter::kNotStarted);
    EXPECT_TRUE(replay()->isPlaying());

    // The first tick falls at one second, and the extra 0.05 carries the clock safely past it
    // without nearing the second.
    step(1.05);
    EXPECT_EQ(replay()->getCurStep(), RepProcessCenter::kStartShown);
    EXPECT_EQ(replay()->getTurnChair(), 1);  // the step text's first character names the banker
    EXPECT_EQ(side(kBottom)->handCardValues().size(), 14u);
    step(1.0);
    EXPECT_EQ(replay()->getCurStep(), 0);
    // Back after the start: to the beginning, the clock stopped, paused.
    ASSERT_TRUE(tap("pBtnBack"));
    // The first press went from step 0 to the shown start, and this one goes from there to before
    // the start.
    ASSERT_TRUE(tap("pBtnBack"));
    EXPECT_EQ(replay()->getCurStep(), RepProcessCenter::kNotStarted);
    EXPECT_EQ(replay()->getTurnChair(), -1);
    EXPECT_FALSE(replay()->isPlaying());
    EXPECT_TRUE(tap("pBtnPlay"));
}

TEST_F(ReplayPlayerTest, StepsBackPutDrawnTilesDiscardsAndMarksWhereTheyWere) {
    ASSERT_TRUE(open(replayAnswer(kFourPlayers, kDeal, kSteps)));
    // "1:S:31" follows chair 0's discard of 32: back over it, the 32 is shown enlarged again.
    playTo(3);
    // A discard stays enlarged until the next step and only then lies in the river, so after chair
    // 1's draw the 32 has moved there.
    EXPECT_EQ(side(kBottom)->riverValues(), std::vector<uint8_t>{0x32});
    EXPECT_EQ(replay()->getCurrentDiscard(), nullptr);
    ASSERT_TRUE(tap("pBtnBack"));
    step(0.5);
    EXPECT_TRUE(side(kBottom)->riverValues().empty());
    ASSERT_NE(replay()->getCurrentDiscard(), nullptr);
    EXPECT_EQ(replay()->getCurrentDiscard()->getCardNumber(), 0x32);
    EXPECT_EQ(replay()->getCurrentDiscardOwner(), 0);
    // Chair 1's draw is taken back but chair 0's draw of 32 still counts: 53 dealt tiles, one
    // drawn and 82 left make 136.
    EXPECT_EQ(replay()->getCardLast(), 82);

    // "1:O:31" was the tile just drawn: back over it, it lies apart again at the drawn place.
    ASSERT_TRUE(tap("pBtnPlay"));
    playTo(4);
    EXPECT_FALSE(side(kLeft)->getIsLastCardApart());
    ASSERT_TRUE(tap("pBtnBack"));
    EXPECT_TRUE(side(kLeft)->getIsLastCardApart());
    EXPECT_EQ(side(kLeft)->handCardValues().back(), 0x31);

    // The peng's middle tile points at chair 1; "0:O:37" after it goes back into the sorted hand.
    ASSERT_TRUE(tap("pBtnPlay"));
    playTo(6);
    const SparrowCardRepControl::Meld* peng = meldOf(kBottom, 0x31);
    ASSERT_NE(peng, nullptr);
    // The provider is kept as a side number, so chair 1 reads as kLeft, which is 2. places[2] is
    // the middle tile, and places[0] is the top one, empty until the peng grows into a kong.
    EXPECT_EQ(peng->places[2]->getproviderPos(), kLeft);
    EXPECT_EQ(peng->places[0], nullptr);
    ASSERT_TRUE(tap("pBtnBack"));
    // The 37 came from the deal and not from a draw, so undoing its discard must sort it in and
    // leave no tile apart.
    EXPECT_FALSE(side(kBottom)->getIsLastCardApart());
    std::vector<uint8_t> hand = side(kBottom)->handCardValues();
    EXPECT_TRUE(std::is_sorted(hand.begin(), hand.end()));
    EXPECT_NE(std::find(hand.begin(), hand.end(), 0x37), hand.end());

    // The added kong: the new top tile points at the own side, the middle one no longer points.
    ASSERT_TRUE(tap("pBtnPlay"));
    playTo(18);
    // Looked up afresh, because playing and stepping back may have rebuilt the melds since the
    // last lookup.
    peng = meldOf(kBottom, 0x31);
    ASSERT_NE(peng, nullptr);
    ASSERT_NE(peng->places[0], nullptr);
    EXPECT_EQ(peng->places[0]->getproviderPos(), kBottom);
    EXPECT_EQ(peng->places[2]->getproviderPos(), -1);
    EXPECT_EQ(side(kBottom)->getWeaveCount(), 3);  // 09 concealed, 31, 15
    ASSERT_TRUE(tap("pBtnBack"));
    peng = meldOf(kBottom, 0x31);
    EXPECT_EQ(peng->places[0], nullptr);
    EXPECT_EQ(peng->places[2]->getproviderPos(), kLeft);
}

// The same winning step is shown differently by the number of winners: "2:H:36:1:3" names provider
// 1 and second winner 3, while "1:H:37:0" has one winner and a provider.
TEST_F(ReplayPlayerTest, TwoWinnersOnOneDiscardShowHuTwiceAndNoDianpao) {
    ASSERT_TRUE(open(replayAnswer(kFourPlayers, kDeal, kSteps)));
    playTo(23);
    EXPECT_EQ(played(kTop), (std::vector<std::string>{"ting", "hu"}));
    EXPECT_EQ(played(kRight), std::vector<std::string>{"hu"});
    EXPECT_TRUE(played(kLeft).empty());
    // Both winners get the one discarded tile at the end of their hands, and the enlarged discard
    // is gone.
    EXPECT_EQ(side(kTop)->handCardValues().back(), 0x36);
    EXPECT_EQ(side(kRight)->handCardValues().back(), 0x36);
    EXPECT_EQ(replay()->getCurrentDiscard(), nullptr);

    // Opening again replaces the scene, so the lists read below belong to this second replay. Its
    // steps are the discard, 0, and the win, 1.
    ASSERT_TRUE(open(replayAnswer(kFourPlayers, kDeal, "0:O:37,1:H:37:0,0:F:-1:1:0:0")));
    playTo(1);
    EXPECT_EQ(played(kLeft), std::vector<std::string>{"hu"});
    EXPECT_EQ(played(kBottom), std::vector<std::string>{"dianpao"});
}

TEST_F(ReplayPlayerTest, TheEndShowsTheScoresAndTheFirstStepBackTakesTheLastDiscardOutOfTheRiver) {
    ASSERT_TRUE(open(replayAnswer(kFourPlayers, kDeal, "0:O:37,0:F:-3:10:-4:-3")));
    // Three ticks pass in 3.05 seconds: the start, the discard of 37 and the end.
    step(3.05);
    ASSERT_TRUE(replay()->getRepEnded());
    auto* scores = replay()->getChildByName(RepGameEndLayer::kName);
    ASSERT_NE(scores, nullptr);
    EXPECT_EQ(scores->getChildrenCount(), 4u);
    EXPECT_EQ(side(kBottom)->riverValues(), std::vector<uint8_t>{0x37});
    EXPECT_EQ(replay()->getCurrentDiscard(), nullptr);
    EXPECT_TRUE(replay()->getChildByName("repEndBanner")->isVisible());
    EXPECT_FALSE(replay()->isPlaying());

    ASSERT_TRUE(tap("pBtnBack"));
    // One press undoes the whole end: scores and banner go, and the 37 leaves the river to be
    // shown enlarged again at step 0.
    EXPECT_EQ(replay()->getChildByName(RepGameEndLayer::kName), nullptr);
    EXPECT_FALSE(replay()->getChildByName("repEndBanner")->isVisible());
    EXPECT_TRUE(side(kBottom)->riverValues().empty());
    ASSERT_NE(replay()->getCurrentDiscard(), nullptr);
    EXPECT_EQ(replay()->getCurStep(), 0);
    ASSERT_TRUE(tap("pBtnBack"));
    EXPECT_EQ(replay()->getCurrentDiscard(), nullptr);
    EXPECT_EQ(replay()->getCurStep(), RepProcessCenter::kStartShown);
    EXPECT_EQ(side(kBottom)->handCardValues().size(), 14u);
}

TEST_F(ReplayPlayerTest, TheEndScoresLeaveTheBackAndForwardButtonsInSight) {
    // The bottom player gets the widest number, -1234, because that panel is the one near the
    // control bar.
    ASSERT_TRUE(open(replayAnswer(kFourPlayers, kDeal, "0:O:37,0:F:-1234:10:-4:1228")));
    while (!replay()->getRepEnded()) step(1.0);
    engine::Node* scores = replay()->getChildByName(RepGameEndLayer::kName);
    ASSERT_NE(scores, nullptr);
    // The 0 in the name is not the side number, which for the bottom is 1.
    engine::Node* bottom = scores->getChildByName("repScore0");
    ASSERT_NE(bottom, nullptr);
    const engine::Rect panel = bottom->getWorldBoundingBox();
    for (const char* button : {"pBtnBack", "pBtnForward"}) {
        engine::Node* node = replay()->findDescendantByName(button);
        ASSERT_NE(node, nullptr) << button;
        EXPECT_FALSE(panel.intersectsRect(node->getWorldBoundingBox())) << button << " is under the bottom score";
    }
    // Four digits and the sign are scaled into the panel instead of running over its edges.
    engine::Node* digits = bottom->getChildByName("repScoreDigits");
    ASSERT_NE(digits, nullptr);
    const engine::Rect drawn = digits->getWorldBoundingBox();
    EXPECT_GE(drawn.getMinX(), panel.getMinX());
    EXPECT_LE(drawn.getMaxX(), panel.getMaxX());
}

TEST_F(ReplayPlayerTest, DoubleSpeedTakesHalfTheTime) {
    // Opens the replay afresh and counts time in slices of 0.05. The limit of 1000 seconds ends
    // the loop if the replay does not finish.
    auto secondsToTheEnd = [this](bool fast) {
        EXPECT_TRUE(open(replayFile("added-kong.json")));
        if (fast) {
            EXPECT_TRUE(tap("pBtnForward"));
            EXPECT_TRUE(tap("pBtnForward"));  // a second press keeps the half second
        }
        double seconds = 0;
        while (!replay()->getRepEnded() && seconds < 1000) {
            step(0.05);
            seconds += 0.05;
        }
        return seconds;
    };
    const double normal = secondsToTheEnd(false);
    const double fast = secondsToTheEnd(true);
    EXPECT_GT(normal, 100);
    // Each count is rounded up to a slice of 0.05, so the two can differ from an exact half by a
    // little. 0.1 leaves room for two slices.
    EXPECT_NEAR(fast, normal / 2, 0.1);
    EXPECT_TRUE(replay()->getChildByName(RepGameEndLayer::kName) != nullptr);
}

TEST_F(ReplayPlayerTest, PauseAndPlayReturnToOneStepASecond) {
    ASSERT_TRUE(open(replayAnswer(kFourPlayers, kDeal, kSteps)));
    ASSERT_TRUE(tap("pBtnForward"));
    // At double speed the ticks fall at 0.5 and 1.0 seconds: the first shows the start, the second
    // plays step 0.
    step(1.05);
    EXPECT_EQ(replay()->getCurStep(), 0);
    ASSERT_TRUE(tap("pBtnPause"));
    step(3.0);
    EXPECT_EQ(replay()->getCurStep(), 0);
    // Pausing keeps the speed mark. Pressing play is what clears it.
    EXPECT_TRUE(replay()->getSpeedUp());
    ASSERT_TRUE(tap("pBtnPlay"));
    EXPECT_FALSE(replay()->getSpeedUp());
    // 0.6 seconds would be enough for a step at double speed, so an unchanged step shows that
    // normal speed is back. The next 0.5 brings the total to 1.1 and crosses one tick.
    step(0.6);
    EXPECT_EQ(replay()->getCurStep(), 0);
    step(0.5);
    EXPECT_EQ(replay()->getCurStep(), 1);
}

TEST_F(ReplayPlayerTest, ThreePlayersLeaveTheTopEmptyAndThreeScorePanels) {
    // The deal and the scores still carry an entry for chair 3, as a four-handed text would. With
    // three users, neither its tiles nor its score of 9 may appear.
    ASSERT_TRUE(open(replayAnswer({"0:东家", "1:南家", "2:西家"},
                                  "A:0:1:2:3:4:5:6:7:8:9:11:12:13:14:15,A:1:21:22:23:24:25:26:27:28:29:31:32:33:34,"
                                  "A:2:1:2:3:4:5:6:7:8:9:11:12:13:14,A:3:21:22:23",
                                  "0:O:15,1:S:35,1:O:35,2:S:36,2:O:36,0:F:1:2:-3:9")));
    EXPECT_TRUE(side(kTop)->handCardValues().empty());
    EXPECT_EQ(side(kRight)->handCardValues().size(), 13u);  // chair 2: (2 - 0 + 1) mod 3
    while (!replay()->getRepEnded()) step(1.0);
    EXPECT_EQ(replay()->getChildByName(RepGameEndLayer::kName)->getChildrenCount(), 3u);
}

TEST_F(ReplayPlayerTest, AReplayWithoutStepsShowsTheScoresAtTheSecondTick) {
    // The capture has to exist before open, since the prompt is logged while the replay is being
    // opened.
    testsupport::LogCapture log;
    ASSERT_TRUE(open(replayAnswer(kFourPlayers, kDeal, "")));
    EXPECT_TRUE(log.contains("prompt: 回放数据格式错误"));
    // An empty text still has its start tick, so the end comes with the second tick and not at
    // once.
    step(1.05);
    EXPECT_FALSE(replay()->getRepEnded());
    step(1.0);
    EXPECT_TRUE(replay()->getRepEnded());
    ASSERT_NE(replay()->getChildByName(RepGameEndLayer::kName), nullptr);
}

TEST_F(ReplayPlayerTest, RecordsNoRoundCouldHoldShowWhatTheyCanAndNeverCrash) {
    struct Case {
        const char* what;
        std::string deal;
        std::string steps;
    };
    // The parser drops chairs beyond 3, such as the 7 in "7:O:37", but lets chair 3 through. With
    // three users below, "3:S:9" therefore reaches the player for a chair where nobody sits.
    const Case cases[] = {
        {"unknown step kinds", kDeal, "0:Q:11,0:O:37,1:Z,1:S:31,0:F:1:1:1:-3"},
        {"chairs out of range", kDeal, "7:O:37,3:S:9,9:H:9:9,3:O:9,0:P:9,5:T"},
        {"a truncated deal", "A:0:1:2,A:1,A:2:1:2:3:4:5:6:7:8:9:11:12:13:14:15:16:17:18,M:1", "0:O:1,1:S:5,1:O:5"},
        {"steps without tiles", kDeal, "0:O,1:S,0:P,0:X,0:A,0:D,1:H,1:H:11,0:F"},
        {"tiles nobody holds", kDeal, "0:O:27,1:P:27,1:X:5,2:A:33,3:D:11,0:S:0,0:O:0,3:H:36:2:7:3"},
        {"a deal without hands", "M:1:1:17:FF", "0:S:11,0:O:11"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(open(replayAnswer({"0:甲", "1:乙", "2:丙"}, c.deal, c.steps))) << c.what;
        ASSERT_TRUE(tap("pBtnForward"));
        // The longest list here has eight records before its F, so forty ticks are plenty. The
        // bound keeps a replay that cannot end from hanging the run.
        for (int tick = 0; tick < 40 && !replay()->getRepEnded(); ++tick) step(0.5);
        EXPECT_TRUE(replay()->getRepEnded()) << c.what;
        // No time passes between the presses, so each one must take effect at once. This walks
        // back over the same malformed steps, which have to be undone as harmlessly as they were
        // played.
        for (int press = 0; press < 40 && replay()->getCurStep() != RepProcessCenter::kNotStarted; ++press) {
            ASSERT_TRUE(tap("pBtnBack")) << c.what;
        }
        EXPECT_EQ(replay()->getCurStep(), RepProcessCenter::kNotStarted) << c.what;
    }
}

TEST_F(ReplayPlayerTest, CloseGoesBackToTheScreenBelow) {
    engine::Scene* below = engine::Scene::create();
    below->setName("HistoryScene");
    engine::Director::getInstance()->runWithScene(below);
    engine::Director::getInstance()->stepFrames(1);
    // Pushed and not run in place, so that the scene below survives and closing has somewhere to
    // return to.
    ASSERT_TRUE(open(replayAnswer(kFourPlayers, kDeal, kSteps), true));
    ASSERT_TRUE(tap("pBtnClose"));
    engine::Director::getInstance()->stepFrames(2);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "HistoryScene");
    // The singleton must go with its scene, or later code would reach a replay that is no longer
    // shown.
    EXPECT_EQ(RepProcessCenter::GetInstance(), nullptr);
}

}  // namespace
}  // namespace replaytest
