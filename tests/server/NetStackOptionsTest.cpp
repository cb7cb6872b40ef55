// The tavuan-server command line: what each option sets, and the refusals.
#include <gtest/gtest.h>

#include "server/net/ClientConfigFile.h"
#include "server/net/StackOptions.h"
#include "tests/support/TestSupport.h"

namespace {

using server::net::StackOptions;

// Passes every setting in one command line, mostly with values that differ from the defaults
// checked at the end, so an option that is accepted but not stored is noticed.
TEST(NetStackOptions, EveryOptionSetsItsSetting) {
    StackOptions o;
    auto problem = server::net::parseStackOptions(
        {"--data", "d", "--host", "127.0.0.2", "--login-port", "0", "--game-servers", "3", "--game-port", "9000",
         "--web-port", "0", "--seed", "42", "--write-client-config", "cfg.xml", "--wall", "w.txt", "--features",
         "redpackets,voice", "--robot-wait-ms", "-1", "--claim-timeout-ms", "500", "--turn-timeout-ms", "-1",
         "--robot-think-ms", "1000", "--vote-seconds", "30",
         "--close-delay-ms", "0", "--room-cards", "3", "--probe-interval-ms", "1000",
         "--max-connections-per-peer", "5", "--max-connections", "50", "--frame-deadline-ms", "2500",
         "--request-deadline-ms", "4000", "--guest-registrations-per-minute", "2", "--wechat-accounts-per-minute", "3",
         "--voice-uploads-per-minute", "4", "--voice-quota-mb", "7", "--payment-completion", "on",
         "--notice-url", "http://127.0.0.1/notice.html"},
        o);
    // The parser returns a problem text, or nothing on success. The streamed dereference is
    // evaluated only when the assertion fails, which is when there is a text to print.
    ASSERT_FALSE(problem) << *problem;
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.host, "127.0.0.2");
    EXPECT_EQ(o.loginPort, 0);
    EXPECT_EQ(o.gameServers, 3);
    EXPECT_EQ(o.firstGamePort, 9000);
    EXPECT_EQ(o.webPort, 0);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.clientConfigFile, "cfg.xml");
    EXPECT_EQ(o.wallFile, "w.txt");
    // The list is the complete choice: redpackets and voice are switched on, and the features it
    // does not name must be off.
    EXPECT_FALSE(o.features.recharge);
    EXPECT_TRUE(o.features.redPackets);
    EXPECT_FALSE(o.features.dingTalkAlipay);
    EXPECT_TRUE(o.features.voiceKit);
    // Minus one is a legal value here and for the turn time-out, although other values out of
    // range are refused further down, such as 0 for the turn time-out.
    EXPECT_EQ(o.table.robotFillAfterMs, -1);
    EXPECT_EQ(o.table.claimTimeoutMs, 500);
    EXPECT_EQ(o.table.turnTimeoutMs, -1);
    EXPECT_EQ(o.table.robotThinkMs, 1000);
    // The option is given in seconds but kept in milliseconds, so 30 becomes 30000.
    EXPECT_EQ(o.table.dismissVoteMs, 30000);
    EXPECT_EQ(o.table.closeDelayMs, 0);
    EXPECT_EQ(o.initialRoomCards, 3);
    EXPECT_EQ(o.keepAlive.probeInterval.count(), 1000);
    // Each connection cap is a single option that must reach both the TCP and the web settings;
    // setting just one would leave the other at its default.
    EXPECT_EQ(o.tcp.connections.perPeer, 5u);
    EXPECT_EQ(o.web.connections.perPeer, 5u);
    EXPECT_EQ(o.tcp.connections.total, 50u);
    EXPECT_EQ(o.web.connections.total, 50u);
    EXPECT_EQ(o.tcp.frameDeadline.count(), 2500);
    EXPECT_EQ(o.web.requestDeadline.count(), 4000);
    EXPECT_EQ(o.guestRegistrationsPerPeerPerMinute, 2);
    EXPECT_EQ(o.web.newWeChatAccountsPerPeerPerMinute, 3);
    EXPECT_EQ(o.web.voiceUploadsPerAccountPerMinute, 4);
    // Megabytes become bytes by a shift of 20, so 7 is stored as 7340032.
    EXPECT_EQ(o.web.voiceQuotaBytes, 7u << 20);
    EXPECT_TRUE(o.web.paymentCompletionHook);
    EXPECT_EQ(o.web.notice.kind, server::web::LoginNotice::Kind::Url);
    EXPECT_EQ(o.web.notice.url, "http://127.0.0.1/notice.html");

    // A fresh object is needed because the first one has been overwritten. It also shows that the
    // data folder alone makes a complete command line.
    StackOptions defaults;
    ASSERT_FALSE(server::net::parseStackOptions({"--data", "d"}, defaults));
    EXPECT_EQ(defaults.loginPort, 7601);
    EXPECT_EQ(defaults.webPort, 7610);
    EXPECT_EQ(defaults.host, "127.0.0.1");
    EXPECT_EQ(defaults.keepAlive.probeInterval.count(), 5000);
    EXPECT_EQ(defaults.table.turnTimeoutMs, 30000);
    EXPECT_EQ(defaults.table.robotThinkMs, 0) << "robots move at once unless asked to think";
    EXPECT_FALSE(defaults.web.paymentCompletionHook) << "room cards for nothing only when asked for";
}

TEST(NetStackOptions, TheOrderSecretKeyComesFromAFile) {
    testsupport::TempDir folder;
    const std::string key(64, 'a');
    // The file ends in a newline that must not become part of the key: 65 characters are written
    // and 64 are expected back.
    testsupport::writeFile(folder / "key", key + "\n");
    testsupport::writeFile(folder / "short", "abcd\n");
    StackOptions o;
    const auto problem = server::net::parseStackOptions({"--data", "d", "--order-secret-key-file", (folder / "key").string()}, o);
    EXPECT_FALSE(problem) << *problem;
    EXPECT_EQ(o.web.orderSecretKey, key);
    // A key of four characters is refused, and the message has to name the option so that the user
    // knows which argument to correct.
    const auto refused = server::net::parseStackOptions({"--data", "d", "--order-secret-key-file", (folder / "short").string()}, o);
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->find("--order-secret-key-file"), std::string::npos) << *refused;
}

TEST(NetStackOptions, WrongCommandLinesAreRefusedWithTheReason) {
    // The reason is a fragment to be found in the refusal, not its full wording, so messages can
    // be reworded as long as they still name the option or the cause.
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    };
    // Several cases sit just past a limit: 65536 is one above the highest port, and two game
    // servers starting at 65535 would need port 65536 for the second. Others check strict reading:
    // 12ab is not cut down to 12, one unknown feature spoils the whole list, and yes does not
    // stand for on. In the last case --data is the final argument, with no value after it.
    const Case cases[] = {
        {{"--login-port", "0"}, "--data"},
        {{"--data", "d", "--login-port", "65536"}, "--login-port"},
        {{"--data", "d", "--login-port", "12ab"}, "--login-port"},
        {{"--data", "d", "--game-servers", "17"}, "--game-servers"},
        {{"--data", "d", "--game-port", "65535", "--game-servers", "2"}, "--game-port"},
        {{"--data", "d", "--features", "recharge,fireworks"}, "--features"},
        {{"--data", "d", "--probe-interval-ms", "30000"}, "--probe-interval-ms"},
        {{"--data", "d", "--max-connections-per-peer", "0"}, "--max-connections-per-peer"},
        {{"--data", "d", "--frame-deadline-ms", "10"}, "--frame-deadline-ms"},
        {{"--data", "d", "--payment-completion", "yes"}, "--payment-completion"},
        {{"--data", "d", "--notice-url", "notice.html"}, "--notice-url"},
        {{"--data", "d", "--order-secret-key-file", "/nonexistent/key"}, "--order-secret-key-file"},
        {{"--data", "d", "--seed", "-1"}, "--seed"},
        {{"--data", "d", "--turn-timeout-ms", "0"}, "--turn-timeout-ms"},
        {{"--data", "d", "--robot-think-ms", "-5"}, "--robot-think-ms"},
        {{"--data", "d", "--frobnicate", "1"}, "unknown option"},
        {{"--data"}, "needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // Each case starts from fresh options, so nothing set by an earlier command line can
        // influence the result.
        StackOptions o;
        auto problem = server::net::parseStackOptions(c.args, o);
        ASSERT_TRUE(problem);
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
    }
}

TEST(NetStackOptions, TheClientConfigurationEscapesAndNamesThePorts) {
    server::net::ClientConfigValues values;
    // The host holds two characters that XML reserves, and it is written both alone and inside a
    // URL, so both places must escape it. The ampersand has to be handled before the less-than
    // sign, or in one pass; otherwise the ampersand of a fresh escape would be escaped again.
    values.host = "a<b&c";
    values.loginPort = 7601;
    // This differs from the default web port of 7610, so a URL built with a fixed port would fail.
    values.webPort = 8123;
    std::string xml = server::net::clientConfigXml(values);
    EXPECT_NE(xml.find("<Android_Server>a&lt;b&amp;c</Android_Server>"), std::string::npos);
    EXPECT_NE(xml.find("<WeChatHeadUrl>http://a&lt;b&amp;c:8123/head/</WeChatHeadUrl>"), std::string::npos);
    EXPECT_NE(xml.find("<LoginServerPort>7601</LoginServerPort>"), std::string::npos);
}

}  // namespace
