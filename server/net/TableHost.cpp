/*
 * Connects one game table to its players' connections, its robots and the store. Commands, timers
 * and seat changes act on the table; pump() then lets the robots move, takes the table's events
 * and turns them into packets or store jobs. Packets wait in outgoing_ while writes queued before
 * them are unanswered, and written() lets them go. Once the table has closed and nothing is held,
 * onClosed_ is called. The state has no lock, so calls belong on the event loop's thread.
 */
#include "server/net/TableHost.h"

#include <asio/post.hpp>

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/RoomClientRecords.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "net/protocol/records/WireRecord.h"
#include "net/protocol/records/WireText.h"
#include "server/net/GameRecords.h"
#include "server/net/RoundRecording.h"

namespace server::net {

namespace {

using namespace protocol::room;
namespace g = server::game;

const char* const kTextNoRoomCards = "房主房卡不足，房间已关闭";
const char* const kTextAllLeft = "牌局已结束，房间已关闭";

game::TableConfig tableConfig(const TableSettings& settings, const TableHost::Setup& setup) {
    game::TableConfig config;
    config.roomNumber = setup.room.roomNumber;
    config.ownerUserId = setup.room.ownerUserId;
    config.rule = setup.rule;
    config.seed = setup.seed;
    config.claimTimeoutMs = settings.claimTimeoutMs;
    config.turnTimeoutMs = settings.turnTimeoutMs;
    config.dismissVoteMs = settings.dismissVoteMs;
    config.closeDelayMs = settings.closeDelayMs;
    config.wall = settings.wall;
    return config;
}

// The text of a chat line as a client sends it (the record the server relays): the length word
// must match the payload, the text must be GBK.
std::optional<std::string> chatText(const std::vector<uint8_t>& payload) {
    constexpr size_t header = offsetof(_CMD_GF_UserChat, szChatMessage);
    // At least one byte of text must follow the header, and the payload may not be larger than the
    // full record.
    if (payload.size() <= header || payload.size() > sizeof(_CMD_GF_UserChat)) {
        return std::nullopt;
    }
    auto record = protocol::readRecord<_CMD_GF_UserChat>(payload.data(), payload.size());
    // Five bytes after the header need a 5 in wChatLength; a smaller or larger count refuses the
    // line.
    if (record.wChatLength != payload.size() - header) {
        return std::nullopt;
    }
    std::string bytes = protocol::fieldBytes(record.szChatMessage, record.wChatLength);
    std::string text;
    if (!protocol::convertGbkToUtf8(bytes.data(), bytes.size(), text)) {
        return std::nullopt;
    }
    return text;
}

// Refuses payloads shorter than minimum and lets longer ones through. Callers pass a smaller
// minimum for records whose tail a client may leave out.
template <typename Record>
std::optional<Record> payloadRecord(const ::net::ServerCommand& command, size_t minimum = sizeof(Record)) {
    if (command.payload.size() < minimum) {
        return std::nullopt;
    }
    return protocol::readRecord<Record>(command.payload.data(), command.payload.size());
}

}  // namespace

// table_ and robots_ are built from the members settings_ and setup_, which therefore must be
// declared before them; the setup parameter is moved from by then. The host has to be owned by a
// shared_ptr: its timers and write answers come back through weak_from_this() and would be dropped
// otherwise.
TableHost::TableHost(asio::io_context& io, const game::GameClock& clock, store::Store& store,
                     const TableSettings& settings, Setup setup, ClosedCallback onClosed)
    : io_(io),
      clock_(clock),
      store_(store),
      settings_(settings),
      setup_(std::move(setup)),
      onClosed_(std::move(onClosed)),
      table_(tableConfig(settings_, setup_), clock_),
      robots_(setup_.seed, clock_, settings_.robotThinkMs),
      tableTimer_(io),
      robotTimer_(io) {}

TableHost::~TableHost() {
    tableTimer_.cancel();
    robotTimer_.cancel();
}

// Finds clients, connected or not. Robots are passed over, so no command or logon can act for a
// robot's chair.
std::optional<uint16_t> TableHost::chairOf(uint32_t userId) const {
    for (uint16_t chair = 0; chair < g::kChairs; ++chair) {
        if (seats_[chair] && !seats_[chair]->robot && seats_[chair]->account.userId == userId) {
            return chair;
        }
    }
    return std::nullopt;
}

int TableHost::seatedClients() const {
    return static_cast<int>(std::count_if(seats_.begin(), seats_.end(),
                                          [](const std::optional<Seat>& seat) { return seat && !seat->robot; }));
}

// The chair must be taken, as the seat is read without a check. A missing connection outranks the
// table's phase, so a client that drops during a round shows as offline, not playing; robots have
// no connection and are exempt.
uint8_t TableHost::statusOf(uint16_t chair) const {
    const Seat& seat = *seats_[chair];
    if (!seat.robot && seat.peer == nullptr) {
        return US_OFFLINE;
    }
    if (table_.phase() == g::TablePhase::Playing) {
        return US_PLAYING;
    }
    return table_.readyFlags()[chair] != 0 ? US_READY : US_SIT;
}

// An empty or out-of-range chair gives the default user, with id 0 and table and chair 0xFFFF.
RoomUser TableHost::roomUser(uint16_t chair) const {
    RoomUser user;
    if (chair >= g::kChairs || !seats_[chair]) {
        return user;
    }
    const Seat& seat = *seats_[chair];
    user.userId = seat.account.userId;
    user.gameId = seat.account.gameId;
    user.nickname = seat.account.nickname;
    user.gender = seat.account.gender;
    user.faceId = seat.account.faceId;
    user.clientIPv4 = seat.peer != nullptr ? seat.peer->peerIPv4() : 0;
    user.tableId = setup_.tableId;
    user.chairId = chair;
    user.status = statusOf(chair);
    user.matchTotal = table_.totals()[chair].lTotalScore;
    return user;
}

void TableHost::broadcastScores() {
    for (uint16_t chair = 0; chair < g::kChairs; ++chair) {
        if (seats_[chair]) {
            const RoomUser user = roomUser(chair);
            broadcast(userScorePacket(user.userId, user.gold, user.matchTotal));
        }
    }
}

// Sends at once, past the queue. The connection is looked up now, not when the packet was queued:
// a player who reconnected in between gets it on the new connection, and one who is offline misses
// it.
void TableHost::deliverNow(g::ChairMask chairs, const WirePacket& packet) {
    for (uint16_t chair = 0; chair < g::kChairs; ++chair) {
        if ((chairs & g::chairBit(chair)) && seats_[chair] && seats_[chair]->peer != nullptr) {
            seats_[chair]->peer->send(packet);
        }
    }
}

void TableHost::sendTo(uint16_t chair, const WirePacket& packet) {
    if (chair < g::kChairs) {
        // The leading 0 is a placeholder: queueOutgoing() sets the real gate if the entry has to
        // wait.
        queueOutgoing(Outgoing{0, g::chairBit(chair), packet, {}});
    }
}

void TableHost::broadcast(const WirePacket& packet, std::optional<uint16_t> except) {
    g::ChairMask chairs = g::kAllChairs;
    if (except && *except < g::kChairs) {
        chairs = static_cast<g::ChairMask>(chairs & ~g::chairBit(*except));
    }
    queueOutgoing(Outgoing{0, chairs, packet, {}});
}

// Sends or runs the entry at once when nothing is ahead of it, and otherwise lines it up behind
// the writes submitted so far. Entries hold either a packet for some chairs or a step to run.
void TableHost::queueOutgoing(Outgoing entry) {
    // Tested before stepping_, so a pump() started from within a step still collects its batch.
    if (batching_) {
        entry.afterWrite = UINT64_MAX;  // until the batch knows its writes
        outgoing_.push_back(std::move(entry));
        return;
    }
    // Sends made by a running step go straight out, which puts them ahead of the entries queued
    // after that step. Otherwise an entry may skip the queue only if it is empty and no write is
    // open, or it would overtake older ones.
    if (stepping_ || (outgoing_.empty() && writesCommitted_ >= writesGated_)) {
        if (entry.step) {
            entry.step();
        } else {
            deliverNow(entry.chairs, *entry.packet);
        }
        return;
    }
    // With three writes submitted and two answered, the entry gets gate 3 and waits for the third.
    entry.afterWrite = writesGated_;
    outgoing_.push_back(std::move(entry));
    releaseOutgoing();
}

void TableHost::queueStep(std::function<void()> step) { queueOutgoing(Outgoing{0, 0, std::nullopt, std::move(step)}); }

void TableHost::releaseOutgoing() {
    // A step can send or pump and so come back here; the outer loop then picks up whatever was
    // added.
    if (releasing_) {
        return;
    }
    releasing_ = true;
    // Only the front is tested, so an entry that must wait also holds back those behind it and the
    // order is kept.
    while (!outgoing_.empty() && outgoing_.front().afterWrite <= writesCommitted_) {
        // Taken out of the queue before it runs, because a step may clear the queue, as
        // afterMatchBegun() does.
        Outgoing entry = std::move(outgoing_.front());
        outgoing_.pop_front();
        if (entry.step) {
            stepping_ = true;
            entry.step();
            stepping_ = false;
        } else {
            deliverNow(entry.chairs, *entry.packet);
        }
    }
    releasing_ = false;
}

// Submits a job and raises the gate, so that entries queued from now on wait for its answer. Jobs
// should capture copies or shared pointers, since they run later and the host may be gone by then.
void TableHost::writeBeforeNextSend(std::function<void(store::WriterStores&)> job) {
    const uint64_t gate = ++writesGated_;
    std::weak_ptr<TableHost> weak = weak_from_this();
    // The callback captures the io_context itself, because reaching it through the host would need
    // the host to be alive.
    asio::io_context& io = io_;
    store_.writer().submit(std::move(job), [weak, gate, &io](bool committed) {
        // Goes back to the loop, where outgoing_ and the counters are used; the weak pointer lets
        // a late answer find no host.
        asio::post(io, [weak, gate, committed] {
            if (std::shared_ptr<TableHost> self = weak.lock()) {
                self->written(gate, committed);
            }
        });
    });
}

void TableHost::written(uint64_t gate, bool committed) {
    if (!committed) {
        ENGINE_LOG_ERROR("table %u: store writes were lost with their batch", roomNumber());
    }
    // A lost write counts as answered too, or the packets behind it would be held for ever. The
    // maximum matters after shutDown(), which jumps to the newest gate: if that is 5, a late
    // answer for 4 must not take it back.
    writesCommitted_ = std::max(writesCommitted_, gate);
    releaseOutgoing();
    reportClosedOnceFlushed();
}

void TableHost::broadcastStatus(uint16_t chair) {
    if (seats_[chair]) {
        // The player concerned is left out; the other seats learn of the change.
        broadcast(seatStatePacket(seats_[chair]->account.userId, setup_.tableId, chair, statusOf(chair)), chair);
    }
}

// Returns the reason when the client cannot sit, nothing on success. The table must agree before
// seats_ is filled, so that the two do not disagree about who sits where.
std::optional<std::string> TableHost::seatClient(const store::Account& account, Peer& peer) {
    if (table_.phase() != g::TablePhase::Waiting) {
        return std::string("牌局已开始，无法加入");
    }
    auto free = std::find_if(seats_.begin(), seats_.end(), [](const std::optional<Seat>& seat) { return !seat; });
    if (free == seats_.end()) {
        return std::string("房间已满");
    }
    const auto chair = static_cast<uint16_t>(free - seats_.begin());
    if (!table_.sit(chair, g::SeatInfo{account.userId, account.nickname}).ok()) {
        return std::string("无法入座");
    }
    seats_[chair] = Seat{account, false, &peer};
    // The newcomer hears of its own seat first and directly. The others get the user record, which
    // roomUser() can build only now that the seat is filled.
    peer.send(seatStatePacket(account.userId, setup_.tableId, chair, US_SIT));
    broadcast(userComePacket(roomUser(chair)), chair);
    armRobotTimer();
    // The newcomer is left out here and gets the table info from enterScene(), when it reports its
    // table ready.
    broadcast(tableInfoPacket(table_.tableInfo()), chair);
    pump();
    return std::nullopt;
}

void TableHost::seatRobot(uint16_t chair, int robotNumber) {
    std::optional<store::Account> account = store_.accounts().robotAccount(robotNumber);
    // If there is no account or the table refuses, the chair stays free and the failure is only
    // logged.
    if (!account || !table_.sit(chair, g::SeatInfo{account->userId, account->nickname}).ok()) {
        ENGINE_LOG_ERROR("table %u: no robot for chair %u", roomNumber(), static_cast<unsigned>(chair));
        return;
    }
    seats_[chair] = Seat{*account, true, nullptr};
    robots_.assign(chair);
    broadcast(userComePacket(roomUser(chair)), chair);
}

void TableHost::addRobots(int count) {
    if (table_.phase() != g::TablePhase::Waiting) {
        return;
    }
    // Robot accounts are numbered from 1 in the order they sit down: with two robots seated the
    // next is number 3.
    int robotNumber = 1 + static_cast<int>(std::count_if(
                              seats_.begin(), seats_.end(), [](const std::optional<Seat>& s) { return s && s->robot; }));
    for (uint16_t chair = 0; chair < g::kChairs && count > 0; ++chair) {
        if (!seats_[chair]) {
            seatRobot(chair, robotNumber++);
            --count;
        }
    }
    armRobotTimer();
    broadcast(tableInfoPacket(table_.tableInfo()));
    pump();
}

void TableHost::fillWithRobots() { addRobots(g::kChairs); }

// Starts the wait over with each call, so a new arrival gives others the full time again: with
// 30000 ms and a second player after 20000 ms, robots come at 50000 ms. A negative setting, a full
// table or a started match switches it off.
void TableHost::armRobotTimer() {
    const bool anyFree = std::any_of(seats_.begin(), seats_.end(), [](const std::optional<Seat>& s) { return !s; });
    if (settings_.robotFillAfterMs < 0 || !anyFree || table_.phase() != g::TablePhase::Waiting) {
        robotFillAt_.reset();
        robotTimer_.cancel();
        return;
    }
    robotFillAt_ = clock_.nowMs() + settings_.robotFillAfterMs;
    // Setting a new expiry cancels the pending wait; its handler then gets an error and does
    // nothing.
    robotTimer_.expires_after(std::chrono::milliseconds(settings_.robotFillAfterMs));
    std::weak_ptr<TableHost> weak = weak_from_this();
    robotTimer_.async_wait([weak](const asio::error_code& error) {
        std::shared_ptr<TableHost> self = weak.lock();
        if (!error && self) {
            self->fillWithRobots();
        }
    });
}

// Ties a player who already has a seat to a new connection. Someone without a seat here is
// ignored.
void TableHost::attach(uint32_t userId, Peer& peer) {
    std::optional<uint16_t> chair = chairOf(userId);
    if (!chair) {
        return;
    }
    seats_[*chair]->peer = &peer;
    table_.setOnline(*chair, true);
    broadcastStatus(*chair);
    pump();
}

// Must be called before the connection object goes away, since the seat holds a bare pointer to
// it.
void TableHost::detach(uint32_t userId) {
    std::optional<uint16_t> chair = chairOf(userId);
    if (!chair) {
        return;
    }
    // Cleared first, so that neither leave() nor the status messages below send to the lost
    // connection.
    seats_[*chair]->peer = nullptr;
    // Before the first round a guest who drops has left (the client leaves the table then); the
    // owner keeps the room and finds it again at the next logon.
    if (!table_.matchBegun() && userId != setup_.room.ownerUserId && table_.phase() == g::TablePhase::Waiting) {
        leave(userId);
        return;
    }
    table_.setOnline(*chair, false);
    broadcastStatus(*chair);
    pump();
}

// Frees only the host's side of the seat; the game table is not told.
void TableHost::unseat(uint16_t chair) {
    if (seats_[chair] && seats_[chair]->robot) {
        robots_.release(chair);
    }
    seats_[chair].reset();
}

// The table decides first. If it refuses, the seat, the robots and the other players' view stay as
// they are.
void TableHost::leave(uint32_t userId) {
    std::optional<uint16_t> chair = chairOf(userId);
    if (!chair) {
        return;
    }
    if (!table_.leave(*chair).ok()) {
        return;  // the table logged why (a running match ends only by a vote)
    }
    Peer* peer = seats_[*chair]->peer;
    WirePacket gone = seatStatePacket(userId, protocol::INVALID_TABLE, protocol::INVALID_CHAIR, US_FREE);
    broadcast(gone, *chair);
    // Sent directly rather than queued: the seat is emptied just below, so a held packet would no
    // longer find this connection.
    if (peer != nullptr) {
        peer->send(gone);
    }
    unseat(*chair);
    if (table_.phase() == g::TablePhase::Waiting) {
        armRobotTimer();
        broadcast(tableInfoPacket(table_.tableInfo()));
    } else if (table_.phase() == g::TablePhase::MatchOver && seatedClients() == 0) {
        table_.close(kTextAllLeft);  // the robots do not need to see the result
    }
    pump();
}

// Gives a client that has loaded the table the full picture: the other users, the table info and
// the scene, then ready flags and a running vote where they apply. It goes through sendTo(), so it
// keeps its place behind packets still held for a write.
void TableHost::enterScene(uint32_t userId) {
    std::optional<uint16_t> chair = chairOf(userId);
    if (!chair) {
        return;
    }
    for (uint16_t other = 0; other < g::kChairs; ++other) {
        if (other != *chair && seats_[other]) {
            sendTo(*chair, userComePacket(roomUser(other)));
        }
    }
    sendTo(*chair, tableInfoPacket(table_.tableInfo()));
    for (const WirePacket& packet : scenePackets(table_.sceneFor(*chair))) {
        sendTo(*chair, packet);
    }
    if (table_.phase() == g::TablePhase::Waiting || table_.phase() == g::TablePhase::BetweenRounds) {
        if (std::optional<WirePacket> ready = gameEventPacket(g::ReadyPlay{table_.readyFlags()})) {
            sendTo(*chair, *ready);
        }
    }
    // Lets a player who returns during a vote see it and take part.
    if (std::optional<g::DismissInfo> vote = table_.voteInfo()) {
        if (std::optional<WirePacket> packet = gameEventPacket(*vote)) {
            sendTo(*chair, *packet);
        }
    }
}

// A refused action is only logged here; no answer goes to the client.
void TableHost::act(const char* what, uint16_t chair, const game::ActionResult& result) {
    if (!result.ok()) {
        ENGINE_LOG_WARN("table %u: %s from chair %u not applied", roomNumber(), what, static_cast<unsigned>(chair));
    }
}

// Checks the payload's size, passes the command to the table and ends in pump(), which sends what
// came of it. Commands from users without a seat are ignored. Frame commands not listed here are
// dropped silently, while unknown game commands are logged.
void TableHost::handleCommand(uint32_t userId, const ::net::ServerCommand& command) {
    std::optional<uint16_t> found = chairOf(userId);
    if (!found) {
        return;
    }
    const uint16_t chair = *found;
    const uint16_t main = command.command.wMainCmdID;
    const uint16_t sub = command.command.wSubCmdID;
    auto malformed = [&] {
        ENGINE_LOG_WARN("table %u: %u/%u from chair %u with %zu bytes refused", roomNumber(),
                        static_cast<unsigned>(main), static_cast<unsigned>(sub), static_cast<unsigned>(chair),
                        command.payload.size());
    };
    if (main == MDM_GF_FRAME) {
        if (sub == SUB_GF_TABLE_READY) {
            enterScene(userId);
        } else if (sub == SUB_GF_USER_READY) {
            act("ready", chair, table_.ready(chair));
        } else if (sub == SUB_GF_USER_CHAT) {
            if (std::optional<std::string> text = chatText(command.payload)) {
                act("chat", chair, table_.textChat(chair, *text));
            } else {
                malformed();
            }
        }
    } else if (main == MDM_GF_GAME) {
        switch (sub) {
            case SUB_C_OUT_CARD:
                if (auto r = payloadRecord<CMD_C_OutCard>(command)) {
                    act("discard", chair, table_.discard(chair, r->cbCardData));
                } else {
                    malformed();
                }
                break;
            case SUB_C_CHIP:
                if (auto r = payloadRecord<CMD_C_Chip>(command)) {
                    act("pao", chair, table_.choosePao(chair, r->cbFirstPao, r->cbSecondPao));
                } else {
                    malformed();
                }
                break;
            case SUB_C_OPERATE_CARD:
                // cbReserved may be missing: the payload need only reach up to it.
                if (auto r = payloadRecord<CMD_C_OperateCard>(command, offsetof(CMD_C_OperateCard, cbReserved))) {
                    act("operate", chair, table_.operate(chair, r->wOperateCode, r->cbOperateCard));
                } else {
                    malformed();
                }
                break;
            case SUB_C_CANCEL_TING:
                act("cancel ting", chair, table_.cancelTing(chair));
                break;
            case SUB_C_VOICE_CHAT:
                // One byte is enough, because the file name may be sent without the unused rest of
                // its field.
                if (auto r = payloadRecord<CMD_C_VoiceChat>(command, 1)) {
                    act("voice", chair, table_.voiceChat(chair, protocol::fieldBytes(r->szVoiceFile)));
                } else {
                    malformed();
                }
                break;
            case SUB_C_QUYU:
                // The payload must reach to the end of cbQuYuIndex; what follows it is optional.
                if (auto r = payloadRecord<CMD_C_QuYu>(command, offsetof(CMD_C_QuYu, cbQuYuIndex) + 1)) {
                    act("quick chat", chair, table_.quickChat(chair, r->cbQuYuIndex));
                } else {
                    malformed();
                }
                break;
            case SUB_C_DISSOLVE_TABLE:
                act("dissolve", chair, table_.dissolve(chair));
                break;
            case SUB_C_LEAVE_TABLE:
                leave(userId);
                // leave() has pumped already, and the chair may no longer belong to this user.
                return;
            case SUB_C_REQUEST_DISMISS:
                act("dismiss request", chair, table_.requestDismiss(chair));
                break;
            case SUB_C_DISMISS_VOTE:
                if (auto r = payloadRecord<CMD_C_DismissVote>(command)) {
                    act("dismiss vote", chair, table_.voteDismiss(chair, r->cbAgree != 0));
                } else {
                    malformed();
                }
                break;
            case SUB_C_SINGLE_ROUND_READY:
                act("ready", chair, table_.ready(chair));
                break;
            default:
                malformed();
                break;
        }
    }
    pump();
}

// Runs until the robots have no move left and the table has no more events, since one can bring
// about the other. Called after anything that may have changed the table.
void TableHost::pump() {
    // Delivery can lead back here; the running loop then takes up the new events in its next pass.
    if (pumping_) {
        return;
    }
    pumping_ = true;
    // Bounded: a whole match of robot moves is far below this.
    for (int pass = 0; pass < 100000; ++pass) {
        int acted = robots_.run(table_);
        g::Events events = table_.takeEvents();
        if (acted == 0 && events.empty()) {
            break;
        }
        // A batch's sends wait for every write it queued: the game emits a round's result before
        // the round itself, which must be stored first.
        const size_t first = outgoing_.size();
        batching_ = true;
        for (const g::Event& event : events) {
            deliver(event);
        }
        batching_ = false;
        // Only this batch's entries are changed; older ones keep their gates. If four writes were
        // submitted before and the batch added a fifth, all its entries wait for 5, including
        // those queued ahead of that write.
        for (size_t i = first; i < outgoing_.size(); ++i) {
            outgoing_[i].afterWrite = writesGated_;
        }
        releaseOutgoing();
    }
    pumping_ = false;
    // Comes last because the moves just made may have changed both the table's and the robots'
    // next deadline.
    armTableTimer();
    reportClosedOnceFlushed();
}

void TableHost::reportClosedOnceFlushed() {
    // Everything held must have gone out before the host may be dropped.
    if (closed() && !closedReported_ && outgoing_.empty() && writesCommitted_ >= writesGated_) {
        closedReported_ = true;
        robotTimer_.cancel();
        std::weak_ptr<TableHost> weak = weak_from_this();
        // Posted rather than called, so that the callback may drop the host without destroying it
        // under a method still running. closedReported_ keeps this to one call.
        asio::post(io_, [weak] {
            if (std::shared_ptr<TableHost> self = weak.lock()) {
                self->onClosed_(*self);
            }
        });
    }
}

// One timer serves the table's deadlines and the robots' moves; when it fires, poll() and pump()
// run and set it again.
void TableHost::armTableTimer() {
    std::optional<int64_t> deadline = table_.nextDeadlineMs();
    game::keepEarliest(deadline, robots_.nextMoveMs());
    if (!deadline || closed()) {
        tableTimer_.cancel();
        return;
    }
    // A deadline already past, say 500 at time 620, gives 0 instead of a negative wait and fires
    // on the loop's next turn.
    const int64_t wait = std::max<int64_t>(0, *deadline - clock_.nowMs());
    tableTimer_.expires_after(std::chrono::milliseconds(wait));
    std::weak_ptr<TableHost> weak = weak_from_this();
    tableTimer_.async_wait([weak](const asio::error_code& error) {
        std::shared_ptr<TableHost> self = weak.lock();
        if (!error && self) {
            self->table_.poll();
            self->pump();
        }
    });
}

void TableHost::deliver(const game::Event& event) {
    // Events addressed to no chair are for the host. They are handled before the check below, so
    // the close still reaches the store when round events are dropped.
    if (event.to == 0) {
        hostEvent(event.body);
        return;
    }
    // Table messages still pass, so that the players can read why the room closes.
    if (dropRoundEvents_ && !std::holds_alternative<g::TableMessage>(event.body)) {
        return;
    }
    std::optional<WirePacket> packet;
    if (const auto* info = std::get_if<g::TableUserInfo>(&event.body)) {
        packet = tableInfoPacket(*info);
    } else {
        packet = gameEventPacket(event.body);
    }
    if (!packet) {
        return;
    }
    queueOutgoing(Outgoing{0, event.to, std::move(*packet), {}});
}

// What the writer found when the first round began: whether the owner could pay, with what was
// left, and whether the match got its record.
struct TableHost::MatchStart {
    // Starts as Failed, so a job that never ran is treated like an unpaid room.
    store::ChargeResult charge = store::ChargeResult::Failed;
    std::optional<int64_t> ownerCards;
};

// Takes the owner's room cards and opens the match record. The job fills start on the writer's
// side, and the step queued after it reads the result once the write is answered, so the deal does
// not reach the players before the payment is known.
void TableHost::onMatchBegun() {
    robotFillAt_.reset();
    robotTimer_.cancel();
    const int64_t cost = settings_.roomCardCost(setup_.rule.wPlayCount);
    std::array<store::SeatedPlayer, 4> players;
    for (uint16_t chair = 0; chair < g::kChairs; ++chair) {
        if (seats_[chair]) {
            players[chair] = store::SeatedPlayer{seats_[chair]->account.userId, seats_[chair]->account.nickname};
        }
    }
    auto start = std::make_shared<MatchStart>();
    const int64_t roomId = setup_.room.roomId;
    const uint32_t owner = setup_.room.ownerUserId;
    // The captured matchId refers to the same value as matchId_, so the later round and end jobs
    // find the id this one stores; they rely on running after it.
    writeBeforeNextSend([start, matchId = matchId_, roomId, owner, cost, players](store::WriterStores& stores) {
        start->charge = stores.rooms.chargeOwner(roomId, cost);
        // Without payment no match record is made and the room does not go to Playing.
        if (start->charge == store::ChargeResult::NotEnoughCards || start->charge == store::ChargeResult::Failed) {
            return;
        }
        if (std::optional<store::Account> account = stores.accounts.findById(owner)) {
            start->ownerCards = account->roomCards;
        }
        *matchId = stores.records.beginMatch(roomId, players);
        stores.rooms.setState(roomId, store::RoomState::Playing);
    });
    queueStep([this, start] { afterMatchBegun(*start); });
}

void TableHost::afterMatchBegun(const MatchStart& start) {
    if (start.charge == store::ChargeResult::NotEnoughCards || start.charge == store::ChargeResult::Failed) {
        ENGINE_LOG_WARN("table %u: the owner's room cards were not charged; closing", roomNumber());
        // The round dealt with the first batch never reaches the seats: the room closes.
        dropRoundEvents_ = true;
        outgoing_.clear();
        table_.close(kTextNoRoomCards);
        // Collects the close events. Their packets go out through the releaseOutgoing() loop that
        // is running this step.
        pump();
        return;
    }
    // Play goes on without a record: the later jobs see the empty id and store nothing, and their
    // steps stay quiet about it.
    if (!*matchId_) {
        ENGINE_LOG_ERROR("table %u: the match could not be stored", roomNumber());
    }
    if (start.ownerCards) {
        if (std::optional<uint16_t> chair = chairOf(setup_.room.ownerUserId)) {
            sendTo(*chair, userPropsPacket(setup_.room.ownerUserId, *start.ownerCards));
        }
    }
}

void TableHost::recordRound(const game::RoundFinished& round) {
    auto stored = std::make_shared<bool>(false);
    // The round is captured by value, because the event it came from is gone when the job runs.
    writeBeforeNextSend([stored, matchId = matchId_, round](store::WriterStores& stores) {
        if (*matchId) {
            const RoundToStore record = roundToStore(**matchId, round);
            *stored = stores.records.recordRound(record.record, record.stats).has_value();
        }
    });
    const int roundIndex = round.roundIndex;
    queueStep([this, stored, roundIndex] {
        if (!*stored && *matchId_) {
            ENGINE_LOG_ERROR("table %u: round %d could not be stored", roomNumber(), roundIndex);
        }
        broadcastScores();  // the seats' user records follow the round's scores
    });
}

// Works like recordRound(): the job stores, and the step afterwards logs a failure unless there
// was no match record to finish.
void TableHost::recordMatchEnd(bool dismissed) {
    auto stored = std::make_shared<bool>(false);
    writeBeforeNextSend([stored, matchId = matchId_, dismissed](store::WriterStores& stores) {
        *stored = *matchId && stores.records.finishMatch(**matchId, dismissed);
    });
    queueStep([this, stored] {
        if (!*stored && *matchId_) {
            ENGINE_LOG_ERROR("table %u: the match end could not be stored", roomNumber());
        }
    });
}

void TableHost::hostEvent(const game::EventBody& body) {
    if (std::holds_alternative<g::MatchBegun>(body)) {
        onMatchBegun();
    } else if (const auto* round = std::get_if<g::RoundFinished>(&body)) {
        recordRound(*round);
    } else if (const auto* finished = std::get_if<g::MatchFinished>(&body)) {
        recordMatchEnd(finished->dismissed);
    } else if (std::holds_alternative<g::TableClosed>(body)) {
        // Nothing a client is told waits for this one.
        store_.writer().submit([roomId = setup_.room.roomId](store::WriterStores& stores) {
            stores.rooms.setState(roomId, store::RoomState::Closed);
        });
        // After the close message has gone to the seats.
        queueStep([this] {
            // Packets look up their seats when they are sent, so emptying the seats any earlier
            // would leave the held ones with nobody to go to.
            for (uint16_t chair = 0; chair < g::kChairs; ++chair) {
                unseat(chair);
            }
        });
    }
}

void TableHost::shutDown(const std::string& text) {
    table_.close(text);
    pump();
    // The server is stopping: the loop waits for the writes here, so that all that was held for
    // them goes out before the connections close.
    store_.writer().flush();
    // The answers to the flushed writes are posted to this same loop and cannot run before this
    // method returns, so the counter is moved on by hand. written() copes with them arriving
    // later.
    writesCommitted_ = writesGated_;
    releaseOutgoing();
    reportClosedOnceFlushed();
}

}  // namespace server::net
