#pragma once
// A client connection and the server end of it on loopback, with the engine's frame loop driven
// by the test: the server side uses the framing of net/ on a plain socket, the client is the real
// SocketDataWrapper. Records every connection event with the thread that posted it.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "net/ClientReponseDelegate.h"
#include "net/ServerConnectionCodec.h"
#include "net/SocketDataWrapper.h"
#include "tests/net/LoopbackPeer.h"

namespace nettest {

struct ReceivedCommand {
    uint16_t mainCmd;
    uint16_t subCmd;
    std::vector<uint8_t> payload;
    bool operator==(const ReceivedCommand& other) const {
        return mainCmd == other.mainCmd && subCmd == other.subCmd && payload == other.payload;
    }
};

class RecordingHandler : public net::ClientReponseDelegate {
public:
    bool OnEventTCPSocketReadWithCommand(net::_CMD_Command command, void* data, uint16_t size) override;

    std::vector<ReceivedCommand> commands;
    std::function<void(const ReceivedCommand&)> onCommand;  // runs after recording
};

// The server end of one accepted connection.
class ServerEnd {
public:
    explicit ServerEnd(LoopbackPeer peer) : peer_(std::move(peer)) {}

    // Reads until `count` commands in all have been decoded (bounded wait).
    bool receive(size_t count, int timeoutMs = 3000);
    const std::deque<net::ServerCommand>& commands() const { return commands_; }
    const std::vector<uint8_t>& rawBytes() const { return raw_; }

    std::vector<uint8_t> packet(uint16_t mainCmd, uint16_t subCmd, const std::vector<uint8_t>& payload = {});
    bool send(uint16_t mainCmd, uint16_t subCmd, const std::vector<uint8_t>& payload = {});
    bool write(const std::vector<uint8_t>& bytes) { return peer_.write(bytes); }
    LoopbackPeer& peer() { return peer_; }

private:
    LoopbackPeer peer_;
    net::ServerConnectionCodec codec_;
    std::vector<uint8_t> raw_;
    std::deque<net::ServerCommand> commands_;
};

struct PostedEvent {
    std::string name;
    std::thread::id thread;
};

// Resets the engine around each test and records the four connection events.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A connection to the test's listener, created and connected (owned by the test until released).
    net::SocketDataWrapper* openClient(net::SocketConnectionOptions options = {});
    // Accepts the client and reads its first command (the test sends it).
    ServerEnd acceptServer();

    // Runs frames of 1/60 s until the condition holds, checked after each (bounded in real time).
    bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = 3000);
    // Runs frames over `seconds` of virtual time.
    void step(double seconds);
    // Calls the drain once, as one tick would.
    void drainOnce(net::SocketDataWrapper* client) { client->RemoteRecvData(net::SocketDataWrapper::kDrainInterval); }

    size_t eventCount(const std::string& name) const;
    // Every event so far was posted on the test's (main) thread.
    bool allEventsOnMainThread() const;

    LoopbackListener listener_;
    RecordingHandler handler_;
    std::vector<PostedEvent> events_;
    std::thread::id mainThread_;
};

}  // namespace nettest
