// The client connection's latency on loopback: a packet queued on the main thread until its
// first byte reaches the peer, and a request to the local game server until its answer has been
// handed to the protocol handler (the drain called as soon as the answer is queued, as a frame
// would). Every iteration is timed on its own; p50_us and p99_us are the median and the 99th
// percentile of those times.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "net/SocketDataWrapper.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/OutgoingRecords.h"
#include "server/net/ServerStack.h"
#include "tests/support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

class Latencies {
public:
    void add(Clock::duration took, benchmark::State& state) {
        const double seconds = std::chrono::duration<double>(took).count();
        state.SetIterationTime(seconds);
        micros_.push_back(seconds * 1e6);
    }
    void report(benchmark::State& state) {
        if (micros_.empty()) return;
        std::sort(micros_.begin(), micros_.end());
        state.counters["p50_us"] = micros_[micros_.size() / 2];
        state.counters["p99_us"] = micros_[micros_.size() * 99 / 100];
    }

private:
    std::vector<double> micros_;
};

// A loopback listener and the one connection it accepts.
class RawPeer {
public:
    RawPeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length);
        ::listen(listener_, 1);
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~RawPeer() {
        if (connection_ >= 0) ::close(connection_);
        ::close(listener_);
    }
    int port() const { return port_; }
    bool accept() {
        connection_ = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        return connection_ >= 0;
    }
    // Blocks until bytes arrive; one send of the client arrives in one piece on loopback.
    bool readPacket() {
        uint8_t bytes[256];
        return ::recv(connection_, bytes, sizeof bytes, 0) > 0;
    }

private:
    int listener_ = -1;
    int connection_ = -1;
    int port_ = 0;
};

void BM_NetQueuedPacketUntilItLeaves(benchmark::State& state) {
    RawPeer peer;
    auto* client = net::SocketDataWrapper::createWithNoAutoRelease("127.0.0.1", peer.port());
    if (!client->connect() || !peer.accept()) {
        state.SkipWithError("no loopback connection");
        client->disConnectAndRelease();
        return;
    }
    const uint8_t tile = 0x15;
    client->SendData(100, 1, &tile, 1);  // the first packet carries the key
    peer.readPacket();
    Latencies latencies;
    for (auto _ : state) {
        const Clock::time_point before = Clock::now();
        client->SendData(100, 1, &tile, 1);
        if (!peer.readPacket()) {
            state.SkipWithError("connection lost");
            break;
        }
        latencies.add(Clock::now() - before, state);
    }
    latencies.report(state);
    client->disConnectAndRelease();
}
BENCHMARK(BM_NetQueuedPacketUntilItLeaves)->UseManualTime()->Unit(benchmark::kMicrosecond);

class AnswerCounter : public net::ClientReponseDelegate {
public:
    bool OnEventTCPSocketReadWithCommand(net::_CMD_Command command, void*, uint16_t) override {
        if (command.wMainCmdID == protocol::room::MDM_GR_LOGON &&
            command.wSubCmdID == protocol::room::SUB_GR_LOGON_SERVER) {
            ++answers;
        }
        return true;
    }
    size_t answers = 0;
};

// Where a room lives (1/4) answered by the game server (1/105) straight from memory.
void BM_NetRoundTripToLocalGameServer(benchmark::State& state) {
    testsupport::TempDir dir;
    server::net::StackOptions options;
    options.dataDir = dir.path() / "data";
    options.loginPort = 0;
    options.webPort = 0;
    options.seed = 7;
    server::net::ServerStack stack(options);
    if (stack.open()) {
        state.SkipWithError("the server stack did not open");
        return;
    }
    stack.runInBackground();
    AnswerCounter handler;
    auto* client = net::SocketDataWrapper::createWithNoAutoRelease("127.0.0.1", stack.gamePorts().at(0));
    client->setClientResponseDelegate(&handler);
    const auto request = protocol::makeRequestRoom(0, 0);
    auto roundTrip = [&] {
        const size_t before = handler.answers;
        client->SendData(protocol::room::MDM_GR_LOGON, protocol::room::SUB_GR_REQUEST_ROOM, &request,
                         sizeof request);
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(5);
        while (handler.answers == before && Clock::now() < deadline) {
            if (client->recvQueueLength() > 0) {
                client->RemoteRecvData(net::SocketDataWrapper::kDrainInterval);
            } else {
                std::this_thread::yield();
            }
        }
        return handler.answers > before;
    };
    if (!client->connect() || !roundTrip()) state.SkipWithError("no answer from the game server");
    Latencies latencies;
    for (auto _ : state) {
        const Clock::time_point before = Clock::now();
        if (!roundTrip()) {
            state.SkipWithError("no answer from the game server");
            break;
        }
        latencies.add(Clock::now() - before, state);
    }
    latencies.report(state);
    client->disConnectAndRelease();
    stack.stop();
    stack.join();
}
BENCHMARK(BM_NetRoundTripToLocalGameServer)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
