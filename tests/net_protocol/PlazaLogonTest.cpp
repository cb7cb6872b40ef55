// Login flows end to end: the real client stack (PlazaClientRequest, the connection, the
// handler) against a login server on loopback built on the server side of the framing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "engine/input/EventCustom.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "net/protocol/StoredAccount.h"
#include "net/protocol/StringObject.h"
#include "net/protocol/plaza/PlazaClientRequest.h"
#include "net/protocol/plaza/PlazaClientResponse.h"
#include "net/protocol/plaza/ServerListStore.h"
#include "net/protocol/records/PlazaRecords.h"
#include "tests/net_protocol/FramePump.h"
#include "tests/net_protocol/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::Packet;

// Turns a filled record into the payload the server sends, byte for byte, so the client has to
// decode the same layout it declares.
template <typename Record>
std::vector<uint8_t> bytesOf(const Record& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

// Host and name are copied with strcpy and must fit their fields together with the terminator. The
// name is given in GBK bytes, as the client expects it from the server.
tagGameServer gameServer(uint16_t id, uint32_t online, const char* host, const char* gbkName) {
    tagGameServer record{};
    record.wKindID = 130;
    record.wServerID = id;
    // Each server gets its own port, for example 7701 for id 1. The tests only list these servers
    // and never connect to them.
    record.wServerPort = static_cast<uint16_t>(7700 + id);
    std::strcpy(record.szServerAddr, host);
    record.dwOnLineCount = online;
    std::strcpy(record.szServerName, gbkName);
    return record;
}

// Entries follow each other with no count and no separator, so the receiver can tell their number
// only from the payload size: two servers make 416 bytes. No servers give an empty payload.
std::vector<uint8_t> serverList(std::initializer_list<tagGameServer> servers) {
    std::vector<uint8_t> out;
    for (const auto& s : servers) {
        auto bytes = bytesOf(s);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Zeroes the record first, so that fields not set here arrive as 0. The nickname has to be passed
// in GBK; the tests then expect it in UTF-8 in the user data.
std::vector<uint8_t> logonSuccess(uint32_t userID, const char* password, const char* gbkNick) {
    CMD_GP_LogonSuccess record{};
    record.dwUserID = userID;
    record.dwGameID = 4321;
    record.wFaceID = 5;
    record.cbUserKind = 2;
    record.lGameGold = 800;
    record.wUserExtra = 9;
    std::strcpy(record.szPassword, password);
    std::strcpy(record.szNickName, gbkNick);
    return bytesOf(record);
}

// Only these events are recorded, so the exact comparisons of events_ say nothing about others.
// The listeners keep the pointers, which stay valid because they refer to literals.
const char* const kEvents[] = {"EVENT_SERVER_SUCCESS",  "WECHAT_EVENT_SERVER_SUCCESS", "EVENT_INIT_LOGON_ERROR",
                               "WECHAT_EVENT_SERVER_FAIL", "EVENT_PLAZA_LOGON_FINISH",  "EVENT_GET_ROOMLIST"};

// The fixture also plays the entry screen, so that a request to show the logon choices again lands
// in the same list as the events and their order can be checked.
class PlazaLogon : public ::testing::Test, public LogonChoicesReceiver {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->setDirectory(dir_.str());
        engine::ProtectedStore::getInstance()->setDirectory(dir_.str());
        ServerListStore::instance().clear();
        ServerListStore::instance().setLogonServerID(nullptr);
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        for (const char* name : kEvents) {
            dispatcher->addCustomEventListener(name, [this, name](engine::EventCustom* event) {
                events_.push_back(name);
                // An event without user data leaves errorText_ as it was. The cast holds only
                // while these events carry a StringObject or nothing; the text is copied, so it
                // does not depend on the object after the dispatch.
                if (auto* text = static_cast<StringObject*>(event->getUserData())) errorText_ = text->getString();
            });
        }
        PlazaClientResponse::GetInstance()->setEntryScreen(this);
    }
    // The handler outlives the fixture, so it has to forget the entry screen and the request
    // before either of them goes away.
    void TearDown() override {
        PlazaClientResponse::GetInstance()->clearEntryScreen(this);
        PlazaClientResponse::GetInstance()->setRequest(nullptr);
        request_.reset();
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->setDirectory("");
        engine::ProtectedStore::getInstance()->setDirectory("");
    }
    void ReDisplayLoginType() override { events_.push_back("ReDisplayLoginType"); }

    // Creating the request opens the connection and makes it the handler's current attempt. The
    // adopt call takes over the reference that creation hands out, and the assignment lets go of
    // any earlier request.
    void start(testsupport::LoopbackServer& server) {
        request_ = engine::RefPtr<PlazaClientRequest>::adopt(
            PlazaClientRequest::createWithNoAutoRelease("127.0.0.1", server.port()));
    }
    // Runs frames on the test thread, since the replies take effect there. The list is searched as
    // a whole, so an event that was recorded earlier satisfies the wait at once.
    bool waitForEvent(const std::string& name) {
        return testsupport::pumpFramesUntil(
            [&] { return std::find(events_.begin(), events_.end(), name) != events_.end(); });
    }

    testsupport::TempDir dir_;
    std::vector<std::string> events_;
    std::string errorText_;
    engine::RefPtr<PlazaClientRequest> request_;
};

// A login server that answers a guest registration or logon with a success, the lists and the end.
std::vector<Packet> guestSuccessScript(const Packet& received, std::vector<uint8_t> list) {
    // Sub 5 is the registration and sub 1 the logon with a stored account; anything else gets no
    // answer, and a test waiting for the finish event then fails.
    if (received.main != 1 || (received.sub != 5 && received.sub != 1)) return {};
    // The success must come before the server list, because a guest success empties the lists. The
    // 1/102 reply comes last since it finishes the attempt and the connection is closed with it.
    return {{1, 100, logonSuccess(777, "0123456789abcdef0123456789abcdef", "\xD3\xCE\xBF\xCD")},
            {1, 106, {}},
            {2, 103, std::move(list)},
            {2, 104, {}},
            {1, 102, {}}};
}

TEST_F(PlazaLogon, FirstStartRegistersAGuestAndReceivesTheServerList) {
    // The script runs on the server thread, so it only builds its answer from the packet and
    // touches nothing of the fixture.
    testsupport::LoopbackServer server([](const Packet& p) {
        return guestSuccessScript(p, serverList({gameServer(1, 5, "127.0.0.1", "\xB7\xFE"), gameServer(2, 3, "", "b")}));
    });
    start(server);
    request_->sendVisitorRegisterPacker();
    // The replies are handled in the order they were sent, so once this event is seen the list and
    // the user data are complete.
    ASSERT_TRUE(waitForEvent("EVENT_PLAZA_LOGON_FINISH"));

    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].main, 1);
    EXPECT_EQ(received[0].sub, 5);
    // A registration carries no account, just the one byte 22.
    EXPECT_EQ(received[0].payload, std::vector<uint8_t>{22});

    // Five replies give three events: the recharge flag (1/106) and the server list (2/103) change
    // state without posting any of the listed ones.
    EXPECT_EQ(events_, (std::vector<std::string>{"EVENT_SERVER_SUCCESS", "EVENT_GET_ROOMLIST", "EVENT_PLAZA_LOGON_FINISH"}));
    const auto& servers = ServerListStore::instance().getServers();
    ASSERT_EQ(servers.size(), 2u);
    EXPECT_EQ(servers[0]->wServerID, 1);
    EXPECT_EQ(servers[0]->getServerName(), "服");
    EXPECT_EQ(servers[0]->getHost(), "127.0.0.1");
    EXPECT_EQ(servers[1]->getOnlineCount(), 3u);

    GlobalUserData* user = AppData::GetInstance()->getUserData();
    EXPECT_EQ(user->dwUserID, 777u);
    EXPECT_EQ(user->dwGameID, 4321u);
    EXPECT_EQ(user->wFaceID, 5);
    EXPECT_EQ(user->lGameGold, 800);
    EXPECT_EQ(user->wUserExtra, 9u);
    EXPECT_EQ(user->wTableID, 0xFFFF);
    EXPECT_STREQ(user->szNickName, "游客");
    EXPECT_STREQ(user->szPassword, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(AppData::GetInstance()->getLogonKind(), 0);
    EXPECT_TRUE(AppData::GetInstance()->getIsShowRecharge());

    // The guest account is kept for the next start; its password only in the protected store.
    auto account = protocol::storedGuestAccount();
    EXPECT_EQ(account.name, "游客");
    EXPECT_EQ(account.password, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("vispassword"), "");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("dwGameID"), 4321);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("faceID"), 5);
    // The finished attempt let go of its connection.
    EXPECT_FALSE(request_->isOpen());
    EXPECT_EQ(PlazaClientResponse::GetInstance()->getRequest(), nullptr);
}

TEST_F(PlazaLogon, AStoredGuestAccountLogsOnInsteadOfRegistering) {
    // Has to happen before the packet is sent, because the same call chooses between registering
    // and logging on by looking for a stored account.
    protocol::storeGuestAccount({"游客", "secret"});
    testsupport::LoopbackServer server([](const Packet& p) { return guestSuccessScript(p, {}); });
    start(server);
    request_->sendVisitorRegisterPacker();
    ASSERT_TRUE(waitForEvent("EVENT_PLAZA_LOGON_FINISH"));
    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].sub, 1);
    // Stops the test on a short payload, which the fixed offsets below would otherwise read past.
    ASSERT_EQ(received[0].payload.size(), 104u);
    // The account was stored in UTF-8 and must go out in GBK: two characters become four bytes,
    // with a terminator after them.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&received[0].payload[37])), "\xD3\xCE\xBF\xCD");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&received[0].payload[69])), "secret");
    EXPECT_EQ(received[0].payload[102], 22);
}

TEST_F(PlazaLogon, ServerListsAddWholeEntriesAndReplaceByID) {
    // The three lists are applied in turn: the first adds ids 1 and 2, the second is ignored whole
    // because 417 bytes are not a multiple of 208, and the third replaces id 2 in its place and
    // appends id 3. The result is 1, 2, 3, with the host "b2" and 40 players online at index 1.
    auto twoServers = serverList({gameServer(1, 5, "a", "a"), gameServer(2, 5, "b", "b")});
    auto broken = twoServers;
    broken.push_back(0);  // 417 bytes
    auto repeat = serverList({gameServer(2, 40, "b2", "b"), gameServer(3, 1, "c", "c")});
    // The script refers to the lists above from the server thread. The server is declared after
    // them, so it is destroyed first.
    testsupport::LoopbackServer server([&](const Packet& p) -> std::vector<Packet> {
        if (p.main != 1) return {};
        return {{1, 100, logonSuccess(1, "p", "n")}, {2, 103, twoServers}, {2, 103, broken},
                {2, 103, repeat}, {2, 104, {}}, {1, 102, {}}};
    });
    start(server);
    request_->sendVisitorRegisterPacker();
    ASSERT_TRUE(waitForEvent("EVENT_PLAZA_LOGON_FINISH"));
    const auto& servers = ServerListStore::instance().getServers();
    ASSERT_EQ(servers.size(), 3u);
    EXPECT_EQ(servers[0]->wServerID, 1);
    EXPECT_EQ(servers[1]->wServerID, 2);
    EXPECT_EQ(servers[1]->szServerAddr, "b2");
    EXPECT_EQ(servers[1]->getOnlineCount(), 40u);
    EXPECT_EQ(servers[2]->wServerID, 3);
}

TEST_F(PlazaLogon, WeChatLogonWithTheStoredAccount) {
    // The reply built below sets no password, so the "wxpass" found in the user data at the end
    // can only come from this stored account.
    protocol::storeWeChatAccount({4242, "wxpass"});
    CMD_GP_WeChatLogonSuccess success{};
    success.dwUserID = 4242;
    success.dwGameID = 99;
    success.cbGender = 1;
    success.dwRoomCard = 12;
    std::strcpy(success.szNickName, "\xD3\xCE");
    CMD_GP_LogonServerID seated{};
    seated.dwServerID = 2;
    seated.dwTableID = 123456;
    testsupport::LoopbackServer server([&](const Packet& p) -> std::vector<Packet> {
        if (p.main != 1 || p.sub != 6) return {};
        // The seat (1/112) and the voice-kit flag (1/117) are sent before the finish, so both are
        // in place when the wait returns.
        return {{1, 110, bytesOf(success)}, {1, 112, bytesOf(seated)}, {1, 117, {}}, {2, 104, {}}, {1, 102, {}}};
    });
    start(server);
    request_->sendUserWeChatLoginPacker();
    ASSERT_TRUE(waitForEvent("EVENT_PLAZA_LOGON_FINISH"));
    auto received = server.received();
    ASSERT_EQ(received.size(), 1u);
    ASSERT_EQ(received[0].payload.size(), 40u);
    // Copied out with memcpy because the payload is a plain byte buffer with no promise of
    // alignment for a 32-bit read. The comparison takes the number in the byte order of the host.
    uint32_t id;
    std::memcpy(&id, received[0].payload.data(), 4);
    EXPECT_EQ(id, 4242u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&received[0].payload[4])), "wxpass");
    EXPECT_EQ(received[0].payload[37], 22);

    EXPECT_EQ(events_.front(), "WECHAT_EVENT_SERVER_SUCCESS");
    GlobalUserData* user = AppData::GetInstance()->getUserData();
    EXPECT_EQ(user->dwUserID, 4242u);
    EXPECT_EQ(user->cbGender, 1);
    EXPECT_EQ(user->lRoomCard, 12);
    EXPECT_STREQ(user->szNickName, "游");
    EXPECT_STREQ(user->szPassword, "wxpass");
    // Kind 1 marks a WeChat logon, where the guest flow above leaves 0.
    EXPECT_EQ(AppData::GetInstance()->getLogonKind(), 1);
    EXPECT_TRUE(AppData::GetInstance()->getUseYWSDK());
    // Ends the test here on a null seat, so that the next line does not dereference it.
    ASSERT_NE(ServerListStore::instance().getLogonServerID(), nullptr);
    EXPECT_EQ(ServerListStore::instance().getLogonServerID()->dwTableID, 123456u);
}

TEST_F(PlazaLogon, RefusalsEndTheAttempt) {
    struct Case {
        const char* name;
        Packet reply;
        std::vector<std::string> events;
        std::string text;
    };
    // Builds a refusal as a 4-byte code followed by the text just as given. No terminator is
    // added, so a case can leave it out on purpose.
    auto failure = [](int32_t code, const std::string& tail) {
        std::vector<uint8_t> out(4 + tail.size());
        std::memcpy(out.data(), &code, 4);
        std::memcpy(out.data() + 4, tail.data(), tail.size());
        return out;
    };
    // The explicit length 5 keeps the terminator inside the first text. In "x!" there is none, and
    // the last byte is given up for it, so "x" arrives. An empty tail leaves the bare 4-byte code,
    // which ends the attempt without an event.
    const Case cases[] = {
        {"refusal with a text", {1, 101, failure(3, std::string("\xB4\xED\xCE\xF3\0", 5))}, {"EVENT_INIT_LOGON_ERROR"}, "错误"},
        {"code 100 shows the logon choices again", {1, 101, failure(100, "x!")}, {"EVENT_INIT_LOGON_ERROR", "ReDisplayLoginType"}, "x"},
        {"refusal without a text posts nothing", {1, 101, failure(3, "")}, {}, ""},
        {"wechat refusal", {1, 111, {}}, {"WECHAT_EVENT_SERVER_FAIL"}, ""},
    };
    for (const auto& c : cases) {
        events_.clear();
        errorText_.clear();
        // Each case has a server of its own, which gives the same reply to any command. It ends
        // with the loop body, so the reference to the case stays valid for as long as the script
        // can run.
        testsupport::LoopbackServer server([&](const Packet&) { return std::vector<Packet>{c.reply}; });
        start(server);
        request_->sendVisitorRegisterPacker();
        // Waits for the connection to close rather than for an event, because one of the cases
        // posts none.
        EXPECT_TRUE(testsupport::pumpFramesUntil([&] { return !request_->isOpen(); })) << c.name;
        EXPECT_EQ(events_, c.events) << c.name;
        EXPECT_EQ(errorText_, c.text) << c.name;
        EXPECT_EQ(PlazaClientResponse::GetInstance()->getRequest(), nullptr) << c.name;
        // Lets go of the request while its server still exists, and leaves nothing behind for the
        // next case.
        request_.reset();
    }
}

TEST_F(PlazaLogon, ANewAttemptClosesTheOneBeforeIt) {
    // The server never answers, so nothing but the second attempt can close the first.
    testsupport::LoopbackServer server([](const Packet&) { return std::vector<Packet>{}; });
    start(server);
    // A second reference keeps the first request alive when start replaces request_; without it
    // there would be no object left to ask whether it is open.
    engine::RefPtr<PlazaClientRequest> first = request_;
    start(server);
    EXPECT_FALSE(first->isOpen());
    EXPECT_TRUE(request_->isOpen());
    EXPECT_EQ(PlazaClientResponse::GetInstance()->getRequest(), request_.get());
}

}  // namespace
