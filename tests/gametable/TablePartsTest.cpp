// The table's smaller parts: the waiting-tiles panel's geometry, the same-address warning, the
// head-picture cell, the turn indicator, the river drawing order and the tile pictures by style.
#include <gtest/gtest.h>

#include "app/GlobalUserData.h"
#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "gametable/CardArt.h"
#include "gametable/CardSprite.h"
#include "gametable/HupaiPromptLayer.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/PlayerIPTipsLayer.h"
#include "gametable/RoomDecorations.h"
#include "gametable/TilePositions.h"
#include "gametable/TimerBackLayer.h"
#include "gametable/UserFaceInfo.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "tests/gametable/TableFixture.h"

namespace tabletest {
namespace {

// Checks small display pieces against fixed expected numbers, names and texts. The plain TEST
// cases call functions that need no table; the TEST_F cases run in this fixture, and those that
// depend on a live table or its loaded sheets open one first. Panels, labels and arrows are found
// by node name, so a renamed node makes a lookup here return null. Sizes and positions are written
// out as literals, so a deliberate change of layout has to be repeated in these tables.
class TablePartsTest : public TableTest {};

TEST(HupaiPromptGeometry, PanelSizeAndTilePlacesByCount) {
    const float H = 100;
    struct Case {
        int n;
        float width, height;
    };
    // Width is 75 plus 70 for each tile of the widest row, with at most ten to a row, and height
    // is 10 plus one tile height for each row: 33 tiles take four rows, so 775 by 4 * 100 + 10 =
    // 410. With all 34 kinds the panel shrinks to the size for one tile.
    const Case sizes[] = {{1, 145, 110}, {9, 705, 110}, {10, 775, 110}, {11, 775, 210}, {33, 775, 410}, {34, 145, 110}};
    for (const Case& c : sizes) {
        engine::Size size = HupaiPromptLayer::panelSize(c.n, H);
        EXPECT_FLOAT_EQ(size.width, c.width) << c.n;
        EXPECT_FLOAT_EQ(size.height, c.height) << c.n;
    }
    // Ten tiles make one full row; eleven make two, the eleventh alone on the lower one.
    EXPECT_FLOAT_EQ(HupaiPromptLayer::tilePosition(0, 10, H).y, 60);
    EXPECT_FLOAT_EQ(HupaiPromptLayer::tilePosition(9, 10, H).y, 60);
    // Rows fill from the top down while y grows upwards: the lowest row stays at 60 and the one
    // above it is 90 higher, less than the 100 the panel gains per row.
    EXPECT_FLOAT_EQ(HupaiPromptLayer::tilePosition(0, 11, H).y, 150);
    EXPECT_FLOAT_EQ(HupaiPromptLayer::tilePosition(10, 11, H).y, 60);
    EXPECT_FLOAT_EQ(HupaiPromptLayer::tilePosition(10, 11, H).x, 75);
    EXPECT_FLOAT_EQ(HupaiPromptLayer::tilePosition(3, 5, H).x, 75 + 3 * 70);
}

TEST_F(TablePartsTest, AHandWinningOnAnyTileShowsTheAnyTilePicture) {
    openTable(0);
    rules::tagTingCardResult result;
    // With all 34 flags set the panel still keeps 34 prompts in its list, but draws a single
    // picture instead of one tile for each.
    for (int i = 0; i < 34; ++i) result.bCardFlag[i] = true;
    center()->ShowHuCardPrompt(result);
    auto* panel = dynamic_cast<HupaiPromptLayer*>(center()->getChildByName("HupaiPromptLayer"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPrompts().size(), 34u);
    EXPECT_NE(panel->findDescendantByName("anyTile"), nullptr);
    EXPECT_EQ(panel->findDescendantByName("hupaiTile"), nullptr);
}

GlobalUserData* seated(const std::string& name, uint32_t address) {
    // The new object's reference is handed to the pool by autorelease below, so callers use the
    // pointer within the test and must not release it.
    GlobalUserData* user = GlobalUserData::createWithNoAutoRelease();
    std::snprintf(user->szNickName, sizeof user->szNickName, "%s", name.c_str());
    user->dwClientIP = address;
    user->autorelease();
    return user;
}

TEST_F(TablePartsTest, SameAddressWarningListsEveryoneAndColoursTheSharersRed) {
    // Two players with address 0 do not count as sharing, and a lone player has nobody to share
    // with.
    EXPECT_FALSE(PlayerIPTipsLayer::hasSharedAddress({seated("a", 0), seated("b", 0)}));
    EXPECT_FALSE(PlayerIPTipsLayer::hasSharedAddress({seated("a", 5)}));
    // The address is written out from its lowest byte up: 0x0100007F gives 7F, 00, 00, 01, which
    // is 127.0.0.1. Users 0 and 2 share it.
    std::vector<GlobalUserData*> users = {seated("a", 0x0100007F), seated("b", 0x0200007F), seated("c", 0x0100007F)};
    ASSERT_TRUE(PlayerIPTipsLayer::hasSharedAddress(users));
    PlayerIPTipsLayer* tips = PlayerIPTipsLayer::create(users);
    // Packs red and green into one decimal number: 255241 is red 255 with green 241. Blue is left
    // out, and -1 means there is no such label.
    auto colour = [tips](int k) {
        auto* label = dynamic_cast<engine::Label*>(tips->findDescendantByName("ipTipsAddress" + std::to_string(k)));
        return label ? label->getTextColor().r * 1000 + label->getTextColor().g : -1;
    };
    EXPECT_EQ(colour(0), 255000);
    EXPECT_EQ(colour(1), 255241);
    EXPECT_EQ(colour(2), 255000);
    auto* address = dynamic_cast<engine::Label*>(tips->findDescendantByName("ipTipsAddress0"));
    EXPECT_EQ(address->getString(), "127.0.0.1");
}

TEST(RoomDecorations, TheRuleLineNamesTheVariantTheWinKindAndEachRuleOnInItsOrder) {
    struct Case {
        roomdecor::RuleFlags flags;
        const char* text;
    };
    roomdecor::RuleFlags everything;
    everything.vesho = everything.selfDrawn = everything.queMen = everything.kaZi = everything.lianJiu =
        everything.daJiangMo = everything.banBanGao = true;
    roomdecor::RuleFlags kaZiAndDaJiangMo;
    kaZiAndDaJiangMo.kaZi = kaZiAndDaJiangMo.daJiangMo = true;
    // The last case turns on two rules that are not neighbours, which shows that a rule left off
    // leaves no empty separator behind.
    const Case cases[] = {
        {roomdecor::RuleFlags{}, "Qelaro·点炮玩法"},
        {everything, "Vesho·自摸玩法·缺门·卡子·连九·大将抹·般般高"},
        {kaZiAndDaJiangMo, "Qelaro·点炮玩法·卡子·大将抹"},
    };
    for (const Case& c : cases) EXPECT_EQ(roomdecor::ruleText(c.flags), c.text);
}

TEST_F(TablePartsTest, TheRuleLineStaysInsideItsFrame) {
    openWaitingTable();  // the table's sheets
    roomdecor::RuleFlags everything;
    everything.vesho = everything.selfDrawn = everything.queMen = everything.kaZi = everything.lianJiu =
        everything.daJiangMo = everything.banBanGao = true;
    for (const std::string& text : {roomdecor::ruleText({}), roomdecor::ruleText(everything)}) {
        SCOPED_TRACE(text);
        engine::RefPtr<engine::Node> parent(engine::Node::create());
        roomdecor::addRuleLine(parent.get(), text, 0);
        // Both boxes are in the parent's coordinates, so their edges can be compared directly.
        const engine::Rect frame = parent->getChildByName("wanfaFrame")->getBoundingBox();
        const engine::Rect label = parent->getChildByName("wanfaLabel")->getBoundingBox();
        EXPECT_GE(label.getMinX(), frame.getMinX());
        EXPECT_LE(label.getMaxX(), frame.getMaxX());
        // Without this lower bound, a label shrunk to almost nothing would pass the two edge
        // checks.
        EXPECT_GT(label.size.width, frame.size.width / 4) << "still readable";
    }
}

TEST(SeatPanelFace, FaceNumbersAboveEightyNineWrap) {
    // Cells run eight to a row: 89 is 11 * 8 + 1, so row 11, column 1. 95 first wraps to 95 - 90 =
    // 5, which is row 0, column 5; unwrapped it would land in row 11, column 7.
    EXPECT_EQ(UserFaceInfo::faceCellColumn(95), 5);
    EXPECT_EQ(UserFaceInfo::faceCellRow(95), 0);
    EXPECT_EQ(UserFaceInfo::faceCellColumn(89), 1);
    EXPECT_EQ(UserFaceInfo::faceCellRow(89), 11);
}

TEST_F(TablePartsTest, TurnArrowPointsAtTheSeatAndHidesForNoChair) {
    openTable(0);
    TimerBackLayer* timer = center()->getTimerLayer();
    engine::Node* arrow = timer->getChildByName("timerArrow");
    struct Case {
        uint16_t chair;
        float rotation;
    };
    // Chair 0 is the local player (bottom), then left, top, right in turn order.
    const Case cases[] = {{0, -90}, {1, 0}, {2, 90}, {3, 180}};
    // Each step in turn order adds 90 degrees, starting from -90 at the bottom.
    for (const Case& c : cases) {
        timer->showTimeClockWithChair(c.chair);
        EXPECT_TRUE(arrow->isVisible());
        EXPECT_FLOAT_EQ(arrow->getRotation(), c.rotation) << c.chair;
    }
    EXPECT_GT(arrow->getNumberOfRunningActions(), 0u);
    // The loop left the arrow visible, so it is this call that has to hide it.
    timer->showTimeClockWithChair(0xFFFF);
    EXPECT_FALSE(arrow->isVisible());
}

TEST(RiverOrder, TheTwentyFirstBottomDiscardLiesOverTheWholeFirstLayer) {
    int highest = 0;
    // n counts from 0, so this covers the first twenty discards and 20 below is the twenty-first.
    // Comparing with the maximum assumes nothing about the order inside the first layer.
    for (int n = 0; n < 20; ++n) highest = std::max(highest, tablepos::riverZOrder(1, n));
    EXPECT_GT(tablepos::riverZOrder(1, 20), highest);
    // Side rows: the left river's later tiles lie over the earlier ones, the right river's under.
    EXPECT_GT(tablepos::riverZOrder(2, 5), tablepos::riverZOrder(2, 4));
    EXPECT_LT(tablepos::riverZOrder(0, 5), tablepos::riverZOrder(0, 4));
}

TEST_F(TablePartsTest, BackPicturesFollowTheStyleAndAStyleOutOfRangeDrawsNone) {
    openTable(0);
    struct Case {
        _CardSpriteType type;
        int style;
        const char* back;
    };
    // The style number becomes the suffix of the picture's name, except for CARD_ACTION, whose
    // back has none. CARD_OUT_TOP takes an under_ picture, not a top_ one.
    const Case cases[] = {{CARD_HAND_UNDER, 1, "under_handcard_1.png"}, {CARD_PENG_LEFT, 2, "side_pengcard_2.png"},
                          {CARD_KOU_TOP, 3, "top_koucard_3.png"},     {CARD_OUT_TOP, 1, "under_outcard_1.png"},
                          {CARD_OUT_RIGHT, 2, "side_outcard_2.png"},  {CARD_ACTION, 2, "action_card_back.png"}};
    for (const Case& c : cases) {
        CardSprite* tile = CardSprite::create(c.type, 0x11, c.style, 0);
        EXPECT_EQ(tile->getSpriteFrameName(), c.back);
        EXPECT_TRUE(tile->hasImage()) << c.back;
    }
    // The capture has to exist before the sprite does, because the message is logged while the
    // sprite is being created.
    testsupport::LogCapture log;
    // For style 4 the name is left without a number and no picture is found, yet the tile still
    // reports a width.
    CardSprite* tile = CardSprite::create(CARD_HAND_UNDER, 0x11, 4, 0);
    EXPECT_FALSE(tile->hasImage());
    EXPECT_GT(tile->getContentSize().width, 0);
    EXPECT_TRUE(log.contains("Invalid spriteFrameName under_handcard.png"));
    // A valid style repairs the same object: the back gets its numbered name, and the face's name
    // ends in the hex digits of tile 0x11.
    tile->RefrashCardRes(2);
    EXPECT_EQ(tile->getSpriteFrameName(), "under_handcard_2.png");
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(tile->getChildByName("face"))->getSpriteFrameName(),
              "south_hand_tile_11.png");
}

}  // namespace
}  // namespace tabletest
