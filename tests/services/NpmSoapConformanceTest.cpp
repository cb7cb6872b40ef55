// The web-service client against an independent SOAP 1.1 implementation: the npm `soap` package
// serves the client's WSDL on loopback and checks the credential header and the SOAPAction line
// of every call (see tests/services/npm/soap-peer.js).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "services/MallNetModule.h"
#include "net/protocol/StoredAccount.h"
#include "tests/services/ChildProcess.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using servicetest::describe;

// The node process of the peer.
class NpmSoapPeer {
public:
    // Ends in one of three states: packages not installed, a problem text, or a usable port. The
    // fixture skips the test in the first state and fails it in the second.
    NpmSoapPeer() {
        const auto modules = testsupport::npmModules();
        if (modules.empty()) {
            installed_ = false;
            return;
        }
        // NODE_PATH tells node where to look for packages, so the script can load them from a
        // folder that is not its own.
        process_ = std::make_unique<servicetest::ChildProcess>(
            std::vector<std::string>{"node", (testsupport::sourceDir() / "tests/services/npm/soap-peer.js").string()},
            std::vector<std::string>{"NODE_PATH=" + modules.string()});
        problem_ = process_->problem();
        if (!problem_.empty()) return;
        const std::string line = process_->readLine(15000);
        const size_t colon = line.find(':');
        // Takes the number after the first colon, so a line ending in ":43117" gives 43117.
        // Without a colon, or with no digits after it, the port is 0 and counts as a failure.
        port_ = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
        if (port_ <= 0) problem_ = "the peer did not report its port: " + line;
    }

    bool installed() const { return installed_; }
    const std::string& problem() const { return problem_; }
    // Meaningful only when installed() is true and problem() is empty; otherwise the port may
    // still be 0.
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    std::unique_ptr<servicetest::ChildProcess> process_;
    int port_ = 0;
    bool installed_ = true;
    std::string problem_;
};

// GoogleTest builds a new fixture object for each test, so each test starts its own node process
// and shares no peer state with the others. The peer is declared before the module, which is
// therefore destroyed first.
class NpmSoapConformance : public servicetest::ServiceFixture {
protected:
    void SetUp() override {
        // Runs first so that the engine folders and the queue are set up before the module is
        // created.
        ServiceFixture::SetUp();
        // Missing packages skip the test body rather than fail it, so the suite still runs on
        // machines without them.
        if (!peer_.installed()) GTEST_SKIP() << testsupport::kNpmMissing;
        // Comparing with an empty text makes the failure message show the problem itself.
        ASSERT_EQ(peer_.problem(), "");
        module_ = engine::makeRef<MallNetModule>(MallServiceConfig{peer_.url("/soap"), peer_.url("/pay"),
                                                                   "http://tavuan.local/",
                                                                   ServiceCredentials::fromBuildSettings()});
    }

    // Sends one call and returns its result dictionary in text form.
    std::string call(const std::function<bool(MallNetCallback*)>& issue) {
        // Both locals are written by the completion, which runs inside drainUntil below on this
        // same thread, so no lock is needed.
        bool done = false;
        std::string result;
        auto callback = engine::RefPtr<MallNetCallback>::adopt(MallNetCallback::createWithNoAutoRelease(
            target_.get(), [&](engine::Ref*, ResultDictionary* dictionary) {
                done = true;
                result = describe(dictionary);
            }));
        // "not sent" and "no completion" differ from the "null" that describe gives for a failed
        // call, so a failed comparison shows at which stage the call stopped.
        if (!issue(callback.get())) return "not sent";
        if (!servicetest::drainUntil([&] { return done; }, std::chrono::seconds(20))) return "no completion";
        return result;
    }

    class Target : public engine::Ref {};
    NpmSoapPeer peer_;
    engine::RefPtr<MallNetModule> module_;
    engine::RefPtr<Target> target_ = engine::makeRef<Target>();
};

TEST_F(NpmSoapConformance, MethodsWithAndWithoutParameters) {
    // The title in the answer contains the 130 that was sent, which shows that the parameter
    // reached the service.
    EXPECT_EQ(call([&](MallNetCallback* cb) { return module_->RequestWeChatShareMessage(cb, "130"); }),
              R"({detail:"d",img:"i",title:"share 130",url:"u"})");
    EXPECT_EQ(call([&](MallNetCallback* cb) { return module_->RequestGetBindMode(cb); }), "{Content:true}");
}

TEST_F(NpmSoapConformance, SpecialCharactersArriveAsCharacters) {
    // The service joins the three received values with bars. describe does not escape, so the
    // quote inside the message appears bare in the expected text.
    EXPECT_EQ(call([&](MallNetCallback* cb) { return module_->RequestGetBindReward1(cb, "1001", "p<w>d", "a&b<c>\"d'e"); }),
              R"({Messagee:"1001|p<w>d|a&b<c>"d'e",Retcode:1,cardnum:3})");
}

TEST_F(NpmSoapConformance, ThePaymentMethodGoesToThePaymentAddress) {
    // The expected name is not ASCII, so this also checks that UTF-8 text passes through unharmed.
    EXPECT_EQ(call([&](MallNetCallback* cb) { return module_->PriceInfoRequest(cb, "1301", "2"); }),
              R"({Gold0:"6",Name0:"10张房卡",PriceCount:1,Subject0:"10"})");
}

TEST_F(NpmSoapConformance, AReplayRecordIsReadBack) {
    // The game, room and round numbers sent here come back inside dataList, and the names check
    // both markup characters and non-ASCII text.
    EXPECT_EQ(call([&](MallNetCallback* cb) { return module_->RequestRepInfo(cb, "1001", "pw", "123456789012", "654321", "2"); }),
              R"({Messagee:"",Retcode:1,dataList:{GameNum:"123456789012",HandCard:"A:0:1:2:3,M:0:1:17:3",)"
              R"(OutCard:"0:O:1,0:F:1:-1:0:0",PlayNum:"2",RoomNum:"654321"},userListSize:2,userList_0:{ChairID:"0",)"
              R"(UserID:"1001",UserName:"甲<&>",WinScore:"-3",isCurrent:"1"},userList_1:{ChairID:"1",UserID:"2",)"
              R"(UserName:"乙",WinScore:"3",isCurrent:"0"}})");
}

TEST_F(NpmSoapConformance, TheWeChatSignInStoresTheAccount) {
    EXPECT_EQ(call([&](MallNetCallback* cb) { return module_->RequestUserLoginWithWX(cb, "130", "0", "code-42"); }),
              R"({Messagee:"",Password:"pw-code-42",Retcode:1,UserID:700007})");
    // Read from the store, not from the answer: signing in must have saved the account as a side
    // effect, in the fixture's temporary folder.
    const protocol::WeChatAccount stored = protocol::storedWeChatAccount();
    EXPECT_EQ(stored.userID, 700007u);
    EXPECT_EQ(stored.password, "pw-code-42");
}

TEST_F(NpmSoapConformance, WrongCredentialsGetAFaultAndNull) {
    // Differs from the fixture's module in its credentials. Assigning it to module_ makes the call
    // below use it.
    auto module = engine::makeRef<MallNetModule>(
        MallServiceConfig{peer_.url("/soap"), peer_.url("/pay"), "http://tavuan.local/", {"tavuansoap", "wrong-password1"}});
    module_ = module;
    EXPECT_EQ(call([&](MallNetCallback* cb) { return module_->RequestGetBindMode(cb); }), "null");
}

TEST_F(NpmSoapConformance, TheCommandLineCallStoresTheAccountInItsDataFolder) {
    // A folder apart from the fixture's own, so an account found in it can only have come from the
    // command.
    testsupport::TempDir data;
    testsupport::writeFile(data / "GameCfg.xml", "<GameCfg><Android_Url>" + peer_.url("/soap") +
                                                      "</Android_Url><Android_Pay_Url>" + peer_.url("/pay") +
                                                      "</Android_Pay_Url><DefaultNamespace>http://tavuan.local/"
                                                      "</DefaultNamespace></GameCfg>");
    const std::string command = testsupport::cliPath().string() + " --config " + (data / "GameCfg.xml").string() +
                                " --data " + data.str() + " soap UserLoginWithWX kindid=130 siteid=0 Code=abc";
    const auto run = testsupport::runCommand(command);
    EXPECT_EQ(run.exitCode, 0);
    // The password is masked in the printed result, while the real one must still reach the store,
    // as checked below.
    EXPECT_EQ(run.lines, (std::vector<std::string>{R"({"Messagee":"","Password":"***","Retcode":1,"UserID":700003})"}));
    // Until here both stores of this process point at the fixture's folder. They must be switched
    // to the command's folder before the account is read.
    engine::UserDefault::getInstance()->setDirectory(data.str());
    engine::ProtectedStore::getInstance()->setDirectory(data.str());
    const protocol::WeChatAccount stored = protocol::storedWeChatAccount();
    // The code differs from the one in the sign-in test above, and so do the expected ID and
    // password; an account left by that test would not pass.
    EXPECT_EQ(stored.userID, 700003u);
    EXPECT_EQ(stored.password, "pw-abc");

    // Discarding standard error leaves just the printed result in the compared lines.
    const auto mode = testsupport::runCommand(testsupport::cliPath().string() + " --config " +
                                                 (data / "GameCfg.xml").string() + " --data " + data.str() +
                                                 " soap GetBindMode 2>/dev/null");
    EXPECT_EQ(mode.exitCode, 0);
    EXPECT_EQ(mode.lines, (std::vector<std::string>{R"({"Content":true})"}));
}

}  // namespace
