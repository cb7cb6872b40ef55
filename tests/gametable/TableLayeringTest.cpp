// What lies over what on the table: the results and the dismiss vote over every table control, and
// the controls and notices that share the screen clear of what a player must read or touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/GlobalUserData.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gametable/GameDismissLayer.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/UserFaceInfo.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "rules/TileCodes.h"
#include "tests/gametable/TableFixture.h"
#include "voice/TableVoice.h"
#include "voice/YunVa_ControlLayer.h"

namespace tabletest {
namespace {

// All four claims at once bring up the fullest row of offer buttons, the hardest case for
// overlaps.
constexpr uint16_t kEveryOffer = rules::ACT_PENG | rules::ACT_GANG | rules::ACT_LISTEN | rules::ACT_CHI_HU;

// Starts each test from a waiting table with chair 0 local, and offers lookups by node name, world
// boxes and drawing order.
class TableLayeringTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        // Must precede openWaitingTable, since the session is to be changed before the scene is
        // built.
        session().gameType = 1;
        openWaitingTable();
        step(0.5);
    }
    void TearDown() override {
        // The factories are static and would outlast this test, so they are cleared even for tests
        // that never set them.
        NetworkProcessCenter::setRoundResultFactory(nullptr);
        NetworkProcessCenter::setMatchResultFactory(nullptr);
        TableTest::TearDown();
    }
    engine::Node* node(const std::string& name) const {
        return engine::Director::getInstance()->getRunningScene()->findDescendantByName(name);
    }
    // A missing node is reported as a failure but does not stop the test; the empty box avoids a
    // null dereference in the caller.
    engine::Rect box(const std::string& name) const {
        engine::Node* found = node(name);
        EXPECT_NE(found, nullptr) << name;
        return found ? found->getWorldBoundingBox() : engine::Rect();
    }
    // The chairs 0 and 2 report one address, so the table warns about it.
    void shareAnAddress() {
        // openTable gives each seat a different address, so one is copied over the other before
        // the check is run.
        center()->getUserFace(2)->GetUserData()->dwClientIP = center()->getUserFace(0)->GetUserData()->dwClientIP;
        center()->showPlayerIpConflictTips();
    }
    void showVoiceControl() {
        // The z-order comes from the constant in TableVoice, so the drawing-order test covers that
        // value and not a number of its own.
        center()->addChild(YunVa_ControlLayer::CreateInstace(), TableVoice::kControlZOrder, YunVa_ControlLayer::kName);
    }
    // The table's direct children by the place in which they are drawn.
    std::map<engine::Node*, int> drawingPlaces() const {
        std::map<engine::Node*, int> places;
        int next = 0;
        // The visit runs from back to front, so a higher place means drawn later and on top.
        // Deeper nodes are visited too but take no number: child A, a node inside A, then child B
        // gives A 0 and B 1. Hidden children are absent from the map.
        center()->forEachVisibleInDrawingOrder([&](engine::Node& drawn) {
            if (drawn.getParent() == center()) places.emplace(&drawn, next++);
        });
        return places;
    }
};

// Fills the table with the address warning, voice control, chat panel and offer buttons, then
// opens the three overlays in turn and compares each one's place with those of the table's other
// visible children.
TEST_F(TableLayeringTest, ResultsAndTheDismissVoteAreDrawnOverEveryTableControl) {
    // Plain nodes are enough here, because the test looks at where the table puts the result and
    // not at its content.
    NetworkProcessCenter::setRoundResultFactory([](const GameEndInfo&) { return engine::Node::create(); });
    NetworkProcessCenter::setMatchResultFactory([] { return engine::Node::create(); });
    shareAnAddress();
    showVoiceControl();
    ASSERT_TRUE(tapButton("quyuButton"));  // the chat panel, made on first use
    step(0.5);
    // Chair 1 is banker, so the local hand has 13 tiles and the discard that follows comes from
    // another seat.
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    outCard(1, 0x21);
    operateNotify(kEveryOffer, 0x21);
    step(0.5);

    struct Overlay {
        const char* name;
        std::function<void()> open;
    };
    const Overlay overlays[] = {
        {GameDismissLayer::kName,
         [this] {
             TAVU_CMD_S_DISMSSINFO record{};
             record.cbDismissing = 1;
             record.dwLeftSeconds = 30;
             // The ids match those that openTable gave to the four seats.
             for (int chair = 0; chair < 4; ++chair) record.dwUserID[chair] = 1000 + static_cast<uint32_t>(chair);
             center()->WeChatOnUserReqDismiss(TAVU_GameDissmissInfo::createWithNoAutoRelease(record));
         }},
        {NetworkProcessCenter::kRoundResultName,
         [this] {
             gameEnd(drawnEnd());
             // The round result does not appear at once with the end message, so the clock runs on
             // before the node is looked up.
             step(2.1);
         }},
        {NetworkProcessCenter::kMatchResultName, [this] { center()->showGameAllEndLayer(); }},
    };
    std::vector<std::string> overlayNames;
    for (const Overlay& overlay : overlays) overlayNames.emplace_back(overlay.name);
    for (const Overlay& overlay : overlays) {
        SCOPED_TRACE(overlay.name);
        overlay.open();
        step(0.1);
        engine::Node* shown = center()->getChildByName(overlay.name);
        ASSERT_NE(shown, nullptr);
        const std::map<engine::Node*, int> places = drawingPlaces();
        // Stops here if the overlay is hidden, since places.at(shown) below would throw for a node
        // that is not in the map.
        ASSERT_EQ(places.count(shown), 1u);
        for (const auto& [child, place] : places) {
            const bool anotherOverlay =
                std::find(overlayNames.begin(), overlayNames.end(), child->getName()) != overlayNames.end();
            // Overlays opened earlier stay on the table, and their order among themselves is not
            // tested.
            if (child == shown || anotherOverlay) continue;
            EXPECT_LT(place, places.at(shown)) << "\"" << child->getName() << "\" (z-order " << child->getLocalZOrder()
                                               << ") is drawn over it";
        }
    }
}

// Compares world boxes while all offers are up, the moment when the buttons take the most room.
TEST_F(TableLayeringTest, TheVoiceButtonStaysClearOfTheOtherButtonsAndTheRightSeat) {
    showVoiceControl();
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    outCard(1, 0x21);
    operateNotify(kEveryOffer, 0x21);
    step(1.0);
    const engine::Rect microphone = box("MicrophoneButton");
    for (const char* button :
         {"pengMenuItem", "gangMenuItem", "listenMenuItem", "huMenuItem", "cancelMenuItem", "quyuButton", "menuButton"}) {
        // Visibility is checked first, since a hidden button could pass the overlap check without
        // proving anything.
        ASSERT_TRUE(node(button)->isVisibleInTree()) << button;
        EXPECT_FALSE(microphone.intersectsRect(box(button))) << button;
    }
    UserFaceInfo* right = center()->getUserFace(3);  // the local player sits on chair 0
    ASSERT_NE(right, nullptr);
    // The frame and the label are checked separately, so a failure names the part that is covered.
    for (const char* part : {"userFrame", "paoLabel"}) {
        EXPECT_FALSE(microphone.intersectsRect(right->getChildByName(part)->getWorldBoundingBox())) << part;
    }
}

// Claims a discard, sends a new offer while the effect is still running, then claims again to see
// that hiding it was not final.
TEST_F(TableLayeringTest, TheNextOfferButtonsCutAClaimEffectShort) {
    startRound(tiles("01 02 03 04 05 06 07 08 09 11 12 13 21"), 1);
    outCard(1, 0x21);
    operateNotify(rules::ACT_PENG, 0x21);
    ASSERT_TRUE(tapButton("pengMenuItem"));
    operateResult(0, 1, rules::ACT_PENG, 0x21);
    step(0.2);
    // This one pointer is used to the end of the test, so the effect node must be hidden and shown
    // again, not removed.
    engine::Node* effect = node("TypeName2Armature1");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->isVisibleInTree()) << "the peng shows over the local hand";
    // The offer comes just 0.2 s after the claim, when the line above has shown the effect to be
    // visible still.
    operateNotify(rules::ACT_LISTEN, 0);
    step(0.1);
    EXPECT_FALSE(effect->isVisibleInTree());
    // The next claim shows its effect again.
    operateResult(0, 0, rules::ACT_GANG, 0x01);
    step(0.1);
    EXPECT_TRUE(effect->isVisibleInTree());
}

TEST_F(TableLayeringTest, TheSameAddressWarningLeavesTheRuleLineAndTheSeatPanelsInSight) {
    // The warning frame has to be raised first; without it box() would report a failure.
    shareAnAddress();
    const engine::Rect warning = box("ipTipsFrame");
    EXPECT_FALSE(warning.intersectsRect(box("wanfaLabel")));
    // All four panels are checked, not just the two whose addresses match.
    for (uint16_t chair = 0; chair < 4; ++chair) {
        UserFaceInfo* panel = center()->getUserFace(chair);
        ASSERT_NE(panel, nullptr) << chair;
        EXPECT_FALSE(warning.intersectsRect(panel->getChildByName("userFrame")->getWorldBoundingBox())) << chair;
    }
}

}  // namespace
}  // namespace tabletest
