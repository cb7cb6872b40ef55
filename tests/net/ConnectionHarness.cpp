/*
 * Runs a real client against a scripted server end while the test itself turns the engine's frame
 * loop. SetUp resets the engine and registers listeners that append to events_; a test then opens
 * a client, accepts its server end and steps frames until the awaited effect shows. Bytes from the
 * client pass through the codec into commands_, and replies are enciphered by that same codec, so
 * a test has to receive the client's first packet before it can send. TearDown checks the posting
 * threads, then resets the engine again.
 */
#include "tests/net/ConnectionHarness.h"

#include <chrono>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "net/ConnectionEvents.h"

namespace nettest {

bool RecordingHandler::OnEventTCPSocketReadWithCommand(net::_CMD_Command command, void* data, uint16_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    commands.push_back({command.wMainCmdID, command.wSubCmdID, {bytes, bytes + size}});
    // Recording comes first, so the callback already finds the command in the list. The reference
    // it gets is valid only until commands grows.
    if (onCommand) onCommand(commands.back());
    return true;
}

bool ServerEnd::receive(size_t count, int timeoutMs) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The count covers the whole connection, not this call: after receive(1), waiting for one more
    // command takes receive(2).
    while (commands_.size() < count) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        auto bytes = peer_.readSome(static_cast<int>(left.count()));
        // An empty read does not end the wait by itself; the deadline check above does.
        if (bytes.empty()) continue;
        raw_.insert(raw_.end(), bytes.begin(), bytes.end());
        for (auto& command : codec_.feed(bytes.data(), bytes.size())) commands_.push_back(std::move(command));
    }
    return true;
}

std::vector<uint8_t> ServerEnd::packet(uint16_t mainCmd, uint16_t subCmd, const std::vector<uint8_t>& payload) {
    return codec_.encode(mainCmd, subCmd, payload.data(), payload.size());
}

bool ServerEnd::send(uint16_t mainCmd, uint16_t subCmd, const std::vector<uint8_t>& payload) {
    auto bytes = packet(mainCmd, subCmd, payload);
    // An empty packet means that the codec refused to encode, as it does before it has the
    // connection's key, and nothing is written then.
    return !bytes.empty() && peer_.write(bytes);
}

void ConnectionTest::SetUp() {
    mainThread_ = std::this_thread::get_id();
    engine::Director::getInstance()->reset();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const char* name : {net::EVENT_SERVER_DIDCONNECTION, net::EVENT_SERVER_CONNECT_ERROR,
                             net::EVENT_SERVER_DROPPED, net::EVENT_SERVER_TIMEOUT}) {
        // The name is captured by value because the loop variable is gone by the time an event
        // fires.
        dispatcher->addCustomEventListener(name, [this, name](engine::EventCustom*) {
            events_.push_back({name, std::this_thread::get_id()});
        });
    }
}

void ConnectionTest::TearDown() {
    EXPECT_TRUE(allEventsOnMainThread());
    engine::Director::getInstance()->reset();
}

net::SocketDataWrapper* ConnectionTest::openClient(net::SocketConnectionOptions options) {
    auto* client = net::SocketDataWrapper::createWithNoAutoRelease("127.0.0.1", listener_.port(), std::move(options));
    client->setClientResponseDelegate(&handler_);
    EXPECT_TRUE(client->connect());
    return client;
}

ServerEnd ConnectionTest::acceptServer() {
    ServerEnd server(listener_.accept());
    EXPECT_TRUE(server.peer().valid());
    return server;
}

bool ConnectionTest::pumpUntil(const std::function<bool()>& condition, int timeoutMs) {
    // One drain interval of frames between the waits for the reading thread, so that what it has
    // already queued is handled without a wait per frame.
    const int framesPerDrain = static_cast<int>(net::SocketDataWrapper::kDrainInterval * 60.0f + 0.5f);
    return waitUntil(
        [&] {
            // At least one frame runs even when the condition already holds, and the frames stop
            // at the first one that fulfils it.
            for (int frame = 0; frame < framesPerDrain; ++frame) {
                engine::Director::getInstance()->stepFrames(1);
                if (condition()) return true;
            }
            return false;
        },
        timeoutMs);
}

void ConnectionTest::step(double seconds) { engine::Director::getInstance()->step(seconds); }

size_t ConnectionTest::eventCount(const std::string& name) const {
    size_t n = 0;
    for (const auto& event : events_) n += event.name == name ? 1 : 0;
    return n;
}

bool ConnectionTest::allEventsOnMainThread() const {
    for (const auto& event : events_) {
        if (event.thread != mainThread_) return false;
    }
    return true;
}

}  // namespace nettest
