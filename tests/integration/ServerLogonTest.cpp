// The client's own login stack (PlazaClientRequest, its connection and handler) against the
// login server of the local stack: a first start registers a guest, the next start logs on with
// the stored guest account, and a WeChat account logs on, or is refused with a wrong password.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/AppData.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "net/protocol/StoredAccount.h"
#include "net/protocol/plaza/PlazaClientRequest.h"
#include "net/protocol/plaza/PlazaClientResponse.h"
#include "net/protocol/plaza/ServerListStore.h"
#include "tests/server/NetTestStack.h"

namespace {

// Runs the client's real login code against a local login server and judges it by the events it
// posts. Listeners for these names, together with ReDisplayLoginType, append to one list in order
// of arrival. A test calls connect, sends a logon through the request and then waitForEvent, which
// steps the director until a wanted name is in the list. The client keeps its state in singletons,
// so SetUp points them at a temporary folder and TearDown detaches them again.
const char* const kEvents[] = {"EVENT_SERVER_SUCCESS", "WECHAT_EVENT_SERVER_SUCCESS", "EVENT_INIT_LOGON_ERROR",
                               "WECHAT_EVENT_SERVER_FAIL", "EVENT_PLAZA_LOGON_FINISH", "EVENT_GET_ROOMLIST"};

class ServerLogon : public ::testing::Test, public LogonChoicesReceiver {
protected:
    // The director is reset before its dispatcher is fetched, and the listeners are added after
    // that. Both stores get the temporary folder before a test can read or write an account.
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->setDirectory(dir_.str());
        engine::ProtectedStore::getInstance()->setDirectory(dir_.str());
        ServerListStore::instance().clear();
        ServerListStore::instance().setLogonServerID(nullptr);
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (const char* name : kEvents) {
            // The listener keeps the name pointer, which is fine for string literals, and also
            // this, so it must not be called once the fixture is gone.
            dispatcher->addCustomEventListener(name, [this, name](engine::EventCustom*) { events_.push_back(name); });
        }
        PlazaClientResponse::GetInstance()->setEntryScreen(this);
    }
    // The response singleton lets go of the screen and the request before the request itself is
    // released, so it is not left with either one.
    void TearDown() override {
        PlazaClientResponse::GetInstance()->clearEntryScreen(this);
        PlazaClientResponse::GetInstance()->setRequest(nullptr);
        request_.reset();
        ServerListStore::instance().clear();
        ServerListStore::instance().setLogonServerID(nullptr);
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->setDirectory("");
        engine::ProtectedStore::getInstance()->setDirectory("");
    }
    // Recorded like an event, so a fall back to the login choice breaks the tests that compare the
    // whole list.
    void ReDisplayLoginType() override { events_.push_back("ReDisplayLoginType"); }

    void connect() {
        // Clearing the list keeps events of an earlier logon from satisfying the next wait.
        events_.clear();
        // The new reference is adopted as it is, and the assignment releases the request of an
        // earlier connect.
        request_ = engine::RefPtr<PlazaClientRequest>::adopt(
            PlazaClientRequest::createWithNoAutoRelease("127.0.0.1", server_.loginPort()));
    }
    // Runs client frames (bounded) until one of the events arrives.
    bool waitForEvent(std::initializer_list<const char*> names) {
        // The list is checked before stepping, so an event that is already there returns at once.
        // Any one of the names is enough. The limit is 400 frames, which is 20 simulated seconds
        // but at least 0.8 real ones.
        for (int frame = 0; frame < 400; ++frame) {
            for (const char* name : names) {
                if (std::find(events_.begin(), events_.end(), name) != events_.end()) return true;
            }
            engine::Director::getInstance()->step(0.05);
            // The frame time is only simulated; the server needs real time to answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    nettest::TestStack server_;
    testsupport::TempDir dir_;
    std::vector<std::string> events_;
    engine::RefPtr<PlazaClientRequest> request_;
};

TEST_F(ServerLogon, AFirstStartRegistersAGuestAndTheNextStartLogsOnWithTheStoredAccount) {
    connect();
    request_->sendVisitorRegisterPacker();
    ASSERT_TRUE(waitForEvent({"EVENT_PLAZA_LOGON_FINISH"}));
    // The full list is compared, so an extra, missing or reordered event fails.
    EXPECT_EQ(events_, (std::vector<std::string>{"EVENT_SERVER_SUCCESS", "EVENT_GET_ROOMLIST", "EVENT_PLAZA_LOGON_FINISH"}));
    GlobalUserData* user = AppData::GetInstance()->getUserData();
    // Copied by value because the second logon fills the same user data again.
    const uint32_t userId = user->dwUserID;
    EXPECT_NE(userId, 0u);
    // rfind with position 0 can match only at the start, which makes this a prefix test.
    EXPECT_EQ(std::string(user->szNickName).rfind("游客", 0), 0u);
    auto stored = protocol::storedGuestAccount();
    EXPECT_EQ(stored.name, user->szNickName);
    EXPECT_EQ(stored.password.size(), 32u);
    EXPECT_TRUE(AppData::GetInstance()->getIsShowRecharge());
    const auto& servers = ServerListStore::instance().getServers();
    ASSERT_EQ(servers.size(), 1u);
    EXPECT_EQ(servers[0]->wKindID, 130);
    EXPECT_EQ(servers[0]->wServerPort, server_.gamePort());
    EXPECT_EQ(servers[0]->getHost(), "127.0.0.1");

    // The stored account is used as it is; the same user comes back.
    connect();
    // The same call as on the first start; with an account in the store it must log on instead of
    // registering. The unchanged user id and password below prove it.
    request_->sendVisitorRegisterPacker();
    ASSERT_TRUE(waitForEvent({"EVENT_PLAZA_LOGON_FINISH"}));
    EXPECT_EQ(AppData::GetInstance()->getUserData()->dwUserID, userId);
    EXPECT_EQ(protocol::storedGuestAccount().password, stored.password);
}

TEST_F(ServerLogon, AWeChatAccountLogsOnAndAWrongPasswordIsRefused) {
    // The account is made directly in the server's store, so its secret is known without a WeChat
    // sign-in on the client.
    auto account = server_.stack().call<server::store::IssuedAccount>(
        [&] { return *server_.stack().store().accounts().signInWeChat("wx-code", "小王", 1); });
    // Put where the client's WeChat logon looks for its account, as user id and secret.
    protocol::storeWeChatAccount({account.account.userId, account.secret});
    connect();
    request_->sendUserWeChatLoginPacker();
    // Waiting for the failure event too ends a refused logon at once instead of running out all
    // frames; the next check tells the two apart.
    ASSERT_TRUE(waitForEvent({"EVENT_PLAZA_LOGON_FINISH", "WECHAT_EVENT_SERVER_FAIL"}));
    EXPECT_EQ(events_.front(), "WECHAT_EVENT_SERVER_SUCCESS");
    GlobalUserData* user = AppData::GetInstance()->getUserData();
    EXPECT_EQ(user->dwUserID, account.account.userId);
    EXPECT_EQ(user->lRoomCard, 10);
    EXPECT_STREQ(user->szNickName, "小王");
    EXPECT_EQ(AppData::GetInstance()->getLogonKind(), 1);

    protocol::storeWeChatAccount({account.account.userId, std::string(32, '0')});
    connect();
    request_->sendUserWeChatLoginPacker();
    ASSERT_TRUE(waitForEvent({"EVENT_PLAZA_LOGON_FINISH", "WECHAT_EVENT_SERVER_FAIL"}));
    // A refusal posts this one event, with neither a success nor a finish beside it.
    EXPECT_EQ(events_, (std::vector<std::string>{"WECHAT_EVENT_SERVER_FAIL"}));
}

}  // namespace
