// tavuan-server as a person starts it: one command, the ports as one JSON line, the client
// configuration written for them, real logons, and a clean stop on SIGTERM.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "net/protocol/records/Commands.h"
#include "net/protocol/records/PlazaRecords.h"
#include "tests/server/NetTestClient.h"
#include "tests/support/TestSupport.h"

namespace {

// Starts the built server binary as a child process and checks it from outside. ServerProcess
// forks with the child's standard output on a pipe, firstLine reads the announced ports from it,
// and stop sends a signal and collects the exit status. The first test uses those ports to check
// the written client configuration and a real logon, then stops the server with a client still
// connected. The second expects bad options to end the process by itself.
std::filesystem::path serverPath() { return std::filesystem::path(TAVUAN_BINARY_DIR) / "apps" / "tavuan-server"; }

class ServerProcess {
public:
    explicit ServerProcess(const std::vector<std::string>& args) {
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            int quiet = ::open("/dev/null", O_WRONLY);
            ::dup2(quiet, STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv{const_cast<char*>(serverPath().c_str())};
            // execv takes writable char pointers, so the arguments are copied. The copy must not
            // change size afterwards, because argv points into its strings.
            std::vector<std::string> copy = args;
            for (std::string& arg : copy) argv.push_back(arg.data());
            // execv finds the end of the list by this null.
            argv.push_back(nullptr);
            // execv returns only when it fails; the child then leaves with 127, which no test here
            // accepts as a result.
            std::string program = serverPath().string();
            ::execv(program.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent has closed its own write end, so reading reports the end of the stream once
        // the child is gone.
        out_ = out[0];
    }
    ~ServerProcess() {
        // A child that stop has already reaped is skipped, since its pid may belong to another
        // process by now.
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    // The first line the server prints, waiting at most the time given.
    std::string firstLine(int timeoutMs) {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            // Polling in 50 ms steps keeps a silent server from blocking the read past the
            // deadline.
            pollfd p{out_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            // Reading byte by byte leaves everything after the newline in the pipe. If the stream
            // ends or time runs out first, the part read so far is returned.
            char c = 0;
            if (::read(out_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }
    // Sends the signal and returns the exit status, or -1 when it does not exit in time.
    int stop(int signal, int timeoutMs) {
        ::kill(pid_, signal);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            // WNOHANG gives 0 while the child still runs, so the loop sleeps and asks again until
            // the deadline.
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                // A death by signal is reported the way shells do it: SIGKILL, number 9, gives
                // 137.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // The child is still running here, and the destructor will kill it.
        return -1;
    }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
};

TEST(ServerProcess, StartsOnFreePortsWritesTheClientConfigurationServesAndStopsOnSignals) {
    if (!std::filesystem::exists(serverPath())) GTEST_SKIP() << "tavuan-server is not built";
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        // Declared before the server, so the folder is removed only after the process is gone.
        testsupport::TempDir dir;
        const std::string config = (dir.path() / "GameCfg.xml").string();
        // Port 0 lets the system pick free ports, which is why the real ones must be read from the
        // printed line.
        ServerProcess server({"--data", (dir.path() / "data").string(), "--login-port", "0", "--web-port", "0",
                              "--game-servers", "2", "--write-client-config", config});
        std::string line = server.firstLine(10000);
        rapidjson::Document ports;
        ports.Parse(line.c_str());
        ASSERT_TRUE(ports.IsObject()) << line;
        ASSERT_TRUE(ports["login_port"].IsInt());
        ASSERT_EQ(ports["game_ports"].Size(), 2u);
        const int web = ports["web_port"].GetInt();
        EXPECT_GT(web, 0);

        // Read right after the port line, so the server has to write this file before it prints.
        std::string xml = testsupport::readFile(config);
        EXPECT_NE(xml.find("<Android_Server>127.0.0.1</Android_Server>"), std::string::npos);
        EXPECT_NE(xml.find("<Android_Url>http://127.0.0.1:" + std::to_string(web) + "/soap</Android_Url>"),
                  std::string::npos);

        nettest::TestClient client(static_cast<uint16_t>(ports["login_port"].GetInt()));
        uint8_t kind = protocol::plaza::REGISTER_GUEST_BYTE;
        client.send(protocol::plaza::MDM_GP_LOGON, protocol::plaza::SUB_GP_REGISTER_GUEST, &kind, 1);
        auto list = client.waitFor(protocol::plaza::MDM_GP_SERVER_LIST, protocol::plaza::SUB_GP_LIST_SERVER);
        ASSERT_TRUE(list);
        // The list holds one record after another; skipping one record's size reaches the second
        // server.
        auto second = protocol::readRecord<tagGameServer>(list->payload.data() + sizeof(tagGameServer), sizeof(tagGameServer));
        EXPECT_EQ(second.wServerPort, ports["game_ports"][1].GetInt());

        // The client is still connected, so an open connection must not hold up a clean exit.
        EXPECT_EQ(server.stop(signal, 5000), 0);
        EXPECT_TRUE(client.waitClosed(2000));
        EXPECT_TRUE(std::filesystem::exists(dir.path() / "data" / "tavuan.sqlite"));
    }
}

TEST(ServerProcess, RefusesBadOptionsWithUsage) {
    if (!std::filesystem::exists(serverPath())) GTEST_SKIP() << "tavuan-server is not built";
    // In turn: the data folder is missing, the port is above 65535, and the option is unknown.
    for (std::vector<std::string> args : {std::vector<std::string>{"--login-port", "0"},
                                          std::vector<std::string>{"--data", "x", "--login-port", "70000"},
                                          std::vector<std::string>{"--data", "x", "--bogus", "1"}}) {
        ServerProcess server(args);
        // Signal 0 delivers nothing, so this just waits for the process to end on its own with
        // status 2.
        EXPECT_EQ(server.stop(0, 5000), 2);
    }
}

}  // namespace
