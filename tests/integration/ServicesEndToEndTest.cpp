// The web-service client against the local server stack over real HTTP: every method the screens
// issue, through the session state's request operations where they exist, head pictures into the
// writable directory, and the command line's WeChat sign-in followed by a logon with the stored
// account.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "app/AppData.h"
#include "app/GameCfg.h"
#include "engine/core/NotificationCenter.h"
#include "engine/system/HttpClient.h"
#include "services/AppDataWebService.h"
#include "services/LoadWXImg.h"
#include "services/MallNetModule.h"
#include "services/WebServiceEvents.h"
#include "services/WebServiceScreens.h"
#include "tests/services/ChildProcess.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using servicetest::describe;

// Runs the real server program as a child process and drives the client's service code against it.
// The fixture starts the process, learns its ports from the first output line and points a
// MallNetModule at the web port. Answers come back through a callback that call waits for, through
// named notifications that a test records, or through a screen receiver and the session state; the
// test has to keep draining for them to arrive. The last test leaves the module aside and runs the
// command line program against the same server.
class RecordingEntryScreen : public EntryScreenReceiver {
public:
    // Keeps the text, not the pointer, so the later check does not depend on how long the
    // dictionary lives after the call.
    void showLoginAnnouncement(ResultDictionary* notice) override { announcements.push_back(describe(notice)); }
    std::vector<std::string> announcements;
};

struct StackPorts {
    int login = 0;
    int web = 0;
};

class ServicesEndToEnd : public servicetest::ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        const auto server = std::filesystem::path(TAVUAN_BINARY_DIR) / "apps" / "tavuan-server";
        // Port 0 leaves the choice to the system, so runs side by side do not collide; the ports
        // picked are known only from the line read below. The data directory is new for each test,
        // so no account carries over.
        stack_ = std::make_unique<servicetest::ChildProcess>(std::vector<std::string>{
            server.string(), "--data", stackData_.str(), "--login-port", "0", "--web-port", "0", "--seed", "7"});
        // A failed assertion in SetUp skips the test body, but TearDown still runs and has to cope
        // with a half-built fixture.
        ASSERT_EQ(stack_->problem(), "");
        const std::string line = stack_->readLine(20000);
        rapidjson::Document ports;
        ports.Parse(line.c_str());
        ASSERT_TRUE(!ports.HasParseError() && ports.IsObject() && ports.HasMember("web_port")) << line;
        ports_ = {ports["login_port"].GetInt(), ports["web_port"].GetInt()};
        web_ = "http://127.0.0.1:" + std::to_string(ports_.web);
        module_ = engine::makeRef<MallNetModule>(MallServiceConfig{web_ + "/soap", web_ + "/pay", "http://tavuan.local/",
                                                                   ServiceCredentials::fromBuildSettings()});
    }

    void TearDown() override {
        // Idle connections of the HTTP client would hold the stack's shutdown until they time out.
        engine::HttpClient::destroyInstance();
        stack_.reset();
        ServiceFixture::TearDown();
    }

    // One call through a module request operation; its result dictionary.
    ResultDictionaryPtr call(const std::function<bool(MallNetCallback*)>& issue) {
        // done is kept apart from result because an answer may come without a dictionary: waiting
        // for a non-null result would then run into the timeout although the call had finished.
        bool done = false;
        ResultDictionaryPtr result;
        // adopt takes over the reference the creation already holds, so the callback lives until
        // this function returns, past the draining.
        auto callback = engine::RefPtr<MallNetCallback>::adopt(MallNetCallback::createWithNoAutoRelease(
            AppData::GetInstance(), [&](engine::Ref*, ResultDictionary* dictionary) {
                done = true;
                result = dictionary;
            }));
        EXPECT_TRUE(issue(callback.get()));
        EXPECT_TRUE(servicetest::drainUntil([&] { return done; }, std::chrono::seconds(20)));
        return result;
    }

    // Declared before stack_ and so destroyed after it: the directory outlasts the process that
    // writes into it.
    testsupport::TempDir stackData_;
    std::unique_ptr<servicetest::ChildProcess> stack_;
    StackPorts ports_;
    std::string web_;
    engine::RefPtr<MallNetModule> module_;
};

TEST_F(ServicesEndToEnd, EveryIssuedMethod) {
    // Sign-in: a code becomes an account, the same code the same account.
    auto login = call([&](MallNetCallback* cb) { return module_->RequestUserLoginWithWX(cb, "130", "0", "e2e-code"); });
    ASSERT_TRUE(login) << "UserLoginWithWX";
    ASSERT_EQ(login->getInteger("Retcode"), 1) << describe(login);
    const int32_t userId = login->getInteger("UserID");
    ASSERT_GT(userId, 0);
    auto again = call([&](MallNetCallback* cb) { return module_->RequestUserLoginWithWX(cb, "130", "0", "e2e-code"); });
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getInteger("UserID"), userId);
    // Each sign-in issues a fresh password; the latest one is the account's.
    const std::string password = again->getText("Password");
    ASSERT_FALSE(password.empty());

    // The rest through the session state, as the screens ask for them.
    AppData* session = AppData::GetInstance();
    session->getUserData()->dwUserID = static_cast<uint32_t>(userId);
    std::strncpy(session->getUserData()->szPassword, password.c_str(), sizeof session->getUserData()->szPassword - 1);
    AppDataWebService service(module_.get());
    // From here on the session's request operations go out through this local object, so the
    // test's last line has to take it out of the session again.
    session->setWebServiceRequests(&service);
    std::map<std::string, std::string> posted;
    using namespace services;
    // Each observer stores its payload as text under its own event name. A missing payload, or one
    // of another type, reaches describe as a null pointer, which the checks below recognise by the
    // text "null".
    for (const char* name : {GET_WECHAT_SHARE_INFO_EVENT, GET_WECHAT_SHARE_INFO_EVENT_2, GET_RECORD_ROOMGAME_LIST_EVENT,
                             GET_RECORD_ROOMGAME_INFO_EVENT, GET_RECORD_ROOMOUTDATE_SHARE_EVENT, GET_TAVU_RESPONSREPLAY,
                             GET_TAVU_RESPONSREPLAY_OTHER, REQUEST_GET_BIND_MODE, REQUEST_BIND_SHARE_INFO_MSG,
                             REQUEST_GET_BIND_PROGRESS, REQUEST_GET_BIND_REWARD1, REQUEST_GET_BIND_REWARD2}) {
        engine::NotificationCenter::getInstance()->addObserver(
            this, [&posted, name](engine::Ref* payload) { posted[name] = describe(dynamic_cast<ResultDictionary*>(payload)); },
            name);
    }
    // Judges by the growth of posted whether the request led to an event, so a name counts only
    // the first time: going from 3 entries to 4 gives true, while a repeated event overwrites its
    // entry and gives false. Reading posted[name] beforehand would insert an empty entry with the
    // same effect, so each lookup has to follow its issue call.
    auto issue = [&](const std::function<bool()>& request) {
        const size_t before = posted.size();
        EXPECT_TRUE(request());
        servicetest::drainUntil([&] { return module_->pendingCount() == 0; }, std::chrono::seconds(20));
        return posted.size() > before;
    };
    RecordingEntryScreen entry;
    WebServiceScreens::instance().setEntryScreen(&entry);
    // No observer above stands for these three, so they are sent together and drained in one go.
    // The last two are then checked by their effect on the entry screen and the session.
    EXPECT_TRUE(session->sendMobileReg());
    EXPECT_TRUE(session->GetLoginAnnouncement());
    EXPECT_TRUE(session->SendBuyRoomCardInfo());
    ASSERT_TRUE(servicetest::drainUntil([&] { return module_->pendingCount() == 0; }, std::chrono::seconds(20)));
    EXPECT_FALSE(session->getBuyRoomCard().empty()) << "the purchase contacts arrive in the session state";
    ASSERT_EQ(entry.announcements.size(), 1u);
    EXPECT_NE(entry.announcements[0].find("isShow:"), std::string::npos) << entry.announcements[0];

    EXPECT_TRUE(issue([&] { return session->SendRequestWeChatShareInfo(); }));
    EXPECT_NE(posted[GET_WECHAT_SHARE_INFO_EVENT], "null");
    EXPECT_TRUE(issue([&] { return session->SendRequestWeChatShareInfoNotLogin(); }));
    EXPECT_NE(posted[GET_WECHAT_SHARE_INFO_EVENT_2], "null");
    EXPECT_TRUE(issue([&] { return session->SendRequestGetRecordRoomGameList(); }));
    EXPECT_NE(posted[GET_RECORD_ROOMGAME_LIST_EVENT].find("Retcode:1"), std::string::npos)
        << posted[GET_RECORD_ROOMGAME_LIST_EVENT];
    EXPECT_TRUE(issue([&] { return session->SendRequestGetRecordRoomGameInfo("1", "100000"); }));
    EXPECT_TRUE(issue([&] { return session->SendRequestGetRecordRoomOutDateShareInfo("1", "100000", "1"); }));
    EXPECT_TRUE(issue([&] { return session->RequestRepInfo("1", "100000", "1"); }));
    EXPECT_TRUE(issue([&] { return session->SendRequestGetRecordQERoomOutDateByShareCode("NO-SUCH"); }));
    for (const char* name : {GET_RECORD_ROOMGAME_INFO_EVENT, GET_RECORD_ROOMOUTDATE_SHARE_EVENT, GET_TAVU_RESPONSREPLAY,
                             GET_TAVU_RESPONSREPLAY_OTHER}) {
        // No such match: either no data, or a refusal the screen can show.
        EXPECT_EQ(posted[name].find("Retcode:1,"), std::string::npos) << name << " " << posted[name];
    }
    EXPECT_TRUE(issue([&] { return session->SendRequestGetBindMode(); }));
    EXPECT_NE(posted[REQUEST_GET_BIND_MODE].find("Content:"), std::string::npos) << posted[REQUEST_GET_BIND_MODE];
    EXPECT_TRUE(issue([&] { return session->SendRequestGetBindShare(); }));
    EXPECT_NE(posted[REQUEST_BIND_SHARE_INFO_MSG], "null");
    EXPECT_TRUE(issue([&] { return session->SendRequestGetBindProgress(); }));
    EXPECT_NE(posted[REQUEST_GET_BIND_PROGRESS].find("Retcode:1,"), std::string::npos)
        << "the stored password signs the call " << posted[REQUEST_GET_BIND_PROGRESS];
    EXPECT_TRUE(issue([&] { return session->SendRequestGetBindReward1("999999999"); }));
    EXPECT_EQ(posted[REQUEST_GET_BIND_REWARD1].find("Retcode:1,"), std::string::npos) << "no such inviter";
    EXPECT_TRUE(issue([&] { return session->SendRequestGetBindReward2(); }));
    EXPECT_NE(posted[REQUEST_GET_BIND_REWARD2], "null");

    auto prices = call([&](MallNetCallback* cb) { return module_->PriceInfoRequest(cb, "1301", "2"); });
    ASSERT_TRUE(prices);
    EXPECT_GE(prices->getInteger("PriceCount"), 1) << describe(prices);
    auto order = call([&](MallNetCallback* cb) {
        // The order reuses the first offer of the price list just received, so price and subject
        // are ones the stack itself named.
        return module_->WechatPayRequest(cb, prices->getText("Gold0"), prices->getText("Subject0"), std::to_string(userId), "1301");
    });
    ASSERT_TRUE(order);
    EXPECT_FALSE(order->getText("Prepay_id").empty()) << describe(order);

    // A wrong password is refused by the record queries.
    auto refused = call([&](MallNetCallback* cb) { return module_->RequestGetRecordRoomGameList(cb, std::to_string(userId), "wrong"); });
    EXPECT_TRUE(!refused || refused->getInteger("Retcode") != 1) << describe(refused);
    session->setWebServiceRequests(nullptr);
}

TEST_F(ServicesEndToEnd, HeadPicturesComeFromTheStack) {
    auto login = call([&](MallNetCallback* cb) { return module_->RequestUserLoginWithWX(cb, "130", "0", "face-code"); });
    ASSERT_TRUE(login && login->getInteger("Retcode") == 1);
    const int32_t userId = login->getInteger("UserID");
    const std::string cfg = "<GameCfg><WeChatHeadUrl>" + web_ + "/head/</WeChatHeadUrl></GameCfg>";
    // This configuration is what tells the picture loader about the stack's port, so it has to be
    // read before the first LoadWXIcon.
    GameCfg::GetInstance()->readCfgFromData("e2e", cfg.data(), cfg.size());
    int finished = 0;
    // Both sizes are requested under the same event name, so one counter has to reach 2.
    engine::NotificationCenter::getInstance()->addObserver(
        this, [&](engine::Ref*) { ++finished; }, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1);
    LoadWXImg::GetInstance()->LoadWXIcon(userId, 96, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1);
    LoadWXImg::GetInstance()->LoadWXIcon(userId, 64, services::WECHAT_HEAD_ICON_DOWNLOAD_FINISHED_1);
    ASSERT_TRUE(servicetest::drainUntil([&] { return LoadWXImg::GetInstance()->pendingCount() == 0; }));
    EXPECT_EQ(finished, 2);
    for (const char* size : {"-96.png", "-64.png"}) {
        // The file is named after user and size, for example 7-96.png for user 7, in the client's
        // writable directory. The name ends in .png whatever the content: FF D8 is the marker a
        // JPEG starts with.
        const std::string picture = testsupport::readFile(data_ / (std::to_string(userId) + size));
        ASSERT_GE(picture.size(), 2u) << size;
        EXPECT_EQ(picture.substr(0, 2), "\xFF\xD8") << "the served JPEG bytes";
    }
    GameCfg::GetInstance()->readCfgFromData("e2e", "", 0);
}

TEST_F(ServicesEndToEnd, TheCommandLineSignInLogsOnWithTheStoredAccount) {
    testsupport::TempDir client;
    // The sign-in command takes its service addresses from this file, which is how the web port
    // found in SetUp reaches it.
    testsupport::writeFile(client / "GameCfg.xml", "<GameCfg><Android_Url>" + web_ + "/soap</Android_Url><Android_Pay_Url>" +
                                                       web_ + "/pay</Android_Pay_Url><DefaultNamespace>http://tavuan.local/"
                                                       "</DefaultNamespace></GameCfg>");
    const std::string cli = testsupport::cliPath().string();
    // Leaves the account in the --data directory, where the logon below looks for it, so the two
    // commands must share that directory and run in this order. One talks to the web port and the
    // other to the login port, which shows that both know the same account.
    const auto signIn = testsupport::runCommand(cli + " --config " + (client / "GameCfg.xml").string() + " --data " +
                                                client.str() + " soap UserLoginWithWX kindid=130 siteid=0 Code=cli-code");
    ASSERT_EQ(signIn.exitCode, 0);
    ASSERT_EQ(signIn.lines.size(), 1u);
    // The printed answer masks the password; the logon does not suffer, as it works from the
    // stored account and not from this output.
    EXPECT_NE(signIn.lines[0].find("\"Password\":\"***\""), std::string::npos) << signIn.lines[0];

    // Joining the two output streams lets the event lines be found whichever one they are written
    // to.
    const auto logon = testsupport::runCommand(cli + " logon --host 127.0.0.1 --port " + std::to_string(ports_.login) +
                                               " --wechat-stored --data " + client.str() + " 2>&1");
    EXPECT_EQ(logon.exitCode, 0);
    auto has = [&](const std::string& wanted) {
        // Compares whole lines, so an event name with anything before or after it does not count.
        return std::find(logon.lines.begin(), logon.lines.end(), wanted) != logon.lines.end();
    };
    EXPECT_TRUE(has("event WECHAT_EVENT_SERVER_SUCCESS")) << "a WeChat logon with the stored account";
    EXPECT_TRUE(has("event EVENT_PLAZA_LOGON_FINISH"));
}

}  // namespace
