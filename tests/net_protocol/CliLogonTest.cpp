// tavuan-cli logon as a person runs it, against a login server on loopback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "net/protocol/records/PlazaRecords.h"
#include "tests/net_protocol/LoopbackServer.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::Packet;

using CliRun = testsupport::CommandRun;

std::filesystem::path cliPath() { return testsupport::cliPath(); }

// Standard input is empty unless `input` says otherwise; `withErrors` mixes standard error into
// the lines.
CliRun runCli(const std::string& arguments, bool withErrors = false, const std::string& input = "/dev/null") {
    // Standard input is always redirected, so a run that wants a password reads end of file
    // instead of waiting at a terminal. The shell splits the line, so arguments and paths must not
    // need quoting.
    return testsupport::runCommand(cliPath().string() + " logon " + arguments + " < " + input +
                                   (withErrors ? " 2>&1" : " 2>/dev/null"));
}

// Matches a whole line, not a part of one.
bool hasLine(const CliRun& run, const std::string& line) {
    return std::find(run.lines.begin(), run.lines.end(), line) != run.lines.end();
}

// Copies the record's memory as it stands, so it suits plain records whose layout is the layout on
// the wire.
template <typename Record>
std::vector<uint8_t> bytesOf(const Record& record) {
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    return std::vector<uint8_t>(p, p + sizeof record);
}

// Each test gets a fresh fixture and with it an empty data directory, so no account from another
// test is found.
class CliLogon : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running.
        if (!std::filesystem::exists(cliPath())) GTEST_SKIP() << "tavuan-cli is not built";
    }
    // Runs within one test share the data directory; that is how a second run finds what the first
    // one stored.
    std::string arguments(int port, const std::string& mode) {
        return "--host 127.0.0.1 --port " + std::to_string(port) + " " + mode + " --data " + data_.str();
    }
    testsupport::TempDir data_;
};

TEST_F(CliLogon, AGuestLogonPrintsItsEventsAndTheServerList) {
    tagGameServer first{};
    first.wKindID = 130;
    first.wServerID = 3;
    first.wServerPort = 7701;
    std::strcpy(first.szServerAddr, "127.0.0.1");
    first.dwOnLineCount = 12;
    // The two bytes before the quote are the name's character as the server sends it; the tool
    // must print it as UTF-8.
    std::strcpy(first.szServerName, "\xB7\xFE\"1");  // a quote must come out escaped
    tagGameServer second = first;
    second.wServerID = 4;
    second.szServerAddr[0] = '\0';
    // Stored low byte first this is 7F 00 00 01, which reads as 127.0.0.1.
    second.dwServerAddr = 0x0100007F;
    std::vector<uint8_t> list = bytesOf(first);
    auto more = bytesOf(second);
    // The records lie back to back with no count in front, so the client has to derive the number
    // from the payload's length.
    list.insert(list.end(), more.begin(), more.end());
    CMD_GP_LogonSuccess success{};
    success.dwUserID = 5;
    std::strcpy(success.szPassword, "pw");
    // All four answers follow the one logon packet.
    testsupport::LoopbackServer server([&](const Packet&) -> std::vector<Packet> {
        return {{1, 100, bytesOf(success)}, {2, 103, list}, {2, 104, {}}, {1, 102, {}}};
    });
    CliRun run = runCli(arguments(server.port(), "--guest"));
    EXPECT_EQ(run.exitCode, 0);
    // Three events and one line for each of the two servers, which are printed between the second
    // and the third event.
    ASSERT_EQ(run.lines.size(), 5u);
    EXPECT_EQ(run.lines[0], "event EVENT_SERVER_SUCCESS");
    EXPECT_EQ(run.lines[1], "event EVENT_GET_ROOMLIST");
    EXPECT_EQ(run.lines[4], "event EVENT_PLAZA_LOGON_FINISH");
    EXPECT_EQ(run.lines[2],
              "{\"serverId\": 3, \"kindId\": 130, \"host\": \"127.0.0.1\", \"port\": 7701, \"online\": 12, "
              "\"name\": \"服\\\"1\"}");
    // No address text: the numeric address in dotted form.
    EXPECT_EQ(run.lines[3],
              "{\"serverId\": 4, \"kindId\": 130, \"host\": \"127.0.0.1\", \"port\": 7701, \"online\": 12, "
              "\"name\": \"服\\\"1\"}");
    // First start: a guest registration.
    ASSERT_EQ(server.received().size(), 1u);
    EXPECT_EQ(server.received()[0].sub, 5);
}

// The server refuses both logons, hence exit code 1. The account must be stored even so, and the
// second run must send the same one without being given an ID or a password.
TEST_F(CliLogon, AWeChatAccountIsStoredAndUsedAgain) {
    testsupport::LoopbackServer server([](const Packet&) { return std::vector<Packet>{{1, 111, {}}}; });
    testsupport::writeFile(data_ / "password", "secret\n");
    CliRun first = runCli(arguments(server.port(), "--wechat 42 --password-file " + (data_ / "password").string()));
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_EQ(first.lines, std::vector<std::string>{"event WECHAT_EVENT_SERVER_FAIL"});
    CliRun again = runCli(arguments(server.port(), "--wechat-stored"));
    EXPECT_EQ(again.exitCode, 1);
    auto received = server.received();
    ASSERT_EQ(received.size(), 2u);
    for (const auto& logon : received) {
        EXPECT_EQ(logon.sub, 6);
        // The ID fills the first 4 bytes, low byte first, and the password text starts at offset
        // 4. The line break of the password file must not be part of it.
        ASSERT_EQ(logon.payload.size(), 40u);
        EXPECT_EQ(logon.payload[0], 42);
        EXPECT_STREQ(reinterpret_cast<const char*>(&logon.payload[4]), "secret");
    }
    // The password is not kept in clear beside the other settings.
    EXPECT_EQ(testsupport::readFile(data_ / "settings.txt").find("secret"), std::string::npos);
}

TEST_F(CliLogon, APasswordComesFromStandardInputOrWithAWarningFromTheCommandLine) {
    testsupport::LoopbackServer server([](const Packet&) { return std::vector<Packet>{{1, 111, {}}}; });
    // Only the first line counts, and its CR LF ending is removed.
    testsupport::writeFile(data_ / "input", "from-input\r\nignored\n");
    CliRun piped = runCli(arguments(server.port(), "--wechat 43"), true, (data_ / "input").string());
    EXPECT_EQ(piped.exitCode, 1);
    // Everything after the colon is the password. Standard error is merged in because the warning
    // is looked for among the lines.
    CliRun old = runCli(arguments(server.port(), "--wechat 44:on-the-line"), true);
    EXPECT_EQ(old.exitCode, 1);
    EXPECT_TRUE(std::any_of(old.lines.begin(), old.lines.end(), [](const std::string& line) {
        return line.find("warning: a password on the command line shows in the process list") != std::string::npos;
    }));
    // The server thread fills the list, so the test waits for both logons before it reads them.
    ASSERT_TRUE(server.waitForReceived(2));
    auto received = server.received();
    EXPECT_EQ(received[0].payload[0], 43);
    EXPECT_STREQ(reinterpret_cast<const char*>(&received[0].payload[4]), "from-input");
    EXPECT_EQ(received[1].payload[0], 44);
    EXPECT_STREQ(reinterpret_cast<const char*>(&received[1].payload[4]), "on-the-line");
}

TEST_F(CliLogon, RefusalsAndTransportFailuresExitWithOne) {
    // Four bytes of code, then the text "no" with its closing zero; the text turns up in the error
    // line below.
    std::vector<uint8_t> refusal = {3, 0, 0, 0, 'n', 'o', 0};
    testsupport::LoopbackServer server([&](const Packet&) { return std::vector<Packet>{{1, 101, refusal}}; });
    CliRun refused = runCli(arguments(server.port(), "--guest"), true);
    EXPECT_EQ(refused.exitCode, 1);
    // Compares the complete output, so the event has to come before the error line and nothing
    // else may be printed.
    EXPECT_EQ(refused.lines, (std::vector<std::string>{"event EVENT_INIT_LOGON_ERROR",
                                                       "tavuan-cli logon: logon to 127.0.0.1:" +
                                                           std::to_string(server.port()) +
                                                           " failed: no (EVENT_INIT_LOGON_ERROR)"}));

    // A port nobody listens on: take a free one and close it again.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and the system picks a free one at bind; getsockname then reads it
    // back. The socket never listens.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    CliRun unreachable = runCli(arguments(ntohs(address.sin_port), "--guest"), true);
    EXPECT_EQ(unreachable.exitCode, 1);
    EXPECT_TRUE(hasLine(unreachable, "event EVENT_SERVER_CONNECT_ERROR"));
    EXPECT_TRUE(hasLine(unreachable, "tavuan-cli logon: logon to 127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
                                         " failed: no connection could be made (EVENT_SERVER_CONNECT_ERROR)"));
}

TEST_F(CliLogon, AServerThatNeverAnswersEndsInTheTimeOutCode) {
    // Accepts the connection and reads the logon but sends nothing, so the time limit alone ends
    // the run.
    testsupport::LoopbackServer silent([](const Packet&) { return std::vector<Packet>{}; });
    CliRun run = runCli(arguments(silent.port(), "--guest --timeout 0.3"), true);
    // Code 3 sets a missing answer apart from a refusal or a failed connection, which give 1.
    EXPECT_EQ(run.exitCode, 3);
    EXPECT_TRUE(hasLine(run, "tavuan-cli logon: logon to 127.0.0.1:" + std::to_string(silent.port()) +
                                 " failed: no answer within 0.3 s"));
}

TEST_F(CliLogon, UsageErrorsExitWithTwo) {
    // Among them: no host, a port above 65535, an empty ID, an empty password, a password file
    // that cannot be read or has no use for a guest, and time limits that are zero or not a
    // number. Code 2 also shows that the arguments were at fault and not the connection, which
    // would give 1.
    for (const char* bad : {"--port 1", "--host h --port 70000", "--host h --port 5 --wechat :pw",
                            "--host h --port 5 --wechat 42:", "--host h --port 5 --wechat 42",  // nothing on input
                            "--host h --port 5 --wechat 42 --password-file /nonexistent/password",
                            "--host h --port 5 --guest --password-file /dev/null",
                            "--host h --port 5 --timeout 0", "--host h --port 5 --timeout soon"}) {
        EXPECT_EQ(runCli(bad).exitCode, 2) << bad;
    }
}

}  // namespace
