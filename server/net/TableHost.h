#pragma once
// One private table on a game server: the game state machine, its robots, the clients seated at
// it and the store records of its match. It turns the clients' commands into table actions,
// the table's events into records for the seats, and keeps the table's time-outs on the loop.
// The match's records are written by the store's writer thread, in order; what the seats are sent
// after a write that must last (the match charged and begun, a round, the match end) waits until
// that write is committed, so that no client is told of a round that a crash could still lose.
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "net/ServerConnectionCodec.h"
#include "server/game/Table.h"
#include "server/net/Peer.h"
#include "server/net/RoomRecords.h"
#include "server/net/TableSettings.h"
#include "server/robots/RobotSeats.h"
#include "server/store/Store.h"

namespace server::net {

class TableHost : public std::enable_shared_from_this<TableHost> {
public:
    struct Setup {
        store::Room room;
        uint16_t tableId = 0;  // the table number the room's users see (2/100, 2/101)
        game::TableRule rule;
        uint64_t seed = 1;
    };
    // Called once when the table has closed; the host may be dropped after the call returns.
    using ClosedCallback = std::function<void(TableHost&)>;

    TableHost(asio::io_context& io, const game::GameClock& clock, store::Store& store, const TableSettings& settings,
              Setup setup, ClosedCallback onClosed);
    ~TableHost();

    uint32_t roomNumber() const { return setup_.room.roomNumber; }
    uint16_t tableId() const { return setup_.tableId; }
    bool closed() const { return table_.phase() == game::TablePhase::Closed; }
    bool matchBegun() const { return table_.matchBegun(); }
    std::optional<uint16_t> chairOf(uint32_t userId) const;
    int seatedClients() const;
    const game::Table& table() const { return table_; }

    // Seats a client at the first free chair and tells everyone; the reason when refused.
    std::optional<std::string> seatClient(const store::Account& account, Peer& peer);
    // Seats robots on up to `count` free chairs.
    void addRobots(int count);
    // The user's connection came back or went away.
    void attach(uint32_t userId, Peer& peer);
    void detach(uint32_t userId);

    // The user's table scene is ready (101/1): everything it needs to show the table now.
    void enterScene(uint32_t userId);
    // The game and frame commands of a seated user.
    void handleCommand(uint32_t userId, const ::net::ServerCommand& command);
    // Stand up or leave (2/3, 2/4, 100/16).
    void leave(uint32_t userId);

    // The user as the room lists it, with table, chair and status.
    RoomUser roomUser(uint16_t chair) const;
    // Closes the table at once (the server is stopping).
    void shutDown(const std::string& text);

private:
    struct Seat {
        store::Account account;
        bool robot = false;
        Peer* peer = nullptr;  // none while the client is away
    };

    // A packet for some chairs, or a step of the host's own, in the order the seats see them.
    struct Outgoing {
        uint64_t afterWrite = 0;  // the gated write this must follow
        game::ChairMask chairs = 0;
        std::optional<WirePacket> packet;
        std::function<void()> step;
    };
    struct MatchStart;

    void act(const char* what, uint16_t chair, const game::ActionResult& result);
    void pump();
    void deliver(const game::Event& event);
    void hostEvent(const game::EventBody& body);
    void onMatchBegun();
    void afterMatchBegun(const MatchStart& start);
    void recordRound(const game::RoundFinished& round);
    void recordMatchEnd(bool dismissed);
    // Queues a store write that everything sent from now on waits for.
    void writeBeforeNextSend(std::function<void(store::WriterStores&)> job);
    void written(uint64_t gate, bool committed);
    void queueOutgoing(Outgoing entry);
    void queueStep(std::function<void()> step);
    void releaseOutgoing();
    void reportClosedOnceFlushed();
    void deliverNow(game::ChairMask chairs, const WirePacket& packet);
    void sendTo(uint16_t chair, const WirePacket& packet);
    void broadcast(const WirePacket& packet, std::optional<uint16_t> except = std::nullopt);
    void broadcastStatus(uint16_t chair);
    // 2/102 of every seated user to every seat, after a round changed the totals.
    void broadcastScores();
    uint8_t statusOf(uint16_t chair) const;
    void seatRobot(uint16_t chair, int robotNumber);
    void armTableTimer();
    void armRobotTimer();
    void fillWithRobots();
    void unseat(uint16_t chair);

    asio::io_context& io_;
    const game::GameClock& clock_;
    store::Store& store_;
    TableSettings settings_;
    Setup setup_;
    ClosedCallback onClosed_;
    game::Table table_;
    robots::RobotSeats robots_;
    std::array<std::optional<Seat>, 4> seats_;
    asio::steady_timer tableTimer_;
    asio::steady_timer robotTimer_;
    std::optional<int64_t> robotFillAt_;
    // The match's record id, set and read by writer jobs only (and by steps after their write).
    std::shared_ptr<std::optional<int64_t>> matchId_ = std::make_shared<std::optional<int64_t>>();
    std::deque<Outgoing> outgoing_;
    uint64_t writesGated_ = 0;     // gated writes queued so far
    uint64_t writesCommitted_ = 0;  // of those, the last one known committed
    bool batching_ = false;   // delivering one batch of events: its sends wait for its writes
    bool releasing_ = false;
    bool stepping_ = false;   // a step runs at its place in the order: it sends at once
    bool pumping_ = false;
    bool dropRoundEvents_ = false;
    bool closedReported_ = false;
};

}  // namespace server::net
