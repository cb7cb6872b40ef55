// The create-room dialog (choices, what is remembered, the rule handed over) and the join keypad.
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/TAVU_CreateRoomLayer.h"
#include "frontend/TAVU_JoinGameLayer.h"
#include "gametable/GameControl.h"
#include "tests/frontend/FrontendFixture.h"

namespace frontendtest {
namespace {

// Exercises the two ways into a room, creating one with chosen rules and joining one by number,
// from the taps down to what GameControl receives. The create tests open the dialog, tap its boxes
// and compare the rule handed over, flattened here into a list in a fixed order, with the options
// kept in UserDefault. Those stored options are what a dialog opened later starts from. The join
// tests type digits on the keypad and check the number it builds and the moment it enters.
std::vector<int> words(const CMD_GF_CreateTable_QE& r) {
    return {r.wGameCity, r.wPlayCount, r.wGameType, r.wQueMen, r.wKaZi, r.wDaJiangMo, r.wLianJiu, r.wBanBanGao};
}

class CreateRoom : public FrontendTest {
protected:
    // Puts a new dialog into a running scene and looks it up by name, so the result is null if the
    // dialog did not make it onto the scene.
    TAVU_CreateRoomLayer* open() {
        runScene(TAVU_CreateRoomLayer::create());
        step(0.5);
        return dynamic_cast<TAVU_CreateRoomLayer*>(find(TAVU_CreateRoomLayer::kName));
    }
    // Looks inside one panel because both variants use the same box names, such as CkbHu2. The
    // answer is false as well when the panel or the box is missing or the widget is not a check
    // box.
    bool selected(const std::string& panel, const std::string& box) const {
        engine::Node* root = find(panel);
        auto* widget = dynamic_cast<engine::ui::CheckBox*>(root ? engine::ui::Helper::seekByName(root, box) : nullptr);
        return widget != nullptr && widget->isSelected();
    }
    // The order CkbHu2 to CkbHu6 is also the order of the bits in the stored options, lowest
    // first.
    std::vector<bool> veshoOptions() const {
        std::vector<bool> on;
        for (const char* box : {"CkbHu2", "CkbHu3", "CkbHu4", "CkbHu5", "CkbHu6"}) on.push_back(selected("gameTypeNode2", box));
        return on;
    }
};

TEST_F(CreateRoom, FirstUseOffersFourRoundsSelfDrawAndTheMainVariant) {
    TAVU_CreateRoomLayer* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(selected("gameTypeNode1", "CkbJu0"));
    EXPECT_TRUE(selected("gameTypeNode1", "CkbHu1"));
    EXPECT_TRUE(selected(TAVU_CreateRoomLayer::kName, "gametypebox1"));
    EXPECT_FALSE(selected("gameTypeNode1", "CkbHu2"));
    // The panel of the variant not chosen cannot be found at all, which is how the tests tell
    // which variant is shown.
    EXPECT_EQ(find("gameTypeNode2"), nullptr);

    ASSERT_TRUE(tap("gametypebox2"));
    EXPECT_NE(find("gameTypeNode2"), nullptr);
    EXPECT_EQ(veshoOptions(), std::vector<bool>(5, true));
    EXPECT_EQ(dialog->getCityType(), QELA_GAME_KIND_VESHO);
}

TEST_F(CreateRoom, TappingTheChosenRadioKeepsIt) {
    TAVU_CreateRoomLayer* dialog = open();
    // The first box is already chosen. A radio group must keep one choice, so tapping it again may
    // not clear it as it would a plain check box.
    ASSERT_TRUE(tap("CkbJu0"));
    EXPECT_TRUE(selected("gameTypeNode1", "CkbJu0"));
    ASSERT_TRUE(tap("CkbJu1"));
    EXPECT_FALSE(selected("gameTypeNode1", "CkbJu0"));
    EXPECT_EQ(dialog->getPlayCountSelection(), 1);
    ASSERT_TRUE(tap("CkbHu0"));
    EXPECT_EQ(dialog->getPlayMode(), 0);
}

TEST_F(CreateRoom, TheChoiceIsHandedOverAndOfferedAgainNextTime) {
    addRoomServer(2, 0);
    open();
    ASSERT_TRUE(tap("gametypebox2"));
    ASSERT_TRUE(tap("CkbJu1"));
    ASSERT_TRUE(tap("CkbHu3"));  // clears 卡子
    ASSERT_TRUE(tap("BtnCreate"));
    // Read in the order of words(): variant 1 from gametypebox2, 8 rounds from CkbJu1, the default
    // play mode 1, then the five options, of which the third value after the rounds, wKaZi, is 0
    // because CkbHu3 was cleared.
    EXPECT_EQ(words(GameControl::GetInstance()->GetCreateTableRule()), (std::vector<int>{1, 8, 1, 1, 0, 1, 1, 1}));
    EXPECT_EQ(GameControl::GetInstance()->GetGameEnterMode(), QELA_ENTER_CREATE);
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    // Bit 0 stands for CkbHu2 and bit 4 for CkbHu6. Clearing CkbHu3 takes out bit 1, so 11111
    // becomes 11101.
    EXPECT_EQ(settings->getIntegerForKey(TAVU_CreateRoomLayer::kVeshoOptionsKey, -1), 0b11101);
    // Still the fallback value: creating a room stores the options of the chosen variant and
    // leaves the other variant's key unwritten.
    EXPECT_EQ(settings->getIntegerForKey(TAVU_CreateRoomLayer::kQelaroOptionsKey, -1), -1);
    auto* overlay = dynamic_cast<LoadingAnimationLayer*>(find(LoadingAnimationLayer::kName));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetCurLoadingType(), LOADING_REQUEST_ROOM);
    // Zero, because a room that is still to be created has no number yet.
    EXPECT_EQ(overlay->getRoomID(), 0u);
    step(0.5);
    EXPECT_EQ(find(TAVU_CreateRoomLayer::kName), nullptr);

    // Removes the first dialog and its scene, so what the next one offers has to come from the
    // stored settings.
    engine::Director::getInstance()->reset();
    TAVU_CreateRoomLayer* again = open();
    EXPECT_EQ(again->getCityType(), QELA_GAME_KIND_VESHO);
    EXPECT_EQ(again->getPlayCountSelection(), 1);
    EXPECT_EQ(veshoOptions(), (std::vector<bool>{true, false, true, true, true}));
}

TEST_F(CreateRoom, TheMainVariantSendsNoExtraRulesEvenWhenTheHiddenPanelHasThem) {
    addRoomServer(2, 0);
    open();
    ASSERT_TRUE(tap("gametypebox2"));
    // Going through the other variant first matters: its five options are on by default and must
    // not leak into the rule.
    ASSERT_TRUE(tap("gametypebox1"));
    EXPECT_EQ(find("gameTypeNode2"), nullptr);
    ASSERT_TRUE(tap("CkbHu2"));  // missing suit of the main variant
    ASSERT_TRUE(tap("BtnCreate"));
    // Variant 0, the default 4 rounds, play mode 1, and wQueMen 1 from CkbHu2. The four values
    // after it stay 0 although the other panel had them on.
    EXPECT_EQ(words(GameControl::GetInstance()->GetCreateTableRule()), (std::vector<int>{0, 4, 1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(TAVU_CreateRoomLayer::kQelaroOptionsKey, -1), 1);
}

using JoinRoom = FrontendTest;

TEST_F(JoinRoom, TheSixthDigitEntersTheRoomALeadingZeroIncluded) {
    addRoomServer(2, 0);
    runScene(TAVU_JoinGameLayer::create());
    step(0.5);
    // Five digits must not start anything yet. The overlay is checked to be missing before the
    // sixth, which enters without a confirm button.
    for (const char* key : {"BtnNum_0", "BtnNum_1", "BtnNum_2", "BtnNum_3", "BtnNum_4"}) ASSERT_TRUE(tap(key));
    EXPECT_EQ(textOf("TxtNum_0"), "0");
    EXPECT_EQ(textOf("TxtNum_4"), "4");
    EXPECT_EQ(find(LoadingAnimationLayer::kName), nullptr);
    ASSERT_TRUE(tap("BtnNum_5"));
    auto* overlay = dynamic_cast<LoadingAnimationLayer*>(find(LoadingAnimationLayer::kName));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->GetCurLoadingType(), LOADING_REQUEST_ROOM);
    // The digits 0, 1, 2, 3, 4, 5 make the number 12345. The zero fills a place on the keypad, so
    // entry depends on the count of digits and not on the size of the number.
    EXPECT_EQ(overlay->getRoomID(), 12345u);
    EXPECT_EQ(GameControl::GetInstance()->GetGameEnterMode(), QELA_ENTER_JOIN);
    EXPECT_EQ(GameControl::GetInstance()->getJoinGameTableId(), 12345u);
    step(0.5);
    EXPECT_EQ(find(TAVU_JoinGameLayer::kName), nullptr);
}

TEST_F(JoinRoom, DeleteTakesTheLastDigitAndRedoClearsThemAll) {
    runScene(TAVU_JoinGameLayer::create());
    step(0.5);
    auto* keypad = dynamic_cast<TAVU_JoinGameLayer*>(find(TAVU_JoinGameLayer::kName));
    // Deleting with nothing typed must leave the count at 0 and not take it below.
    ASSERT_TRUE(tap("BtnNum_Del"));
    EXPECT_EQ(keypad->typedCount(), 0);
    for (const char* key : {"BtnNum_7", "BtnNum_8", "BtnNum_9"}) ASSERT_TRUE(tap(key));
    ASSERT_TRUE(tap("BtnNum_Del"));
    // From 7, 8, 9 the last digit goes, leaving 78, and its cell is emptied too.
    EXPECT_EQ(keypad->typedNumber(), 78u);
    EXPECT_EQ(textOf("TxtNum_2"), "");
    ASSERT_TRUE(tap("BtnNum_Redo"));
    EXPECT_EQ(keypad->typedCount(), 0);
    // Called directly with a value that is no digit, which must be ignored.
    keypad->onInputButtonCallback(10);
    EXPECT_EQ(keypad->typedCount(), 0);
}

}  // namespace
}  // namespace frontendtest
