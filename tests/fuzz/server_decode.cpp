// The servers' decode path: any bytes a client sends, through the frame guard, and any commands
// (decoded or not) through the login server and a game server with a logged-on user, must be
// survived: refused, logged, never applied wrongly, never a crash.
//
// Input: byte 0 picks the path. Even: the rest is a byte stream for the frame guard, fed in
// pieces whose sizes come from the stream itself. Odd: commands, each [main index][sub][length]
// [payload], to the game server (bit 1 of byte 0 clear: after a valid logon) or the login server.
#include <asio/io_context.hpp>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/OutgoingRecords.h"
#include "server/game/GameClock.h"
#include "server/net/FrameGuard.h"
#include "server/net/GameServer.h"
#include "server/net/LoginServer.h"
#include "server/net/ServerDirectory.h"
#include "server/store/Store.h"

namespace {

class FuzzPeer : public server::net::Peer {
public:
    explicit FuzzPeer(uint64_t id) : id_(id) {}
    uint64_t peerId() const override { return id_; }
    uint32_t peerIPv4() const override { return 0x0100007F; }
    void send(const server::net::WirePacket& packet) override { sent_ += packet.payload.size() + 1; }
    void close(const std::string&) override { open_ = false; }
    bool isOpen() const override { return open_; }

private:
    uint64_t id_;
    size_t sent_ = 0;
    bool open_ = true;
};

struct World {
    World() {
        engine::setMinimumLogLevel(engine::LogLevel::Error);
        dir = std::filesystem::temp_directory_path() / ("tavuan-fuzz-server-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        store.open(server::store::Store::fileIn(dir));
        account = *store.accounts().registerGuest("fuzz");
    }
    ~World() {
        store.close();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::filesystem::path dir;
    server::store::Store store;
    server::store::IssuedAccount account;
    server::game::ManualClock clock;
};

World& world() {
    static World instance;
    return instance;
}

const uint16_t kMains[] = {0, 1, 2, 3, 10, 100, 101, 106};

net::ServerCommand command(uint16_t main, uint16_t sub, const uint8_t* data, size_t size) {
    net::ServerCommand out;
    out.command.wMainCmdID = main;
    out.command.wSubCmdID = sub;
    out.payload.assign(data, data + size);
    return out;
}

void fuzzFrames(const uint8_t* data, size_t size) {
    server::net::FrameGuard guard;
    size_t at = 0;
    while (at < size && !guard.refused()) {
        size_t piece = 1 + data[at] % 64;
        piece = piece > size - at ? size - at : piece;
        guard.feed(data + at, piece);
        at += piece;
    }
}

void fuzzCommands(const uint8_t* data, size_t size, bool toGame, bool logOnFirst) {
    World& w = world();
    asio::io_context io;
    server::net::ServerDirectory directory;
    server::net::TableSettings settings;
    settings.robotFillAfterMs = -1;
    auto game = std::make_unique<server::net::GameServer>(io, w.clock, w.store, directory, settings,
                                                          server::net::GameServerIdentity{});
    directory.add(*game);
    server::net::LoginServer login(w.store, directory, server::net::FeatureSwitches{});
    server::net::CommandHandler& handler = toGame ? static_cast<server::net::CommandHandler&>(*game) : login;
    FuzzPeer peer(1);
    handler.onOpen(peer);
    if (toGame && logOnFirst) {
        CMD_GR_RoomLogon logon = protocol::makeRoomLogon(w.account.account.userId, w.account.secret);
        handler.onCommand(peer, command(1, 2, reinterpret_cast<const uint8_t*>(&logon), sizeof logon));
    }
    size_t at = 0;
    while (at + 3 <= size && peer.isOpen()) {
        const uint16_t main = kMains[data[at] % (sizeof kMains / sizeof kMains[0])];
        const uint16_t sub = data[at + 1] == 0xFF ? 228 : (data[at + 1] == 0xFE ? 229 : data[at + 1]);
        size_t length = data[at + 2];
        at += 3;
        length = length > size - at ? size - at : length;
        handler.onCommand(peer, command(main, sub, data + at, length));
        at += length;
        w.clock.advanceMs(500);
        io.poll();
    }
    handler.onClosed(peer);
    game->shutDown();
    io.poll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    if ((data[0] & 1) == 0) {
        fuzzFrames(data + 1, size - 1);
    } else {
        fuzzCommands(data + 1, size - 1, (data[0] & 4) == 0, (data[0] & 2) == 0);
    }
    return 0;
}
