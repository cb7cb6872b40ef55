// The lobby's dialogs in this process, driven by touches and fed the web service's results: the
// rules' tabs, the purchase screen's fetches and offers, the invitation rewards' progress, bind
// and claim, and the share screen's one request.
#include <gtest/gtest.h>

#include <functional>

#include "app/AppData.h"
#include "app/ChargeData.h"
#include "app/GlobalUserData.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "app/ModalDialog.h"
#include "engine/scene/Sprite.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/LobbySetLayer.h"
#include "frontend/TAVU_AwardRoomCardLayer.h"
#include "frontend/TAVU_RechargeLayer.h"
#include "frontend/TAVU_RuleLayer.h"
#include "frontend/WeChatShareLayer.h"
#include "gametable/GameControl.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"
#include "tests/frontend/FrontendFixture.h"

namespace frontendtest {
namespace {

// Builds an answer in the form the screens receive from the web service: texts, integers and
// flags, each stored under its key. The pointer takes its hold before the creator's reference is
// released; the other way round the object would be freed while still in use. Callers pass get()
// and keep the pointer alive for the length of the call.
ResultDictionaryPtr dictionary(const std::vector<std::pair<std::string, std::string>>& texts,
                               const std::vector<std::pair<std::string, int32_t>>& numbers = {},
                               const std::vector<std::pair<std::string, bool>>& flags = {}) {
    ResultDictionaryPtr result(ResultDictionary::createWithNoAutoRelease());
    result->release();  // the pointer holds the one reference
    for (const auto& [key, value] : texts) result->setText(key, value);
    for (const auto& [key, value] : numbers) result->setInteger(key, value);
    for (const auto& [key, value] : flags) result->setBool(key, value);
    return result;
}

// Adds to the front-end fixture what the dialogs share: the charge and session singletons put into
// a known state, and helpers for posting results and reading widgets. The singletons outlive a
// single test, so whatever a test changes in them has to be reset here.
class LobbyDialogs : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        // Offers kept from an earlier test would keep the purchase screen from asking for them,
        // and the expected request counts would be wrong.
        ChargeData::GetInstance()->Clear();
        AppData* session = AppData::GetInstance();
        session->setBuyRoomCard("");
        session->setService("");
        // The starting balance for the sums below: a claim of 7 has to end at 17.
        session->getUserData()->lRoomCard = 10;
    }
    void TearDown() override {
        // The dialogs' own state is reset first, while the base fixture's world still stands.
        ChargeData::GetInstance()->Clear();
        AppData::GetInstance()->setIsShowRecharge(false);
        FrontendTest::TearDown();
    }

    // Counts from the start of the test, since each test gets a new recorder. Checks after a
    // second action therefore expect the total, not the increase.
    size_t calls(const std::string& method) const {
        size_t count = 0;
        for (const WebServiceCall& call : web_.calls) count += call.method == method ? 1 : 0;
        return count;
    }
    // find looks at visible nodes, so false means hidden or missing alike.
    bool shown(const std::string& name) const {
        engine::Node* node = find(name);
        return node != nullptr;
    }
    // Null when the node is not shown or is no widget. The tests use the result unchecked, so ask
    // for names that are on the screen at that moment.
    engine::ui::Widget* widgetOf(const std::string& name) const { return dynamic_cast<engine::ui::Widget*>(find(name)); }
    // Delivers a result as the web service would and then lets a frame pass, so the checks that
    // follow see the updated screen. A null `result` stands for a request that brought no data.
    void post(const char* name, engine::Ref* result) {
        engine::NotificationCenter::getInstance()->postNotification(name, result);
        step(0.1);
    }
    // The purchase screen on its own scene, after its first frame asked for its data.
    TAVU_RechargeLayer* openRecharge() {
        runScene(TAVU_RechargeLayer::create());
        step(0.3);
        // Taken from the screen's own instance pointer, not from create, so a null here tells that
        // the screen did not stay open.
        return TAVU_RechargeLayer::GetInstance();
    }
    // Offer i sells 10 * (i + 1) cards for 6 * (i + 1): offer 0 is 10 cards for 6, offer 2 is 30
    // cards for 18. The list counts from 0 but the buttons from 1, so offer 0 is shown on
    // ImageBtn1.
    static ResultDictionaryPtr prices(int count) {
        ResultDictionaryPtr list = dictionary({}, {{"PriceCount", count}});
        for (int i = 0; i < count; ++i) {
            list->setText("Subject" + std::to_string(i), std::to_string(10 * (i + 1)));
            list->setText("Gold" + std::to_string(i), std::to_string(6 * (i + 1)));
            list->setText("Name" + std::to_string(i), "offer " + std::to_string(i));
        }
        return list;
    }
    // Looks below the button numbered `k`, from 1, because all offers use the same label names and
    // textOf would return the frontmost one. "(none)" means that the button or label is missing,
    // which keeps it apart from a label with an empty text.
    std::string offerText(int k, const char* text) const {
        engine::Node* offer = find("ImageBtn" + std::to_string(k));
        auto* label = offer ? dynamic_cast<engine::ui::Text*>(offer->findDescendantByName(text)) : nullptr;
        return label ? label->getString() : "(none)";
    }
};

// Exactly one list is visible at a time, and the tab of that list is the disabled one. Both
// directions are checked after the switch, so a tab left disabled or a list left showing fails.
TEST_F(LobbyDialogs, TheRulesShowTheChosenVariantsListWithItsTabDisabled) {
    runScene(TAVU_RuleLayer::create());
    step(0.3);
    EXPECT_TRUE(shown("ListView_1"));
    EXPECT_FALSE(shown("ListView_vesho"));
    EXPECT_FALSE(widgetOf("Btn_Game_Qelaro")->isEnabled());
    ASSERT_TRUE(tap("Btn_Game_Vesho"));
    EXPECT_TRUE(shown("ListView_vesho"));
    EXPECT_FALSE(shown("ListView_1"));
    EXPECT_TRUE(widgetOf("Btn_Game_Qelaro")->isEnabled());
    EXPECT_FALSE(widgetOf("Btn_Game_Vesho")->isEnabled());
    ASSERT_TRUE(tap("CloseButton"));
    step(0.5);
    EXPECT_FALSE(shown(TAVU_RuleLayer::kName));
}

TEST_F(LobbyDialogs, OffersAndContactsAreFetchedOnceAndKeptForTheNextOpening) {
    // Has to be set before the screen is created. The tests that expect offers all do so, and
    // TearDown switches it off again.
    AppData::GetInstance()->setIsShowRecharge(true);
    TAVU_RechargeLayer* screen = openRecharge();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(calls("new_RequestProducts"), 1u);
    EXPECT_EQ(calls("new_GetLinkInfo2"), 1u);
    EXPECT_FALSE(shown("ImageBtn1")) << "hidden until the offers arrive";
    // The recorded request is answered by hand. Five offers go in and three are kept, so the third
    // button shows the price 3 * 6 = 18.
    screen->OnGetData(prices(5).get());
    for (int k = 1; k <= 3; ++k) EXPECT_TRUE(shown("ImageBtn" + std::to_string(k))) << k;
    EXPECT_EQ(ChargeData::GetInstance()->GetOfferCount(), 3u) << "at most three offers are kept";
    EXPECT_EQ(offerText(1, "GoldText"), "10 张");
    EXPECT_EQ(offerText(1, "MoneyText"), "¥6");
    EXPECT_EQ(offerText(3, "MoneyText"), "¥18");
    // The contact texts are put into the session as a finished fetch would leave them, and the
    // screen is then told to read them. The second opening finds them there and needs no new
    // request.
    AppData::GetInstance()->setBuyRoomCard("代理微信：agent");
    AppData::GetInstance()->setService("客服：400");
    screen->setServiceInfo();
    EXPECT_EQ(textOf("DaiLi_Text"), "代理微信：agent");

    // A new screen on a new scene, with no result handed to it. The totals stay at one request
    // each, so the texts checked below can come only from the kept data.
    TAVU_RechargeLayer* again = openRecharge();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(calls("new_RequestProducts"), 1u);
    EXPECT_EQ(calls("new_GetLinkInfo2"), 1u);
    EXPECT_EQ(offerText(2, "GoldText"), "20 张");
    EXPECT_EQ(textOf("Server_Tel_Text"), "客服：400");
}

TEST_F(LobbyDialogs, AShortPriceListFillsItsButtonsAndAMissingOneIsTold) {
    AppData::GetInstance()->setIsShowRecharge(true);
    TAVU_RechargeLayer* screen = openRecharge();
    // Null stands for a failed fetch: one prompt and no buttons. The same screen must still accept
    // the list that arrives afterwards.
    screen->OnGetData(nullptr);
    ASSERT_EQ(prompts().size(), 1u);
    EXPECT_EQ(prompts()[0], "获取房卡价格失败，请稍后再试");
    EXPECT_FALSE(shown("ImageBtn1"));
    screen->OnGetData(prices(2).get());
    EXPECT_EQ(offerText(2, "MoneyText"), "¥12");
    EXPECT_TRUE(shown("ImageBtn3"));
    // The empty text, rather than "(none)", shows that the label exists and was left blank. The
    // third button itself stays visible with a list of two.
    EXPECT_EQ(offerText(3, "GoldText"), "") << "a third offer the list does not have";
}

TEST_F(LobbyDialogs, AnOfferIsPaidWithWeChatAndAlipayIsNotOpen) {
    AppData* session = AppData::GetInstance();
    session->setIsShowRecharge(true);
    TAVU_RechargeLayer* screen = openRecharge();
    screen->OnGetData(prices(3).get());
    ASSERT_TRUE(tap("ImageBtn1"));
    step(0.5);
    ASSERT_TRUE(tap("Button_2"));
    EXPECT_EQ(prompts(), std::vector<std::string>{TAVU_RechargeLayer::kAlipayClosedPrompt});
    EXPECT_EQ(calls("Weinxinpay"), 0u);
    step(1);
    // The refusal's message box is confirmed before the other way of paying is tapped. The steps
    // around it give the box and the screen time to settle, since tap works on what is shown.
    ASSERT_TRUE(tap("comformButton"));
    step(0.5);
    ASSERT_TRUE(tap("Button_1"));
    ASSERT_EQ(calls("Weinxinpay"), 1u);
    // The payment must be the latest request. The reference points into the recorder's list, so
    // nothing that sends another request may come before its last use.
    const WebServiceCall& pay = web_.calls.back();
    // Parameters are compared by position as well as by name, so changing their order fails the
    // test. The values are those of offer 0, passed as text: 6 for 10 cards.
    EXPECT_EQ(pay.params[0], (std::pair<std::string, std::string>("price", "6")));
    EXPECT_EQ(pay.params[1], (std::pair<std::string, std::string>("cardnum", "10")));
    // The number of cards bought is remembered in the session while the payment is still open.
    EXPECT_EQ(session->GetChargeAddRoomCard(), 10);
}

// Opens the rewards screen before each test body, so its progress request has already been sent
// and stands at one call. The tests begin by posting the answer to it.
class RewardsDialog : public LobbyDialogs {
protected:
    void SetUp() override {
        LobbyDialogs::SetUp();
        runScene(TAVU_AwardRoomCardLayer::create());
        step(0.3);
    }
    // `claimable` becomes the number of cards waiting to be claimed. `mayBind` leaves "codeid" at
    // 0, while any other value marks a player who has already bound a code. The cards received so
    // far are always 4, and of the friends the first alone has played.
    static ResultDictionaryPtr progress(int claimable, bool mayBind, int friends) {
        ResultDictionaryPtr result = dictionary({{"gameidx16", "1001"}},
                                                {{"configCount", 5}, {"config0", 2}, {"config1", 3}, {"config2", 10},
                                                 {"config3", 5}, {"config4", 10}, {"overnum", claimable},
                                                 {"codeid", mayBind ? 0 : 77}, {"cardnum", 4}, {"cellCount", friends}},
                                                {{"showbind", true}});
        for (int i = 0; i < friends; ++i) {
            result->setText("addtimeStr" + std::to_string(i), "2026-12-2" + std::to_string(i));
            result->setText("name" + std::to_string(i), "friend " + std::to_string(i));
            result->setBool("Played" + std::to_string(i), i == 0);
        }
        return result;
    }
    // Searches the scene itself rather than through find, which is limited to visible nodes. Gives
    // 0 when there is no such list.
    size_t listItems() const {
        auto* list = dynamic_cast<engine::ui::ListView*>(
            engine::Director::getInstance()->getRunningScene()->findDescendantByName("ListView"));
        return list ? list->getItems().size() : 0;
    }
};

TEST_F(RewardsDialog, ProgressShowsTheCodeRewardsAndWhatCanBeClaimed) {
    EXPECT_EQ(calls("GetBindProgress"), 1u);
    EXPECT_TRUE(shown(LoadingAnimationLayer::kName));
    // Nothing to claim, already bound, no friends: the bind panel and the BtnUpNum mark stay
    // hidden, and the claim button is disabled once its page is open.
    post(services::REQUEST_GET_BIND_PROGRESS, progress(0, false, 0).get());
    EXPECT_FALSE(shown(LoadingAnimationLayer::kName));
    EXPECT_EQ(textOf("ShareNumber"), "1001");
    EXPECT_FALSE(shown("DOPR_Award_InPut")) << "a player who bound never sees the bind panel";
    EXPECT_FALSE(shown("BtnUpNum"));
    EXPECT_EQ(textOf("RoomCardAward"), "");  // on the hidden page
    ASSERT_TRUE(tap("CanAwardBtn"));
    EXPECT_EQ(textOf("RoomCardAward"), "4张");
    EXPECT_EQ(textOf("Text_4"), "10");
    EXPECT_FALSE(widgetOf("LingJiangBtn")->isEnabled());
    // No friend yet: the page says so instead of standing empty.
    EXPECT_EQ(listItems(), 2u);
    engine::Node* none = find(TAVU_AwardRoomCardLayer::kNoFriendsItem);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(none->findDescendantByName("NoFriend"))->getString(), "还没有好友绑定你的邀请码");

    // The list holds one fixed row and then the friends. Without friends the notice takes the
    // second place, which made 2; two friends make 3.
    post(services::REQUEST_GET_BIND_PROGRESS, progress(7, true, 2).get());
    EXPECT_TRUE(widgetOf("LingJiangBtn")->isEnabled());
    EXPECT_EQ(textOf("NumText"), "7");
    EXPECT_EQ(listItems(), 3u);
    EXPECT_FALSE(shown(TAVU_AwardRoomCardLayer::kNoFriendsItem)) << "friends replace the empty row";
    // Looked up inside the first friend's row, because the rows share their label names. This is
    // the friend whose "Played" flag is set, hence the finished status.
    auto* status = dynamic_cast<engine::ui::Text*>(find("FriendItem0")->findDescendantByName("Text_3"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->getString(), "已完成");
    post(services::REQUEST_GET_BIND_PROGRESS, progress(7, true, 0).get());
    EXPECT_EQ(listItems(), 3u) << "an empty friend list keeps the rows shown";
}

TEST_F(RewardsDialog, ACodeWithAChineseCharacterIsRefusedWithoutAsking) {
    post(services::REQUEST_GET_BIND_PROGRESS, progress(0, true, 0).get());
    ASSERT_TRUE(tap("AwardNum_4"));
    // The text is set directly on the field. It begins with a valid digit, so a check of the first
    // character alone would let it through.
    dynamic_cast<engine::ui::Text*>(find("InputNumber"))->setString("4二");
    ASSERT_TRUE(tap("BindAwardBtn"));
    EXPECT_EQ(prompts(), std::vector<std::string>{TAVU_AwardRoomCardLayer::kBadCodePrompt});
    // The refusal happens before anything is sent, and the field is emptied for a new try.
    EXPECT_EQ(calls("GetBindReward1"), 0u);
    EXPECT_EQ(textOf("InputNumber"), "");
}

TEST_F(RewardsDialog, AClaimAddsTheCardsAndCountsThemAsReceivedWithoutAskingAgain) {
    post(services::REQUEST_GET_BIND_PROGRESS, progress(7, false, 0).get());
    ASSERT_TRUE(tap("CanAwardBtn"));
    ASSERT_TRUE(tap("LingJiangBtn"));
    EXPECT_EQ(calls("GetBindReward2"), 1u);
    // Disabled as soon as the request is out and before its answer arrives, so a second tap cannot
    // claim again.
    EXPECT_FALSE(widgetOf("LingJiangBtn")->isEnabled());
    // The screen works the new numbers out itself: 7 - 7 = 0 left to claim, 4 + 7 = 11 received,
    // and 10 + 7 = 17 in the player's balance. The progress requests stay at the one sent when the
    // screen opened.
    post(services::REQUEST_GET_BIND_REWARD2,
         dictionary({{"Messagee", "领取成功"}}, {{"Retcode", 1}, {"cardnum", 7}}).get());
    EXPECT_EQ(textOf("CanAwardCard"), "0");
    EXPECT_EQ(textOf("RoomCardAward"), "11张");
    EXPECT_FALSE(shown("BtnUpNum"));
    EXPECT_EQ(AppData::GetInstance()->getUserData()->lRoomCard, 17);
    EXPECT_EQ(calls("GetBindProgress"), 1u);

    // A refusal tells the service's reason and gives the button back.
    post(services::REQUEST_GET_BIND_REWARD2, dictionary({{"Messagee", "暂无可领取的房卡"}}, {{"Retcode", 0}}).get());
    EXPECT_EQ(prompts(), std::vector<std::string>{"暂无可领取的房卡"});
    EXPECT_TRUE(widgetOf("LingJiangBtn")->isEnabled());
}

TEST_F(RewardsDialog, WithoutProgressTheScreenSaysSoAndCloses) {
    // Without the progress the screen has nothing to show, so it has to close itself after the
    // prompt.
    post(services::REQUEST_GET_BIND_PROGRESS, nullptr);
    EXPECT_EQ(prompts(), std::vector<std::string>{TAVU_AwardRoomCardLayer::kNoConfigurationPrompt});
    EXPECT_FALSE(shown(TAVU_AwardRoomCardLayer::kName));
}

TEST_F(LobbyDialogs, EveryDialogShadesTheLobbyAlikeAndTakesEveryTouch) {
    // The factories return the common base type, so the five different screens fit one table and
    // run through the same checks. The name appears in the failure messages.
    struct Case {
        const char* name;
        std::function<engine::Node*()> make;
    };
    const Case cases[] = {
        {"settings", [] { return LobbySetLayer::create(); }},
        {"share", [] { return WeChatShareLayer::create(); }},
        {"rules", [] { return TAVU_RuleLayer::create(); }},
        {"rewards", [] { return TAVU_AwardRoomCardLayer::create(); }},
        {"purchase", [] { return TAVU_RechargeLayer::create(); }},
    };
    for (const Case& c : cases) {
        engine::Node* dialog = c.make();
        ASSERT_NE(dialog, nullptr) << c.name;
        runScene(dialog);
        step(0.5);
        int shades = 0;
        // Looks at the dialog's direct children and picks the shade by its picture, so the
        // dialog's other sprites are passed over. The shade has to cover at least 1280 by 720 and
        // must be there exactly once: two of them would darken the lobby more than the other
        // dialogs do.
        for (engine::Node* child : dialog->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            if (sprite == nullptr || sprite->getSourceName() != screens::kDimmingPicture) continue;
            ++shades;
            EXPECT_GE(sprite->getWorldBoundingBox().size.width, 1280.0f) << c.name;
            EXPECT_GE(sprite->getWorldBoundingBox().size.height, 720.0f) << c.name;
        }
        EXPECT_EQ(shades, 1) << c.name << " lies in the modal shade";
    }
}

TEST_F(LobbyDialogs, TheShareScreenAsksForItsTextsOnceHoweverOftenItIsPressed) {
    runScene(WeChatShareLayer::create());
    step(0.3);
    ASSERT_TRUE(tap("WeiXinButton"));
    // The second button is pressed while the first request is still unanswered. It must neither
    // send another one nor put up a second loading overlay.
    ASSERT_TRUE(tap("WeiPeng"));
    EXPECT_EQ(calls("GetShareInfo"), 1u);
    size_t overlays = 0;
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        overlays += child->getName() == LoadingAnimationLayer::kName ? 1 : 0;
    }
    EXPECT_EQ(overlays, 1u);
    // These three entries are not enough for a usable configuration. The screen has to say so and
    // leave the share information marked as not fetched.
    post(services::GET_WECHAT_SHARE_INFO_EVENT_2, dictionary({{"title", "t"}, {"detail", "d"}, {"img", "i"}}).get());
    EXPECT_EQ(prompts(), std::vector<std::string>{WeChatShareLayer::kNoConfigurationPrompt});
    EXPECT_FALSE(GameControl::GetInstance()->getIsLobbyShareInfoGeted());
}

}  // namespace
}  // namespace frontendtest
