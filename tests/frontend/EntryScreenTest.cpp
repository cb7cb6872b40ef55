// The entry screen: the first-run disclaimer, the WeChat button's answers, the link start, the
// web sign-in's answer and the login announcement.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppData.h"
#include "app/GameCfg.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/Button.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/SceneLoader.h"
#include "frontend/TAVU_EntryLayer.h"
#include "net/protocol/StoredAccount.h"
#include "platform/HostBridge.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"
#include "tests/frontend/FrontendFixture.h"

namespace frontendtest {
namespace {

// Takes the place of the host platform and notes the name of each method called. The class name is
// ignored and success is reported every time. The list belongs to the caller and must outlive this
// object.
class RecordingHost : public platform::HostBridge {
public:
    explicit RecordingHost(std::vector<std::string>* calls) : calls_(calls) {}
    bool callStatic(const std::string&, const std::string& method) override {
        calls_->push_back(method);
        return true;
    }

private:
    std::vector<std::string>* calls_;
};

// Runs the entry screen against a recording host, so a test can tell a sign-in handed to the host
// from one that goes straight to the loading scene.
class EntryScreen : public FrontendTest {
protected:
    void SetUp() override {
        FrontendTest::SetUp();
        // The bridge is global, so the one in place is kept and handed back at the end.
        previousHost_ = platform::setHostBridge(std::make_unique<RecordingHost>(&hostCalls));
    }
    void TearDown() override {
        // The base tears the scenes down while the recording host is still installed; the previous
        // bridge returns after that, before the list the recorder points to is destroyed.
        FrontendTest::TearDown();
        platform::setHostBridge(std::move(previousHost_));
    }
    // The entry scene with the disclaimer already seen.
    void showEntry() {
        // False means that the disclaimer has been seen. It must be stored before the scene is
        // created, or the disclaimer would come up over the screen.
        engine::UserDefault::getInstance()->setBoolForKey(TAVU_EntryLayer::kDisclaimerSetting, false);
        engine::Director::getInstance()->runWithScene(TAVU_EntryLayer::createScene());
        step(0.1);
    }
    // True just for the loading scene in its WeChat sign-in mode; another scene, no scene or
    // another mode gives false.
    static bool loaderShown() {
        auto* loader = dynamic_cast<SceneLoader*>(engine::Director::getInstance()->getRunningScene());
        return loader != nullptr && loader->getMode() == SCENE_WECHAT_LOGIN;
    }
    // Null when the button is missing or hidden, because the search skips what is not visible.
    engine::ui::Button* weChatButton() const {
        return dynamic_cast<engine::ui::Button*>(find(TAVU_EntryLayer::kWeChatButtonName));
    }

    std::vector<std::string> hostCalls;

private:
    std::unique_ptr<platform::HostBridge> previousHost_;
};

TEST_F(EntryScreen, TheDisclaimerIsShownOnTheFirstStartOnly) {
    engine::Director::getInstance()->runWithScene(TAVU_EntryLayer::createScene());
    step(0.1);
    EXPECT_NE(find("DisclaimerLayer"), nullptr);
    // The setting is already off while the disclaimer is still up, before the button is tapped.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(TAVU_EntryLayer::kDisclaimerSetting, true));
    ASSERT_TRUE(tap("comformButton"));
    EXPECT_EQ(find("DisclaimerLayer"), nullptr);

    engine::Director::getInstance()->replaceScene(TAVU_EntryLayer::createScene());
    step(0.1);
    // Proves that the entry screen is really there, so the missing disclaimer below is not just an
    // empty scene.
    EXPECT_NE(find(TAVU_EntryLayer::kName), nullptr);
    EXPECT_EQ(find("DisclaimerLayer"), nullptr);
}

TEST_F(EntryScreen, ShowsTheVersionAndTheBuildLabelWhenTheConfigurationAsksForIt) {
    AppData::GetInstance()->setAppVersion("2.3.4");
    const std::string config =
        "<c><ShowBuild>1</ShowBuild><BuildTime>20261224</BuildTime><Android_Server>127.0.0.1</Android_Server>"
        "<Android_Url>http://127.0.0.1:1/soap</Android_Url><LoginServerPort>1</LoginServerPort></c>";
    // The configuration has to be read before the screen is built, as its labels are expected to
    // be filled in from it.
    GameCfg::GetInstance()->readCfgFromData("test", config.data(), config.size());
    showEntry();
    EXPECT_EQ(textOf(TAVU_EntryLayer::kVersionLabelName), "v2.3.4");
    EXPECT_EQ(textOf(TAVU_EntryLayer::kBuildLabelName), "build:20261224\nsever:127.0.0.1\nweb:http://127.0.0.1:1/soap");
    // The version lives in a shared object and the fixture does not reset it, so it is put back
    // for later tests.
    AppData::GetInstance()->setAppVersion("");
}

// Walks through the button's decisions. Missing WeChat or a cleared agreement gives a prompt and
// nothing else, even with a usable account. After that, a stored account with a user id of 0 or an
// empty password leads to the host's LoginWX, and one with both, such as 5 and "pw", leads to the
// loading scene.
TEST_F(EntryScreen, TheWeChatButtonSignsInTheWayTheStoredAccountAllows) {
    struct Case {
        const char* what;
        bool weChatInstalled;
        bool agreementAccepted;
        protocol::WeChatAccount stored;
        std::vector<std::string> prompts;
        std::vector<std::string> hostCalls;
        bool loader;
    };
    const std::vector<Case> cases = {
        {"no WeChat", false, true, {5, "pw"}, {"请先安装微信"}, {}, false},
        {"agreement cleared", true, false, {5, "pw"}, {"请同意用户协议！"}, {}, false},
        {"no user id", true, true, {0, "pw"}, {}, {"LoginWX"}, false},
        {"no password", true, true, {5, ""}, {}, {"LoginWX"}, false},
        {"usable account", true, true, {5, "pw"}, {}, {}, true},
    };
    for (const Case& c : cases) {
        // Both records grow over the whole test, so they are emptied for each case.
        log_.clear();
        hostCalls.clear();
        AppData::GetInstance()->setIsWXInstall(c.weChatInstalled);
        protocol::storeWeChatAccount(c.stored);
        showEntry();
        // The box starts out ticked, so one tap clears it.
        if (!c.agreementAccepted) {
            ASSERT_TRUE(tap(TAVU_EntryLayer::kAgreementCheckName));
            EXPECT_FALSE(TAVU_EntryLayer::GetInstance()->getAgreementSelectState());
        }
        ASSERT_TRUE(tap(TAVU_EntryLayer::kWeChatButtonName)) << c.what;
        EXPECT_EQ(prompts(), c.prompts) << c.what;
        EXPECT_EQ(hostCalls, c.hostCalls) << c.what;
        EXPECT_EQ(loaderShown(), c.loader) << c.what;
        // Drops the scene, so that the next case starts with a new screen and a button that is not
        // resting from the last tap.
        engine::Director::getInstance()->reset();
    }
}

TEST_F(EntryScreen, TheWeChatButtonRestsForTwoSecondsAfterStartingASignIn) {
    showEntry();
    ASSERT_TRUE(tap(TAVU_EntryLayer::kWeChatButtonName));
    EXPECT_FALSE(weChatButton()->isEnabled());
    // The result is ignored on purpose: the helper returns true for a button it can find, whether
    // or not the button reacts.
    tap(TAVU_EntryLayer::kWeChatButtonName);
    EXPECT_EQ(hostCalls, std::vector<std::string>{"LoginWX"}) << "a tap while it rests does nothing";
    // The taps have already used up a few frames, so 1.8 s more stays short of two seconds and the
    // next 0.2 s passes them.
    step(1.8);
    EXPECT_FALSE(weChatButton()->isEnabled());
    step(0.2);
    EXPECT_TRUE(weChatButton()->isEnabled());
}

TEST_F(EntryScreen, TheAuthorisationCodeStartsTheWebSignInUnderOneOverlay) {
    showEntry();
    TAVU_EntryLayer::onWeChatAuthorised("code-1");
    // The same code delivered twice must not stack a second overlay.
    TAVU_EntryLayer::onWeChatAuthorised("code-1");
    ASSERT_TRUE(asked(web_, "SendRequestUserLoginWithWX"));
    EXPECT_EQ(web_.calls.back().params.back().second, "code-1");
    int overlays = 0;
    // Counted by hand, because the search by name returns a single node and could not reveal a
    // duplicate.
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
        if (child->getName() == LoadingAnimationLayer::kName) ++overlays;
    }
    EXPECT_EQ(overlays, 1);
}

TEST_F(EntryScreen, TheWebSignInsAnswerDecidesWhatFollows) {
    struct Case {
        const char* what;
        ResultDictionaryPtr answer;
        std::vector<std::string> prompts;
        bool loader;
    };
    // Builds an answer the way the web service would deliver it. The keys are plain strings, so
    // Messagee has to stay spelled exactly like this.
    auto answer = [](int retcode, const std::string& message) {
        auto result = ResultDictionary::make();
        result->setInteger("Retcode", retcode);
        result->setText("Messagee", message);
        return result;
    };
    const std::vector<Case> cases = {
        {"no usable answer", nullptr, {"获取登录信息失败，请稍后再试！"}, false},
        {"refused", answer(0, "微信授权无效，请重新登录"), {"微信授权无效，请重新登录"}, false},
        {"signed in", answer(1, "登录成功"), {}, true},
    };
    for (const Case& c : cases) {
        log_.clear();
        // Stored anew for each case, so that the check below can tell whether the answer wiped the
        // password.
        protocol::storeWeChatAccount({100001, "issued"});
        showEntry();
        // Puts up the overlay of a request under way; each outcome must take it down again.
        TAVU_EntryLayer::GetInstance()->addLoadingLayer(true);
        // The first case posts a null object, which the screen must handle like a failed request.
        engine::NotificationCenter::getInstance()->postNotification(services::GET_USER_LOGIN_WITH_WECHAT, c.answer.get());
        step(0.1);
        EXPECT_EQ(prompts(), c.prompts) << c.what;
        EXPECT_EQ(loaderShown(), c.loader) << c.what;
        // A failed sign-in empties the stored password, while a successful one keeps it.
        EXPECT_EQ(protocol::storedWeChatAccount().password.empty(), !c.loader) << c.what;
        EXPECT_EQ(find(LoadingAnimationLayer::kName), nullptr) << c.what;
        engine::Director::getInstance()->reset();
    }
}

TEST_F(EntryScreen, ALinkStartWithAStoredAccountGoesStraightToTheLoadingScene) {
    protocol::storeWeChatAccount({100001, "pw"});
    // The link has to be set before the screen is shown, since nothing is tapped in this test.
    AppData::GetInstance()->SetURLScheme("123456");
    showEntry();
    EXPECT_NE(find(LoadingAnimationLayer::kName), nullptr);
    // With the 0.1 s spent on showing the screen, 1.4 s have passed here and 1.65 s after the next
    // step, so the switch must fall between the two.
    step(1.3);
    EXPECT_FALSE(loaderShown());
    step(0.25);
    EXPECT_TRUE(loaderShown());
    // The stored account is enough, so the host is not asked to sign in.
    EXPECT_TRUE(hostCalls.empty());
}

TEST_F(EntryScreen, TheAnnouncementIsShownOnlyWhileTheEntryScreenIsUp) {
    showEntry();
    step(1.0);
    EXPECT_TRUE(asked(web_, "GetLoginAnnouncement"));
    auto text = ResultDictionary::make();
    text->setInteger("isShow", 1);
    // The bar separates lines; each line is shown with an indent in front and a line break behind.
    text->setText("Notice", "维护通知|今晚十点");
    TAVU_EntryLayer::GetInstance()->showLoginAnnouncement(text.get());
    EXPECT_EQ(textOf("announcementText"), "       维护通知\n       今晚十点\n");
    ASSERT_TRUE(tap("closeButton"));
    EXPECT_EQ(find("TextAnnouncementLayer"), nullptr);

    // Fetched while the screen is up; the pushed scene covers it but leaves it on the stack, so
    // the pointer stays usable.
    TAVU_EntryLayer* entry = TAVU_EntryLayer::GetInstance();
    engine::Director::getInstance()->pushScene(engine::Scene::create());
    step(0.1);
    entry->showLoginAnnouncement(text.get());
    engine::Director::getInstance()->popScene();
    step(0.1);
    // Checked after returning, because the search looks at the running scene; it also shows that
    // the announcement was dropped and not put off.
    EXPECT_EQ(find("TextAnnouncementLayer"), nullptr);
}

}  // namespace
}  // namespace frontendtest
