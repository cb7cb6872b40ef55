// The login-server handler over its whole command table: each reply at its minimum and broken
// sizes has its effect or is ignored.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/AppData.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "net/protocol/plaza/PlazaClientResponse.h"
#include "net/protocol/plaza/ServerListStore.h"
#include "tests/support/TestSupport.h"

namespace {

// The handler, the application data and the list store are singletons shared by all tests in the
// process, so the fixture brings them to a known state both before and after each test.
class PlazaDispatch : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->setDirectory(dir_.str());
        engine::ProtectedStore::getInstance()->setDirectory(dir_.str());
        for (const char* name : {"EVENT_SERVER_SUCCESS", "WECHAT_EVENT_SERVER_SUCCESS", "EVENT_INIT_LOGON_ERROR",
                                 "WECHAT_EVENT_SERVER_FAIL", "EVENT_PLAZA_LOGON_FINISH", "EVENT_GET_ROOMLIST"}) {
            // The listener keeps the name as a pointer, which is fine because it points to a
            // string literal; it also captures this, so it must not fire once the fixture is gone.
            engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
                name, [this, name](engine::EventCustom*) { events_.push_back(name); });
        }
        reset();
    }
    // Runs before the members are destroyed, so the two stores are given another directory while
    // the temporary one still exists.
    void TearDown() override {
        reset();
        engine::Director::getInstance()->reset();
        engine::UserDefault::getInstance()->setDirectory("");
        engine::ProtectedStore::getInstance()->setDirectory("");
    }
    // Takes back everything that effectOf reads: the events, the lists, the seated room and the
    // four flags. A new effect added there needs its reset here, or it would show up in the rows
    // that follow. The user data is not touched.
    void reset() {
        events_.clear();
        ServerListStore::instance().clear();
        ServerListStore::instance().setLogonServerID(nullptr);
        AppData* app = AppData::GetInstance();
        app->setIsShowRecharge(false);
        app->setOpenRedPacket(false);
        app->setShowDTandZFB(false);
        app->setUseYWSDK(false);
    }
    // Sends a payload of zeros and returns whether the handler accepted it. An empty payload goes
    // in as a null pointer with size 0. The size is narrowed to 16 bits, so it must stay below
    // 65536.
    bool send(uint16_t main, uint16_t sub, size_t size) {
        std::vector<uint8_t> payload(size, 0);
        return PlazaClientResponse::GetInstance()->OnEventTCPSocketReadWithCommand(
            {main, sub}, payload.empty() ? nullptr : payload.data(), static_cast<uint16_t>(size));
    }

    testsupport::TempDir dir_;
    std::vector<std::string> events_;
};

// What a reply changed, as one text, so that a table can name it.
std::string effectOf(const std::vector<std::string>& events) {
    // The order is fixed: events as they came, then the flags, the list sizes and the seated room,
    // separated by commas. An empty text means that nothing changed, which is how the table states
    // that a reply was ignored.
    std::string effect;
    for (const auto& e : events) effect += (effect.empty() ? "" : ",") + e;
    AppData* app = AppData::GetInstance();
    auto add = [&](const char* name) { effect += (effect.empty() ? "" : ",") + std::string(name); };
    if (app->getIsShowRecharge()) add("recharge");
    if (app->getOpenRedPacket()) add("red packet");
    if (app->getShowDTandZFB()) add("DingTalk and Alipay");
    if (app->getUseYWSDK()) add("voice kit");
    if (!ServerListStore::instance().getServers().empty())
        add(("servers " + std::to_string(ServerListStore::instance().getServers().size())).c_str());
    if (!ServerListStore::instance().getKinds().empty())
        add(("kinds " + std::to_string(ServerListStore::instance().getKinds().size())).c_str());
    if (ServerListStore::instance().getLogonServerID() != nullptr) add("seated room");
    return effect;
}

TEST_F(PlazaDispatch, EveryReplyAtItsSizesHasItsEffectOrIsIgnored) {
    // Acceptance and effect are checked separately because they can differ: 1/101 with 4 bytes is
    // accepted and yet posts nothing, while with 3 bytes it is refused.
    struct Case {
        uint16_t main, sub;
        size_t size;
        bool accepted;
        std::string effect;
    };
    // Fixed-size replies appear at their minimum and one byte below it. Lists must hold whole
    // entries: 168 is two kinds of 84 bytes and 416 is two servers of 208, so 85 and 417 are
    // refused, while 0 is a valid empty list. Both servers in the 416 bytes have id 0, so one
    // remains. Commands without a handler of their own, such as 1/99 or 9/1, are accepted without
    // effect.
    const Case cases[] = {
        {1, 100, 128, true, "EVENT_SERVER_SUCCESS"},
        {1, 100, 127, false, ""},
        {1, 110, 48, true, "WECHAT_EVENT_SERVER_SUCCESS"},
        {1, 110, 47, false, ""},
        {1, 101, 5, true, "EVENT_INIT_LOGON_ERROR"},
        {1, 101, 4, true, ""},
        {1, 101, 3, false, ""},
        {1, 112, 8, true, "seated room"},
        {1, 112, 7, false, ""},
        {1, 102, 0, true, "EVENT_PLAZA_LOGON_FINISH"},
        {1, 111, 0, true, "WECHAT_EVENT_SERVER_FAIL"},
        {1, 106, 0, true, "recharge"},
        {1, 115, 0, true, "red packet"},
        {1, 116, 0, true, "DingTalk and Alipay"},
        {1, 117, 0, true, "voice kit"},
        {2, 101, 168, true, "kinds 1"},  // two entries with the same id (0): one kept
        {2, 101, 85, false, ""},
        {2, 103, 416, true, "servers 1"},
        {2, 103, 417, false, ""},
        {2, 103, 0, true, ""},
        {2, 104, 0, true, "EVENT_GET_ROOMLIST"},
        {3, 1, 9, true, ""},
        {4, 1, 9, true, ""},
        {1, 99, 3, true, ""},
        {9, 1, 3, true, ""},
    };
    for (const auto& c : cases) {
        // Without this the flags and lists set by one row would appear in the effect of the next.
        reset();
        EXPECT_EQ(send(c.main, c.sub, c.size), c.accepted) << c.main << "/" << c.sub << " with " << c.size;
        EXPECT_EQ(effectOf(events_), c.effect) << c.main << "/" << c.sub << " with " << c.size;
    }
}

TEST_F(PlazaDispatch, AGuestLogonReplacesTheListsOfAnEarlierLogon) {
    tagGameServer server{};
    server.wServerID = 9;
    // The create call hands over one reference and adopt takes it without adding another, so the
    // count is 1 before the store adds its own.
    auto entry = engine::RefPtr<GameServerInfo>::adopt(GameServerInfo::createWithNoAutoRelease(server));
    ServerListStore::instance().addServer(entry.get());
    tagGameKind kind{};
    auto kindEntry = engine::RefPtr<GameKindInfo>::adopt(GameKindInfo::createWithNoAutoRelease(kind));
    ServerListStore::instance().addKind(kindEntry.get());

    // The order matters: 1/110 has to come first, while the lists still have something to lose,
    // since 1/100 empties both.
    send(1, 110, 48);  // a WeChat logon keeps them
    EXPECT_EQ(ServerListStore::instance().getServers().size(), 1u);
    send(1, 100, 128);
    EXPECT_TRUE(ServerListStore::instance().getServers().empty());
    EXPECT_TRUE(ServerListStore::instance().getKinds().empty());
    EXPECT_EQ(entry->getReferenceCount(), 1u);  // the list let go of its reference
}

TEST_F(PlazaDispatch, TheRoomCardCountOfAGuestComesFromTheSettings) {
    // The settings key ends in the user id, which the first payload byte supplies here. Id 77
    // finds the stored 15; id 78 has no entry and must give 0 rather than keep the 15 of the logon
    // before it.
    engine::UserDefault::getInstance()->setIntegerForKey("lRoomCardNum77", 15);
    std::vector<uint8_t> payload(128, 0);
    payload[0] = 77;
    PlazaClientResponse::GetInstance()->OnEventTCPSocketReadWithCommand({1, 100}, payload.data(), 128);
    EXPECT_EQ(AppData::GetInstance()->getUserData()->lRoomCard, 15);
    payload[0] = 78;
    PlazaClientResponse::GetInstance()->OnEventTCPSocketReadWithCommand({1, 100}, payload.data(), 128);
    EXPECT_EQ(AppData::GetInstance()->getUserData()->lRoomCard, 0);
}

}  // namespace
