// The room invitation: its title, content and link for each target, and what reaches the share
// kit's outbox or the host when it is shared.
#include <gtest/gtest.h>

#include "share/RoomInvitation.h"
#include "tests/share/ShareTestFixture.h"

namespace {

// The title and content are only beginnings, to which the room number and the rule are added. The
// link serves DingTalk and Alipay, while WeChat gets an address of its own.
const ShareSet kRoomSet{"Tavuan麻将", "好友房间，", "http://127.0.0.1:7610/share/icon.png",
                               "http://127.0.0.1:7610/share/room"};

// Reading the rule from the left: the first number picks the game's name, the second is printed
// before 局, the third picks 点炮胡 or 带混自摸胡, and the other five switch one option each. {1, 4, 0, 0,
// 1, 0, 0, 1} thus lists 卡子 and 般般高. With a first number of 0 the options are left out even when
// set, as in the first row. Type 7 shows that an unlisted target gets the same title ending as
// WeChat.
TEST(RoomInvitation, TheContentSpellsOutTheRuleAndTheTitleSaysWhereTheLinkLeads) {
    struct Case {
        InvitationRule rule;
        int shareType;
        std::string title;
        std::string content;
    } cases[] = {
        {{0, 4, 0, 1, 1, 1, 1, 1}, kShareTypeWeChat, "Tavuan麻将-123456(点击入桌)",
         "好友房间，4局, Qelaro麻将, 点炮胡,,速来大战一场"},
        {{1, 8, 1, 1, 1, 1, 1, 1}, kShareTypeDingTalk, "Tavuan麻将-123456",
         "好友房间，8局, Vesho麻将, 带混自摸胡, 缺一门, 卡子, 连九, 大将抹, 般般高,,速来大战一场"},
        {{1, 4, 0, 0, 1, 0, 0, 1}, kShareTypeAlipay, "Tavuan麻将-123456", "好友房间，4局, Vesho麻将, 点炮胡, 卡子, 般般高,,速来大战一场"},
        {{1, 4, 0, 0, 0, 0, 0, 0}, 7, "Tavuan麻将-123456(点击入桌)", "好友房间，4局, Vesho麻将, 点炮胡,,速来大战一场"},
    };
    for (const Case& c : cases) {
        RoomInvitation invitation = makeRoomInvitation(kRoomSet, 123456, c.rule, c.shareType);
        EXPECT_EQ(invitation.title, c.title) << c.shareType;
        EXPECT_EQ(invitation.content, c.content) << c.shareType;
        EXPECT_EQ(invitation.image, kRoomSet.image);
    }
}

class RoomInvitationShare : public sharetest::ShareTest {};

TEST_F(RoomInvitationShare, WeChatGetsTheRoomsDeepLinkOnTheWebService) {
    EXPECT_EQ(deepLinkAddress(), "http://127.0.0.1:7610");
    RoomInvitation invitation = makeRoomInvitation(kRoomSet, 654321, {0, 4, 0, 0, 0, 0, 0, 0}, kShareTypeWeChat);
    // The link is the deep link address plus the room number; the room set's own link plays no
    // part in it.
    EXPECT_EQ(invitation.url, "http://127.0.0.1:7610/AKFW?roomid=654321");
    shareRoomInvitation(invitation);
    // The outbox is read only after a frame has been stepped.
    director()->stepFrames(1);
    rapidjson::Document share = outboxEntry("share-0001.json");
    // rapidjson may be indexed by name only on an object, so a missing or broken entry has to end
    // the test here.
    ASSERT_TRUE(share.IsObject());
    EXPECT_STREQ(share["target"].GetString(), "wechat-friends");
    const rapidjson::Value& content = share["content"];
    EXPECT_EQ(content["title"].GetString(), invitation.title);
    EXPECT_EQ(content["content"].GetString(), invitation.content);
    EXPECT_EQ(content["image"].GetString(), kRoomSet.image);
    EXPECT_EQ(content["url"].GetString(), invitation.url);
    EXPECT_STREQ(content["type"].GetString(), "4");
    EXPECT_EQ(session.flags, std::vector<bool>{false}) << "the kit's result clears the screenshot flag";
    EXPECT_TRUE(prompts().empty());
}

// Both shares are issued before a single frame is stepped, and the entries must still be numbered
// in the order of the calls, with dingtalk first.
TEST_F(RoomInvitationShare, DingTalkAndAlipayGetTheRoomSetsLinkThroughTheHost) {
    for (int type : {kShareTypeDingTalk, kShareTypeAlipay}) {
        shareRoomInvitation(makeRoomInvitation(kRoomSet, 654321, {1, 4, 0, 0, 0, 0, 0, 0}, type));
    }
    director()->stepFrames(1);
    const char* targets[] = {"dingtalk", "alipay"};
    for (int i = 0; i < 2; ++i) {
        rapidjson::Document share = outboxEntry(i == 0 ? "share-0001.json" : "share-0002.json");
        ASSERT_TRUE(share.IsObject());
        EXPECT_STREQ(share["target"].GetString(), targets[i]);
        const rapidjson::Value& arguments = share["arguments"];
        // Checked before indexing, since the last argument read is number 5.
        ASSERT_EQ(arguments.Size(), 6u);
        EXPECT_STREQ(arguments[0].GetString(), "113");
        EXPECT_STREQ(arguments[1].GetString(), "2");
        EXPECT_STREQ(arguments[2].GetString(), "Tavuan麻将-654321");
        // This link is the same for every room, so the room number reaches these targets in the
        // title.
        EXPECT_EQ(arguments[5].GetString(), kRoomSet.link);
    }
}

}  // namespace
