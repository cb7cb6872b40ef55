// Leaving the table and the dismiss vote: what leaving means before and after the first round,
// the vote dialog's seats, buttons and countdowns, and how it goes away.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/scene/Director.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "gametable/GameDismissLayer.h"
#include "gametable/NetworkProcessCenter.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "tests/gametable/TableFixture.h"

namespace tabletest {
namespace {

// Feeds server messages to the real NetworkProcessCenter and reads the dialog back through the
// names of its nodes, so renaming a node in the layout breaks these helpers.
class TableDismissTest : public TableTest {
protected:
    // A vote state: the statuses of chairs 0..3 (1 agreed, 2 refused, 3 applied, 4 offline, 0 waiting).
    void vote(const std::array<uint8_t, 4>& statuses, uint32_t seconds = 30, bool open = true) {
        // The record holds the full state of the vote, not a change to it, so each call gives all
        // four chairs and the seconds anew.
        TAVU_CMD_S_DISMSSINFO record{};
        record.cbDismissing = open ? 1 : 0;
        record.dwLeftSeconds = seconds;
        for (int chair = 0; chair < 4; ++chair) {
            record.dwUserID[chair] = 1000 + static_cast<uint32_t>(chair);
            std::snprintf(record.szNickName[chair], sizeof record.szNickName[chair], "player%d", chair);
            record.cbVoteStatus[chair] = statuses[static_cast<size_t>(chair)];
        }
        center()->WeChatOnUserReqDismiss(TAVU_GameDissmissInfo::createWithNoAutoRelease(record));
    }
    GameDismissLayer* dialog() const { return center()->getDismissLayer(); }
    std::string text(const std::string& name) const {
        auto* label = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(dialog(), name));
        // A missing label and one under a hidden parent both read as "(hidden)", which keeps them
        // apart from a visible label with empty text.
        return label && label->isVisibleInTree() ? label->getString() : "(hidden)";
    }
    bool visible(const std::string& name) const {
        engine::Node* node = engine::ui::Helper::seekByName(dialog(), name);
        return node && node->isVisibleInTree();
    }
    std::string statusPicture(int seat) const {
        engine::Node* node = engine::ui::Helper::seekByName(dialog(), "UserNode_" + std::to_string(seat));
        // Looked up inside the seat's own node, because the name ImgStatus is the same for all
        // seats.
        auto* image = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekByName(node, "ImgStatus"));
        return image ? image->getImage().name : "";
    }
};

// Before the first round the owner is asked whether to dissolve the room, while another player
// leaves without a question. Once the match has started, chair and ownership no longer matter:
// anyone is asked and, on yes, applies for a vote.
TEST_F(TableDismissTest, LeavingDependsOnWhetherTheMatchStartedAndWhoOwnsTheRoom) {
    struct Case {
        const char* what;
        uint16_t localChair;  // the owner is chair 0
        bool started;
        bool confirm;
        std::vector<std::string> questions;
        std::vector<std::string> sent;
    };
    const std::string dissolve = std::string(NetworkProcessCenter::kAskDissolveText) + " / TAVU_WECHAT_DISSOLVE_ROOM";
    const std::string dismiss = std::string(NetworkProcessCenter::kAskDismissText) + " / QELA_EVENT_DISMISSGAME_ORDER";
    const Case cases[] = {
        {"owner before the first round, confirmed", 0, false, true, {dissolve}, {"dissolve"}},
        {"owner before the first round, cancelled", 0, false, false, {dissolve}, {}},
        {"another player before the first round", 1, false, true, {}, {"leave room"}},
        {"anyone once the match started, confirmed", 2, true, true, {dismiss}, {"ask dismiss"}},
        {"anyone once the match started, cancelled", 0, true, false, {dismiss}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        openTable(c.localChair);
        tableInfo(c.started ? 1 : 0);
        freeScene();
        // Throws away what opening the table sent, so that the check below sees the requests of
        // quitGame alone.
        takeRequests();
        session().questions.clear();
        // The session answers the question by itself with this value, so the request, if any, is
        // sent within quitGame.
        session().confirmQuestions = c.confirm;
        center()->quitGame();
        EXPECT_EQ(session().questions, c.questions);
        EXPECT_EQ(takeRequests(), c.sent);
    }
}

TEST_F(TableDismissTest, WithoutTableInformationLeavingDoesNothingAndAfterTheMatchItStandsUp) {
    openTable(1);
    takeRequests();
    center()->quitGame();
    EXPECT_TRUE(session().questions.empty());
    EXPECT_TRUE(takeRequests().empty());

    // The room was closed after its rounds: leaving stands up at once, without a question.
    openTable(1);
    tableInfo(4, 4);
    CMD_S_StatusEnd record{};
    // The end scene and the closing message are both delivered before the match is checked to be
    // over.
    center()->GameSceneOfStatusGameEnd(GameStatusEnd::createWithNoAutoRelease(record));
    _CMD_GR_Message closing{};
    closing.wMessageType = 0x1000;
    center()->TabaleSystemMessage(GameMessage::createWithNoAutoRelease(closing));
    // The rest has no meaning unless the match counts as over, so a failure ends the test here.
    ASSERT_TRUE(center()->isMatchOver());
    takeRequests();
    center()->quitGame();
    EXPECT_TRUE(session().questions.empty());
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"stand-up"});
}

// Shows the vote first from the applicant's chair and then from chair 1. The buttons are for a
// player whose own status is still 0; applying or agreeing takes them away.
TEST_F(TableDismissTest, TheApplicantSeesNoButtonsAndTheOthersVoteUntilTheyHave) {
    openWaitingTable();
    vote({3, 0, 0, 0});  // chair 0 (the local player) asked
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->getName(), "GameDismissLayer");
    EXPECT_EQ(statusPicture(0), "QELA_Dismiss/qela_dismiss_status_apply.png");
    EXPECT_EQ(statusPicture(1), "QELA_Dismiss/qela_dismiss_status_wait.png");
    EXPECT_FALSE(visible("agreeButton"));
    EXPECT_FALSE(visible("jujueButton"));
    EXPECT_EQ(text("daojishiLabel"), "30秒后未操作的玩家默认同意解散");
    EXPECT_EQ(text("userNameLabel"), "player0");

    openTable(1);
    tableInfo(1);
    takeRequests();
    vote({3, 0, 0, 0});  // chair 1 (local) has not voted
    EXPECT_TRUE(visible("agreeButton"));
    EXPECT_TRUE(visible("jujueButton"));
    ASSERT_TRUE(tapButton("agreeButton"));
    EXPECT_EQ(takeRequests(), std::vector<std::string>{"vote agree"});
    // Gone as soon as the button is tapped, before the server has sent a new state.
    EXPECT_FALSE(visible("agreeButton"));
    vote({3, 1, 0, 4});
    EXPECT_FALSE(visible("agreeButton")) << "agreed: no second vote";
    // Seats are numbered by chair and not from the local player: chair 3 is offline and shows at
    // seat 3 although chair 1 is looking.
    EXPECT_EQ(statusPicture(3), "QELA_Dismiss/qela_dismiss_status_offline.png");
    // The countdown goes down a second at a time.
    step(1.01);
    EXPECT_EQ(text("daojishiLabel"), "29秒后未操作的玩家默认同意解散");
    // The vote ends: the dialog goes at once.
    vote({3, 1, 1, 1}, 0, false);
    // Both the pointer in the center and the child node must be gone.
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(center()->getChildByName("GameDismissLayer"), nullptr);
}

// One refusal is enough to end the vote. The buttons and the vote's countdown go away, and a
// second countdown from 3 closes the dialog.
TEST_F(TableDismissTest, ARefusalClosesTheDialogAfterThreeSecondsAndANewVoteOpensAFreshOne) {
    openTable(1);
    tableInfo(1);
    vote({3, 0, 0, 0});
    vote({3, 0, 2, 0});
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isRefused());
    EXPECT_EQ(statusPicture(2), "QELA_Dismiss/qela_dismiss_status_refuse.png");
    EXPECT_EQ(statusPicture(0), "QELA_Dismiss/qela_dismiss_status_apply.png");
    EXPECT_FALSE(visible("agreeButton"));
    EXPECT_EQ(text("daojishiLabel"), "(hidden)");
    const std::string closing[] = {"3秒后界面自动关闭", "2秒后界面自动关闭", "1秒后界面自动关闭"};
    for (const std::string& expected : closing) {
        EXPECT_EQ(text("autoCloseLabel"), expected);
        // The text is read before each step: 3, 2 and 1 are seen in turn, and the third step
        // closes the dialog instead of showing 0.
        step(1.001);
    }
    EXPECT_EQ(dialog(), nullptr) << "closed at the third tick";

    // A new vote right after a refusal replaces the closing dialog.
    vote({3, 0, 2, 0});
    GameDismissLayer* refused = dialog();
    vote({0, 3, 0, 0});
    ASSERT_NE(dialog(), nullptr);
    EXPECT_NE(dialog(), refused);
    EXPECT_FALSE(dialog()->isRefused());
}

// Three seconds pass with none left to count, and both the label and the stored value must stay at
// 0 and not turn negative.
TEST_F(TableDismissTest, AVoteWithNoSecondsLeftStopsItsCountdownAtZero) {
    openTable(1);
    tableInfo(1);
    vote({3, 0, 0, 0}, 0);
    step(3);
    EXPECT_EQ(text("daojishiLabel"), "0秒后未操作的玩家默认同意解散");
    EXPECT_EQ(dialog()->getVoteSeconds(), 0);
}

TEST_F(TableDismissTest, AThreeSeatRoomShowsThreeSeatsSpreadAcross) {
    // Set before the table is opened, so the room has three players from the start.
    session().players = 3;
    openTable(1);
    tableInfo(1);
    vote({3, 0, 0, 0});
    // The seats stand 240 apart around the middle one at 640.
    const float expected[3] = {400, 640, 880};
    for (int seat = 0; seat < 3; ++seat) {
        engine::Node* node = engine::ui::Helper::seekByName(dialog(), "UserNode_" + std::to_string(seat));
        EXPECT_FLOAT_EQ(node->getPositionX(), expected[seat]);
        EXPECT_TRUE(node->isVisible());
    }
    // The fourth seat stays in the dialog and is just hidden, so it is found by name, even though
    // the vote record fills chair 3.
    EXPECT_FALSE(engine::ui::Helper::seekByName(dialog(), "UserNode_3")->isVisible());
}

}  // namespace
}  // namespace tabletest
