// The desktop host: WeChat authorisation answered on the next frame with the configured code and
// turned into the web-service sign-in, the installed apps reported, and the device services a
// desktop lacks logged and shown as a short note.
#include <gtest/gtest.h>

#include "app/AppData.h"
#include "app/HostEntryHandlers.h"
#include "engine/render/Presentation.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "platform/DesktopHost.h"
#include "platform/HostClasses.h"
#include "platform/HostNote.h"
#include "platform/SandboxPaymentSheet.h"
#include "tests/engine/DirectorFixture.h"
#include "tests/platform/RecordingWebService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace {

using platform::hostclass::kAppActivity;
using platform::hostclass::kJniPayHelper;

// Runs each test with a desktop host as the host bridge and a recording web service in place of
// the real one. Calls go in through hostBridge(); their effects are seen in service_, AppData, the
// log or the running scene.
class DesktopHostTest : public enginetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        engine::installPresentation();
        installHostEntryHandlers();
        platform::DesktopHostSettings settings;
        settings.wechatCode = "wx-code-7";
        settings.externalFolder = "/tmp/desktop-sdcard";
        settings.appVersion = "1.0.0";
        auto host = std::make_unique<platform::DesktopHost>(settings);
        // The bridge takes ownership in the next line, so this plain pointer is kept for calls
        // such as announceDevice, which go to the host directly. It is valid until TearDown
        // replaces the bridge.
        host_ = host.get();
        platform::setHostBridge(std::move(host));
        AppData::GetInstance()->setWebServiceRequests(&service_);
        // The notes are looked up among the running scene's children, so a scene has to be running
        // before a test makes its first host call.
        director()->runWithScene(engine::Scene::create());
        director()->stepFrames(1);
    }
    void TearDown() override {
        // AppData holds a plain pointer to service_, a member of this fixture, so it must be
        // cleared before the fixture goes away.
        AppData::GetInstance()->setWebServiceRequests(nullptr);
        platform::setHostBridge(nullptr);
        platform::setHostEntries(nullptr);
        DirectorTest::TearDown();
    }

    // Gives null when the scene has no note, and also when the node with that name is not a Label.
    // It needs a running scene.
    engine::Label* note() const {
        return dynamic_cast<engine::Label*>(director()->getRunningScene()->getChildByName(platform::kHostNoteName));
    }

    platform::DesktopHost* host_ = nullptr;
    platformtest::RecordingWebService service_;
};

TEST_F(DesktopHostTest, LoginWXSignsInWithTheConfiguredCodeOnTheNextFrame) {
    EXPECT_TRUE(platform::hostBridge().callStatic(kAppActivity, "LoginWX"));
    // Nothing may be requested during the call itself; the answer comes with the next frame.
    EXPECT_TRUE(service_.calls.empty());
    director()->stepFrames(1);
    ASSERT_EQ(service_.calls.size(), 1u);
    EXPECT_EQ(service_.calls[0].method, "UserLoginWithWX");
    const auto& params = service_.calls[0].params;
    ASSERT_FALSE(params.empty());
    EXPECT_EQ(params.back(), (std::pair<std::string, std::string>("Code", "wx-code-7")));
    // Five more frames show that the code is delivered once and the sign-in is not repeated.
    director()->stepFrames(5);
    EXPECT_EQ(service_.calls.size(), 1u);
}

TEST_F(DesktopHostTest, ReportsTheDesktopAndEveryAppInstalled) {
    AppData* data = AppData::GetInstance();
    // Cleared first, so that the true values below must come from announceDevice and not from an
    // earlier state.
    data->setIsWXInstall(false);
    data->setIsDTInstall(false);
    data->setIsZFBSupport(false);
    host_->announceDevice();
    EXPECT_TRUE(data->getIsWXInstall());
    EXPECT_TRUE(data->getIsDTInstall());
    EXPECT_TRUE(data->getIsDTSupport());
    EXPECT_TRUE(data->getIsZFBInstall());
    EXPECT_TRUE(data->getIsZFBSupport());
    EXPECT_EQ(data->getAppVersion(), "1.0.0");
    EXPECT_EQ(data->getPhoneIP(), "127.0.0.1");
    EXPECT_FALSE(data->getSystemVersion().empty());
    EXPECT_EQ(platform::hostBridge().callStaticForString(kAppActivity, "getSDCardPath"), "/tmp/desktop-sdcard");
}

TEST_F(DesktopHostTest, SharesPaymentsAndTheProgressDialogAreLoggedAndNoted) {
    struct Case {
        const char* method;
        std::vector<std::string> arguments;
        const char* logged;
        const char* noted;
    };
    // The logged texts are only the beginning of an entry, which is enough because they are
    // searched for with contains. The noted texts must match in full.
    const Case cases[] = {
        {"ShareLinkToDingTalk", {"113", "2", "房间 123456", "来打牌", "icon.png", "http://127.0.0.1/r"},
         "host: ShareLinkToDingTalk [\"113\", \"2\", \"房间 123456\"", "已分享到钉钉：房间 123456"},
        {"ShareImageToZFB", {"113", "1", "shot.jpg"}, "host: ShareImageToZFB", "图片已分享到支付宝：shot.jpg"},
        {"showProgressDialog", {"正在连接", "0.01", "11"}, "host: showProgressDialog", "请稍候：正在连接"},
        {"Pay", {"1", "a", "b", "c", "d"}, "host: Pay [\"1\", \"a\"", "正在打开支付页面…"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so an entry logged by an earlier case cannot satisfy this
        // one.
        testsupport::LogCapture log;
        EXPECT_TRUE(platform::hostBridge().callStaticWithStrings(kJniPayHelper, c.method, c.arguments)) << c.method;
        EXPECT_TRUE(log.contains(c.logged)) << c.method;
        ASSERT_NE(note(), nullptr) << c.method;
        EXPECT_EQ(note()->getString(), c.noted);
    }
    EXPECT_EQ(director()->getRunningScene()->getChildrenCount(), 1u);  // a newer note replaces the last
    // Steps 0.1 s past the note's lifetime, so the last note must have gone by itself.
    director()->step(platform::kHostNoteSeconds + 0.1);
    EXPECT_EQ(note(), nullptr);

    // This host knows no payer, so a WeChat payment fails at once, and says why in a sheet the
    // player closes (SandboxPaymentTest pays).
    testsupport::LogCapture log;
    // The first argument selects the kind of payment: "1" in the table above gives a note about
    // the payment page, while "2" is the WeChat payment and here opens the failure sheet.
    EXPECT_TRUE(platform::hostBridge().callStaticWithStrings(kJniPayHelper, "Pay", {"2", "1", "prepay-1"}));
    EXPECT_TRUE(log.contains("host: Pay [\"2\", \"1\", \"prepay-1\"]"));
    engine::Node* failure = director()->getRunningScene()->getChildByName(platform::kPaymentFailureName);
    ASSERT_NE(failure, nullptr);
    auto* reason = dynamic_cast<engine::ui::Text*>(failure->findDescendantByName(platform::kPaymentFailureReasonName));
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->getString(), platform::kNotSignedInReason);
    // The failure is told in the sheet alone, without a note beside it.
    EXPECT_EQ(note(), nullptr);
    failure->removeFromParent();

    platform::hostBridge().callStaticWithStrings(kJniPayHelper, "showProgressDialog", {"请稍候", "0.01", "11"});
    EXPECT_NE(note(), nullptr);
    // Closing takes the note away at once; no frame is stepped between this call and the check, so
    // the note's lifetime plays no part.
    EXPECT_TRUE(platform::hostBridge().callStaticWithStrings(kJniPayHelper, "closeProgressDialog", {"3", "0.01", "11"}));
    EXPECT_EQ(note(), nullptr);
}

// A method is known only together with its class. Pay works on kJniPayHelper and LoginWX on
// kAppActivity, but each is refused here on the other class. Refused calls return false, or an
// empty optional for strings, and leave no note.
TEST_F(DesktopHostTest, CallsTheDesktopDoesNotHaveAreSkipped) {
    EXPECT_FALSE(platform::hostBridge().callStaticWithStrings(kJniPayHelper, "OpenCamera", {"1"}));
    EXPECT_FALSE(platform::hostBridge().callStaticWithStrings(kAppActivity, "Pay", {"1"}));
    EXPECT_FALSE(platform::hostBridge().callStatic(kJniPayHelper, "LoginWX"));
    EXPECT_FALSE(platform::hostBridge().callStaticForString(kAppActivity, "getCode").has_value());
    EXPECT_EQ(note(), nullptr);
}

}  // namespace
