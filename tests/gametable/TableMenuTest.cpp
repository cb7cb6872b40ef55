// The table's corner menu, quick chat and style panel: what each button does, the chat button's
// cool-down, phrases and chat lines at the sender's seat, and the horn of a voice clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/AppData.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/Button.h"
#include "gametable/ChatLayer.h"
#include "gametable/MenuListLayer.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/QuickPhrases.h"
#include "gametable/UserFaceInfo.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "tests/gametable/TableFixture.h"

namespace tabletest {
namespace {

// Taps through the waiting table's corner menu, quick chat and style panel, then checks what left
// the table and what it shows: requests, stored settings, audio calls, nodes and drawn pixels.
// Buttons and panels are found by name in the running scene, and step moves time on so that slides
// and locks can end. Incoming phrases and chat lines skip the network: a filled record goes
// straight to a callback, and the seat's bubble is read back. Settings sit in singletons shared
// between tests, so SetUp resets the sound switches and the style tests delete the keys they
// write.
class TableMenuTest : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        AppData::GetInstance()->setCloseGameMusic(false);
        AppData::GetInstance()->setCloseGameEffect(false);
        openWaitingTable();
        step(0.5);
    }
    engine::Node* node(const std::string& name) const {
        return engine::Director::getInstance()->getRunningScene()->findDescendantByName(name);
    }
    // A node that does not exist and one under a hidden parent both read as not shown, so a false
    // result does not tell a removed panel from a hidden one.
    bool shown(const std::string& name) const {
        engine::Node* found = node(name);
        return found && found->isVisibleInTree();
    }
    // The index is passed on unchecked, which lets a test send a phrase that does not exist.
    void phraseFrom(uint16_t chair, uint8_t index) {
        CMD_S_User_QuYu record{};
        record.wChairID = chair;
        record.cbQuYuIndex = index;
        center()->OnQuyuCallback(GameFunnySound::createWithNoAutoRelease(record));
    }
    // A missing panel, a missing label and an empty label all give "". Only the string is read,
    // not whether the label is visible.
    std::string bubbleText(uint16_t chair) const {
        UserFaceInfo* panel = center()->getUserFace(chair);
        auto* text = panel ? dynamic_cast<engine::Label*>(panel->findDescendantByName("chatText")) : nullptr;
        return text ? text->getString() : "";
    }
};

TEST_F(TableMenuTest, APhraseGoesToTheServerAndLocksTheChatButtonForFiveSeconds) {
    ASSERT_TRUE(tapButton("quyuButton"));
    step(0.3);
    ASSERT_TRUE(shown("quyuButton_6"));
    ASSERT_TRUE(tapButton("quyuButton_6"));
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"phrase 6"});
    step(0.3);
    EXPECT_FALSE(shown("chatPanel")) << "the panel slides away";
    auto* chat = dynamic_cast<engine::ui::Button*>(node("quyuButton"));
    EXPECT_FALSE(chat->isEnabled());
    // The result is left unchecked because the button is disabled here; what counts is that the
    // panel stays away.
    tapButton("quyuButton");
    step(0.3);
    EXPECT_FALSE(shown("chatPanel")) << "locked: the panel stays away";
    // The steps since the phrase was sent add up to 0.3 + 0.3 + 4.5 = 5.1 seconds, just past the
    // five-second lock.
    step(4.5);
    EXPECT_TRUE(chat->isEnabled());
    tapButton("quyuButton");
    step(0.3);
    EXPECT_TRUE(shown("chatPanel"));
}

TEST_F(TableMenuTest, TheMenuSlidesOutClosingTheChatPanelAndATouchElsewhereClosesIt) {
    tapButton("quyuButton");
    step(0.3);
    ASSERT_TRUE(shown("chatPanel"));
    tapButton("menuButton");
    step(0.3);
    EXPECT_FALSE(shown("chatPanel"));
    EXPECT_TRUE(center()->getMenuList()->isMenuOpen());
    // The slide has to be over within the 0.3 seconds stepped above, or the frame would not yet be
    // at its resting x of 5.
    EXPECT_FLOAT_EQ(node("menuFrame")->getPositionX(), 5);
    // The chat button while the menu is open only closes the menu.
    tapButton("quyuButton");
    step(0.3);
    EXPECT_FALSE(center()->getMenuList()->isMenuOpen());
    EXPECT_FALSE(shown("chatPanel"));
    tapButton("menuButton");
    step(0.3);
    // A raw touch instead of tapButton, since the menu has to close even when no button is hit.
    touch(0, 640, 500);
    touch(2, 640, 500);
    step(0.3);
    EXPECT_FALSE(center()->getMenuList()->isMenuOpen());
}

TEST_F(TableMenuTest, TheMusicAndEffectSwitchesPauseAndResumeAndAreRemembered) {
    tapButton("menuButton");
    step(0.3);
    // Opening the table may already have made audio calls; dropping them lets the counts below be
    // exact.
    audio().clearCalls();
    tapButton("musicButton");
    EXPECT_TRUE(AppData::GetInstance()->getCloseGameMusic());
    // The default passed in is the opposite of the expected value, here and in the read after the
    // second tap, so a key that was never written fails the check.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("isCloseGameMusic", false));
    EXPECT_TRUE(shown("musicOffMark"));
    EXPECT_EQ(audio().callsNamed("pauseBackgroundMusic").size(), 1u);
    tapButton("musicButton");
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("isCloseGameMusic", true));
    EXPECT_FALSE(shown("musicOffMark"));
    EXPECT_EQ(audio().callsNamed("setBackgroundMusicVolume").back().args[0], "1");
    EXPECT_EQ(audio().callsNamed("resumeBackgroundMusic").size(), 1u);

    tapButton("effectButton");
    EXPECT_TRUE(AppData::GetInstance()->getCloseGameEffect());
    EXPECT_TRUE(shown("effectOffMark"));
    EXPECT_EQ(audio().callsNamed("pauseAllEffects").size(), 1u);
    tapButton("effectButton");
    EXPECT_EQ(audio().callsNamed("resumeAllEffects").size(), 1u);
}

// Draws the scene twice, with the seat panel visible and then hidden, and compares the pixels
// where the menu covers it. If the menu is opaque there, hiding the panel changes nothing.
TEST_F(TableMenuTest, TheOpenMenuHidesTheSeatPanelItLiesOnInsteadOfShowingItThrough) {
    ASSERT_TRUE(tapButton("menuButton"));
    step(0.5);
    const engine::Rect frame = node("menuFrame")->getWorldBoundingBox();
    UserFaceInfo* local = center()->getUserFace(0);
    ASSERT_NE(local, nullptr);
    const engine::Rect panel = local->getChildByName("userFrame")->getWorldBoundingBox();
    std::vector<engine::Rect> buttons;
    for (const char* name : {"musicButton", "effectButton", "skinButton", "leaveButton"}) {
        buttons.push_back(node(name)->getWorldBoundingBox());
    }
    // Points of the panel under the frame, off the menu's buttons and its rounded border.
    std::vector<engine::Vec2> covered;
    // The overlap of two rectangles runs from the larger minimum to the smaller maximum. It is
    // drawn in by 8 on each side and sampled every 4: an overlap from x 100 to 140 gives 108, 112
    // and so on up to 128.
    for (float x = std::max(frame.getMinX(), panel.getMinX()) + 8; x < std::min(frame.getMaxX(), panel.getMaxX()) - 8;
         x += 4) {
        for (float y = std::max(frame.getMinY(), panel.getMinY()) + 8;
             y < std::min(frame.getMaxY(), panel.getMaxY()) - 8; y += 4) {
            const engine::Vec2 point(x, y);
            bool onButton = false;
            for (const engine::Rect& button : buttons) onButton = onButton || button.containsPoint(point);
            if (!onButton) covered.push_back(point);
        }
    }
    // With no points, both pixel lists would be empty and equal, and the test would pass without
    // comparing anything.
    ASSERT_FALSE(covered.empty()) << "the open menu lies on the local seat panel";
    auto pixelsAt = [&] {
        engine::Renderer renderer(1280, 720);
        renderer.render(*engine::Director::getInstance()->getRunningScene());
        std::vector<uint32_t> pixels;
        for (const engine::Vec2& point : covered) {
            // Scene y grows upwards while bitmap rows count down from the top, so y 100 is read
            // from row 719 - 100 = 619 of the 720.
            pixels.push_back(renderer.frame().at(static_cast<int>(point.x), 719 - static_cast<int>(point.y)));
        }
        return pixels;
    };
    // Must be taken before the panel is hidden, as it is the reference for the second drawing.
    const std::vector<uint32_t> withPanel = pixelsAt();
    local->setVisible(false);
    EXPECT_TRUE(pixelsAt() == withPanel) << "the panel shows through the open menu";
}

TEST_F(TableMenuTest, AStyleChoiceIsStoredAndAppliedUnlessItIsTheOneInUse) {
    struct Case {
        const char* button;
        const char* setting;
        int stored;  // -1: nothing stored
    };
    // The session starts with tiles 1 (green) and desk 0 (green).
    const Case cases[] = {
        {"cardGreenButton", "GameCardColorType", -1},
        {"cardBlueButton", "GameCardColorType", 3},
        {"cardYellowButton", "GameCardColorType", 2},
        {"bgGreenButton", "GameDeskColorType", -1},
        {"bgYellowButton", "GameDeskColorType", 2},
    };
    // The green row comes first for each setting, while the session's starting choice is still the
    // one in use; that is why it expects no stored value and no style change.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        tapButton("menuButton");
        step(0.3);
        tapButton("skinButton");
        step(0.3);
        ASSERT_TRUE(shown(c.button));
        const int before = session().styleChanges;
        tapButton(c.button);
        step(0.3);
        // -1 is also the default passed to the read, so a missing key matches the rows where
        // nothing may be stored.
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(c.setting, -1), c.stored);
        EXPECT_EQ(session().styleChanges, before + (c.stored < 0 ? 0 : 1));
        EXPECT_EQ(center()->getChildByName("GameSetLayer"), nullptr) << "the panel closes on any touch";
        // Clears the setting so that neither a later row nor another test reads this choice.
        engine::UserDefault::getInstance()->deleteValueForKey(c.setting);
    }
}

// The colour at a picture's centre: the desk fills its whole picture, a desk button its middle.
uint32_t centreColour(const engine::Bitmap& pixels, const engine::FrameRect& rect) {
    // Halves are cut off by the cast: a rectangle at x 10 with width 101 has its centre at 60.5
    // and is read at column 60. The rectangle must lie inside the bitmap.
    return pixels.at(static_cast<int>(rect.x + rect.width / 2), static_cast<int>(rect.y + rect.height / 2));
}

// Squared distance over the three low bytes; the top byte is ignored. For 0x102030 and 0x112233
// the differences are 1, 2 and 3, giving 1 + 4 + 9 = 14. No root is needed, since the results are
// only compared with each other.
int colourDistance(uint32_t a, uint32_t b) {
    int sum = 0;
    for (int shift : {16, 8, 0}) {
        // Both bytes become signed before the subtraction, so a darker first colour gives a
        // negative difference instead of wrapping around.
        const int d = static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff);
        sum += d * d;
    }
    return sum;
}

// Ties the number a desk button stores to the picture it leads to: the desk's centre colour must
// be nearer to its own button's colour than to the other two.
TEST_F(TableMenuTest, EachDeskChoiceShowsTheDeskItsButtonPictures) {
    const char* const buttons[3] = {"bgGreenButton", "bgBlueButton", "bgYellowButton"};
    const char* const pictures[3] = {"QELA_Set_HuanFu/qela_set_huanfu_bg_green.png",
                                     "QELA_Set_HuanFu/qela_set_huanfu_bg_blue.png",
                                     "QELA_Set_HuanFu/qela_set_huanfu_bg_yellow.png"};
    uint32_t buttonColours[3];
    // The sheet has to be loaded first, because the frames below are looked up in the cache by
    // name.
    ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("set_image.plist"));
    for (int i = 0; i < 3; ++i) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(pictures[i]);
        ASSERT_NE(frame, nullptr) << pictures[i];
        buttonColours[i] = centreColour(frame->getTexture()->bitmap(), frame->getRect());
    }
    // Runs backwards because desk 0 is in use at the start and choosing it then would change
    // nothing. By the time green is tapped, another desk has replaced it.
    for (int i : {2, 1, 0}) {
        SCOPED_TRACE(buttons[i]);
        tapButton("menuButton");
        step(0.3);
        tapButton("skinButton");
        step(0.3);
        ASSERT_TRUE(tapButton(buttons[i]));
        step(0.3);
        // What the session controller does with the stored choice.
        center()->ChangeDeskRes(session().deskType);
        auto* desk = dynamic_cast<engine::Sprite*>(center()->getChildByName("background"));
        ASSERT_NE(desk, nullptr);
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(desk->getTextureFileName());
        ASSERT_NE(texture, nullptr) << desk->getTextureFileName();
        const engine::FrameRect whole{0, 0, static_cast<float>(texture->getPixelsWide()),
                                      static_cast<float>(texture->getPixelsHigh())};
        const uint32_t deskColour = centreColour(texture->bitmap(), whole);
        // Keeps the index of the smallest distance so far; on a tie the lower index stays.
        int nearest = 0;
        for (int j = 1; j < 3; ++j) {
            if (colourDistance(deskColour, buttonColours[j]) < colourDistance(deskColour, buttonColours[nearest])) {
                nearest = j;
            }
        }
        // Making one side a std::string compares the names by content and not by pointer.
        EXPECT_EQ(buttons[nearest], std::string(buttons[i])) << desk->getTextureFileName();
    }
    engine::UserDefault::getInstance()->deleteValueForKey("GameDeskColorType");
}

TEST_F(TableMenuTest, PhrasesAndChatLinesShowAtTheSendersSeatInTheirVoice) {
    audio().clearCalls();
    phraseFrom(2, 3);
    EXPECT_EQ(bubbleText(2), quickchat::kPhrases[3]);
    const auto effects = audio().callsNamed("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_NE(effects[0].args[0].find("chat_3"), std::string::npos) << effects[0].args[0];
    // The local player's own phrase comes back like anybody else's.
    phraseFrom(0, 0);
    EXPECT_EQ(bubbleText(0), quickchat::kPhrases[0]);
    // An index past the phrases must leave the seat without a bubble.
    phraseFrom(1, 12);  // no such phrase
    EXPECT_EQ(bubbleText(1), "");

    _CMD_GF_UserChat line{};
    // A chat record names a user and not a chair, so the table has to find the seat itself: user
    // 1003 sits at chair 3.
    line.dwSendUserID = 1003;
    std::snprintf(line.szChatMessage, sizeof line.szChatMessage, "hello");
    // Five letters and the closing zero.
    line.wChatLength = 6;
    center()->OnChatCallback(GameUserChat::createWithNoAutoRelease(line));
    EXPECT_EQ(bubbleText(3), "hello");
    line.dwSendUserID = 4242;  // not seated
    std::snprintf(line.szChatMessage, sizeof line.szChatMessage, "stranger");
    center()->OnChatCallback(GameUserChat::createWithNoAutoRelease(line));
    // Compared with "stranger" and not with "", because chair 3 may still show "hello".
    for (uint16_t chair = 0; chair < 4; ++chair) EXPECT_NE(bubbleText(chair), "stranger") << chair;
}

TEST_F(TableMenuTest, ABubbleGoesAfterItsTimeAndTheHornFollowsTheClip) {
    phraseFrom(1, 5);
    // Uses the panel's own constant plus a tenth of a second, so the test follows a change of the
    // display time.
    step(UserFaceInfo::kChatShownSeconds + 0.1);
    EXPECT_EQ(bubbleText(1), "");
    center()->UserSpeak(2);
    EXPECT_TRUE(center()->getUserFace(2)->findDescendantByName("hornMark")->isVisible());
    center()->UserSpeakFinish(2);
    EXPECT_FALSE(center()->getUserFace(2)->findDescendantByName("hornMark")->isVisible());
}

}  // namespace
}  // namespace tabletest
