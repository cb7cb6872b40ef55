// The login server on loopback, driven through the client's framing: registration, guest and
// WeChat logons, the refusals, the configured switches, the lists and the room still taken.
#include <gtest/gtest.h>

#include "net/protocol/records/PlazaRecords.h"
#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;
using namespace protocol::plaza;

// Everything up to the end of the logon sequence.
std::vector<Packet> logonSequence(TestClient& client) {
    // The result ends with the packet that ended the logon, so callers can check it with back().
    // If no such packet comes within five seconds, the result holds whatever did arrive, perhaps
    // nothing, which is why callers that index it should assert first.
    std::vector<Packet> packets;
    client.waitUntil(
        [&](const Packet& p) {
            // Collected before the test for the end, so that the finishing or refusing packet is
            // itself part of the result.
            packets.push_back(p);
            return p.is(MDM_GP_LOGON, SUB_GP_LOGON_FINISH) || p.is(MDM_GP_LOGON, SUB_GP_LOGON_FAILURE) ||
                   p.is(MDM_GP_LOGON, SUB_GP_WECHAT_LOGON_FAILURE);
        },
        5000);
    return packets;
}

// Reduces packets to their main and sub numbers, so that one comparison covers which packets came,
// how many and in what order.
std::vector<std::pair<uint16_t, uint16_t>> commandsOf(const std::vector<Packet>& packets) {
    std::vector<std::pair<uint16_t, uint16_t>> commands;
    for (const Packet& p : packets) commands.emplace_back(p.main, p.sub);
    return commands;
}

// Registers on one connection and logs on over another, using only the name and password that the
// first reply carried. This shows that the reply alone is enough for a client to come back.
TEST(LoginServer, GuestRegistrationThenLogonGetTheAccountSwitchesAndBothGameServers) {
    TestStack server([](server::net::StackOptions& o) { o.gameServers = 2; });
    TestClient first(server.loginPort());
    uint8_t kind = REGISTER_GUEST_BYTE;
    first.send(MDM_GP_LOGON, SUB_GP_REGISTER_GUEST, &kind, 1);
    std::vector<Packet> registered = logonSequence(first);
    using C = std::pair<uint16_t, uint16_t>;
    // The order matters beyond this check, because the records below are picked by position: the
    // account at 0, the game kind at 4 and the server list at 5. A packet added to the sequence
    // before them shifts those indexes.
    EXPECT_EQ(commandsOf(registered), (std::vector<C>{{1, 100}, {1, 106}, {1, 116}, {1, 117}, {2, 101}, {2, 103},
                                                      {2, 104}, {1, 102}}));
    ASSERT_FALSE(registered.empty());
    auto success = registered[0].as<CMD_GP_LogonSuccess>();
    const std::string password = protocol::fieldBytes(success.szPassword);
    const std::string name = protocol::gbkFieldToUtf8(success.szNickName);
    EXPECT_EQ(password.size(), 32u);
    EXPECT_EQ(name.rfind("游客", 0), 0u);
    // The game number is the user number plus 100000, so user 7 would be shown as 100007.
    EXPECT_EQ(success.dwGameID, 100000u + success.dwUserID);

    auto kinds = registered[4];
    ASSERT_EQ(kinds.payload.size(), sizeof(tagGameKind));
    EXPECT_EQ(kinds.as<tagGameKind>().wKindID, protocol::PRIVATE_ROOM_KIND_ID);
    auto list = registered[5];
    // The list is bare records back to back, with no count in front, so the payload's size alone
    // tells how many servers it holds.
    ASSERT_EQ(list.payload.size(), 2 * sizeof(tagGameServer));
    for (size_t i = 0; i < 2; ++i) {
        auto entry = protocol::readRecord<tagGameServer>(list.payload.data() + i * sizeof(tagGameServer), sizeof(tagGameServer));
        EXPECT_EQ(entry.wKindID, protocol::PRIVATE_ROOM_KIND_ID);
        // Server numbers start at 1 while gamePort counts from 0: the entry at index 0 is server
        // 1, on gamePort(0).
        EXPECT_EQ(entry.wServerID, i + 1);
        EXPECT_EQ(entry.wServerPort, server.gamePort(i));
        EXPECT_EQ(protocol::fieldBytes(entry.szServerAddr), "127.0.0.1");
        EXPECT_EQ(entry.dwServerAddr, 0x0100007Fu);
    }

    // The stored guest account logs on again and keeps its identity and password.
    TestClient again(server.loginPort());
    again.sendRecord(MDM_GP_LOGON, SUB_GP_LOGON_GUEST, protocol::makeGuestLogon(name, password));
    std::vector<Packet> logon = logonSequence(again);
    ASSERT_FALSE(logon.empty());
    ASSERT_TRUE(logon[0].is(MDM_GP_LOGON, SUB_GP_LOGON_SUCCESS));
    EXPECT_EQ(logon[0].as<CMD_GP_LogonSuccess>().dwUserID, success.dwUserID);
    // A logon returns the password it was given and does not issue a new one, so a copy kept by
    // the client stays valid.
    EXPECT_EQ(protocol::fieldBytes(logon[0].as<CMD_GP_LogonSuccess>().szPassword), password);
    EXPECT_TRUE(logon.back().is(MDM_GP_LOGON, SUB_GP_LOGON_FINISH));
}

TEST(LoginServer, WrongCredentialsAreRefusedWithTheRightReply) {
    TestStack server;
    auto guest = server.guest();
    // The name and the gender 1 given here are what the accepted case at the end of the table
    // expects back.
    auto weChat = server.stack().call<server::store::IssuedAccount>(
        [&] { return *server.stack().store().accounts().signInWeChat("code-1", "阿明", 1); });
    // Guest and WeChat logons are refused with different sub commands, so each case names its own
    // expected reply.
    struct Case {
        const char* name;
        uint16_t sub;
        std::vector<uint8_t> payload;
        uint16_t expected;
    };
    // Copies a record's raw bytes, so that cases built from different record types, and one cut
    // short by hand, fit the same table. It suits only plain records without pointers.
    auto bytes = [](const auto& record) {
        const auto* p = reinterpret_cast<const uint8_t*>(&record);
        return std::vector<uint8_t>(p, p + sizeof record);
    };
    // The full-sized refusals each pair a well-formed record with credentials that do not fit:
    // another account's password, an unknown name, or a guest's own number and password sent the
    // WeChat way. The last case sends the WeChat account's own password, which shows that the
    // refusals come from the credentials and not from the setup.
    const Case cases[] = {
        {"guest with a wrong password", SUB_GP_LOGON_GUEST,
         bytes(protocol::makeGuestLogon(guest.account.accountName, "0123456789abcdef0123456789abcdef")),
         SUB_GP_LOGON_FAILURE},
        {"unknown guest", SUB_GP_LOGON_GUEST, bytes(protocol::makeGuestLogon("游客1", guest.secret)),
         SUB_GP_LOGON_FAILURE},
        {"WeChat with a wrong password", SUB_GP_LOGON_WECHAT,
         bytes(protocol::makeWeChatLogon(weChat.account.userId, guest.secret)), SUB_GP_WECHAT_LOGON_FAILURE},
        {"a guest account through WeChat", SUB_GP_LOGON_WECHAT,
         bytes(protocol::makeWeChatLogon(guest.account.userId, guest.secret)), SUB_GP_WECHAT_LOGON_FAILURE},
        {"short WeChat logon", SUB_GP_LOGON_WECHAT, {1, 0, 0, 0}, SUB_GP_WECHAT_LOGON_FAILURE},
        {"WeChat", SUB_GP_LOGON_WECHAT, bytes(protocol::makeWeChatLogon(weChat.account.userId, weChat.secret)),
         SUB_GP_WECHAT_LOGON_SUCCESS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new connection for each case, so that an earlier refusal cannot affect the next reply.
        TestClient client(server.loginPort());
        client.send(MDM_GP_LOGON, c.sub, c.payload.data(), c.payload.size());
        // Only the first packet of the logon group is looked at, since it already tells acceptance
        // from refusal.
        auto reply = client.waitUntil([](const Packet& p) { return p.main == MDM_GP_LOGON; });
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->sub, c.expected);
        if (reply->sub == SUB_GP_LOGON_FAILURE) {
            auto failure = reply->as<CMD_GP_LogonFailure>();
            EXPECT_EQ(failure.lErrorCode, 100);
            EXPECT_FALSE(protocol::gbkFieldToUtf8(failure.szDescribeString).empty());
            // The text ends with its terminator, the byte the client drops.
            EXPECT_EQ(reply->payload.back(), 0);
        }
        if (reply->sub == SUB_GP_WECHAT_LOGON_SUCCESS) {
            auto success = reply->as<CMD_GP_WeChatLogonSuccess>();
            EXPECT_EQ(success.dwUserID, weChat.account.userId);
            EXPECT_EQ(success.cbGender, 1);
            EXPECT_EQ(success.dwRoomCard, 10);
            EXPECT_EQ(protocol::gbkFieldToUtf8(success.szNickName), "阿明");
        }
    }
}

// Runs one server per configuration and compares the switches a new guest is sent. The comparison
// is of whole vectors, so a missing, extra or reordered switch fails it.
TEST(LoginServer, FeatureSwitchesFollowTheConfiguration) {
    struct Case {
        const char* features;
        std::vector<uint16_t> switches;
    };
    const Case cases[] = {
        {"none", {}},
        {"redpackets", {SUB_GP_OPEN_RED_PACKET}},
        {"recharge,redpackets,share,voice",
         {SUB_GP_SHOW_RECHARGE, SUB_GP_OPEN_RED_PACKET, SUB_GP_SHOW_DT_AND_ZFB, SUB_GP_USE_VOICE_KIT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.features);
        TestStack server([&](server::net::StackOptions& o) {
            // The features go through the option parser as text, so the test covers their names as
            // well as their effect. A result that tests false means the options were accepted. The
            // data directory already in the options is passed back along with them.
            ASSERT_FALSE(server::net::parseStackOptions({"--data", o.dataDir.string(), "--features", c.features}, o));
            // Set after parsing, so that nothing parsed can replace it. Port 0 lets the system
            // choose a free port, which loginPort() then reports.
            o.loginPort = 0;
        });
        TestClient client(server.loginPort());
        uint8_t kind = REGISTER_GUEST_BYTE;
        client.send(MDM_GP_LOGON, SUB_GP_REGISTER_GUEST, &kind, 1);
        std::vector<uint16_t> switches;
        for (const Packet& p : logonSequence(client)) {
            // The lists travel under another main command, so what remains of the logon group
            // after success and finish is the switches. A refusal would also remain here and fail
            // the comparison.
            if (p.main == MDM_GP_LOGON && p.sub != SUB_GP_LOGON_SUCCESS && p.sub != SUB_GP_LOGON_FINISH) {
                switches.push_back(p.sub);
            }
        }
        EXPECT_EQ(switches, c.switches);
    }
}

// Seats a user on the second of two game servers and, with that connection still open, logs the
// same user on at the login server.
TEST(LoginServer, AUserStillSeatedInARoomIsToldWhichServerAndRoom) {
    TestStack server([](server::net::StackOptions& o) { o.gameServers = 2; });
    auto weChat = server.stack().call<server::store::IssuedAccount>(
        [&] { return *server.stack().store().accounts().signInWeChat("code-2", "阿红", 2); });
    // Index 1 is the second server, whose number is 2. Using it rather than the first shows that
    // the reply names the server that really holds the room.
    TestClient game(server.gamePort(1));
    ASSERT_TRUE(logOnGame(game, weChat));
    createTable(game, ruleRecord(0, 4, 0), 0);
    auto info = enterTable(game);
    ASSERT_TRUE(info);
    const uint32_t room = info->dwTableID;

    TestClient login(server.loginPort());
    login.sendRecord(MDM_GP_LOGON, SUB_GP_LOGON_WECHAT, protocol::makeWeChatLogon(weChat.account.userId, weChat.secret));
    std::vector<Packet> sequence = logonSequence(login);
    // Searched for rather than indexed, because only its place relative to the end of the list
    // matters here.
    auto seated = std::find_if(sequence.begin(), sequence.end(),
                               [](const Packet& p) { return p.is(MDM_GP_LOGON, SUB_GP_LOGON_SERVER_ID); });
    ASSERT_NE(seated, sequence.end());
    EXPECT_EQ(seated->as<CMD_GP_LogonServerID>().dwServerID, 2u);
    EXPECT_EQ(seated->as<CMD_GP_LogonServerID>().dwTableID, room);
    // Told before the list is complete, which is when the client's lobby looks for it.
    auto complete = std::find_if(sequence.begin(), sequence.end(),
                                 [](const Packet& p) { return p.is(MDM_GP_SERVER_LIST, SUB_GP_LIST_FINISH); });
    EXPECT_LT(seated - sequence.begin(), complete - sequence.begin());
    // The list shows the seated user on the second server.
    auto list = std::find_if(sequence.begin(), sequence.end(),
                             [](const Packet& p) { return p.is(MDM_GP_SERVER_LIST, SUB_GP_LIST_SERVER); });
    ASSERT_NE(list, sequence.end());
    // Skips one whole record to reach the second server's entry.
    auto second = protocol::readRecord<tagGameServer>(list->payload.data() + sizeof(tagGameServer), sizeof(tagGameServer));
    EXPECT_EQ(second.dwOnLineCount, 1u);
}

}  // namespace

namespace {

// With a cap of two, five registrations in a row give two successes and then three refusals, and
// the three refusals leave one log line between them.
TEST(LoginServer, GuestRegistrationsPerPeerAndMinuteAreCappedAndLoggedOnce) {
    TestStack server([](server::net::StackOptions& o) { o.guestRegistrationsPerPeerPerMinute = 2; });
    testsupport::LogCapture log(engine::LogLevel::Warning);
    std::vector<uint16_t> replies;
    for (int i = 0; i < 5; ++i) {
        // Each attempt is a new connection from the same address, so the cap holds only if it is
        // counted by address and not by connection.
        TestClient client(server.loginPort());
        uint8_t kind = REGISTER_GUEST_BYTE;
        client.send(MDM_GP_LOGON, SUB_GP_REGISTER_GUEST, &kind, 1);
        // The first logon packet is enough: an accepted registration begins with the success
        // record, a refused one with the failure.
        auto reply = client.waitUntil([](const Packet& p) { return p.main == MDM_GP_LOGON; });
        ASSERT_TRUE(reply);
        replies.push_back(reply->sub);
        if (reply->sub == SUB_GP_LOGON_FAILURE) {
            EXPECT_EQ(protocol::gbkFieldToUtf8(reply->as<CMD_GP_LogonFailure>().szDescribeString), "注册过于频繁，请稍后再试");
        }
    }
    EXPECT_EQ(replies, (std::vector<uint16_t>{SUB_GP_LOGON_SUCCESS, SUB_GP_LOGON_SUCCESS, SUB_GP_LOGON_FAILURE,
                                              SUB_GP_LOGON_FAILURE, SUB_GP_LOGON_FAILURE}));
    EXPECT_EQ(log.count("guest registration refused for 127.0.0.1"), 1u);
}

}  // namespace
