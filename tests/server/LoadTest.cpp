// Many tables of four connected clients at once on loopback, paced like players: a discard goes a
// think time after the draw (half to one and a half times TAVUAN_LOAD_THINK_MS, at random), and
// the tables begin their matches spread over about one round's length, so that their rounds do
// not all end at once. Measures each discard's round trip (sent until the server's echo of it
// arrives), checks that every round a client was told of is in the store and that no keep-alive
// was missed. Small and bounded in the suite; the full size comes from TAVUAN_LOAD_TABLES,
// TAVUAN_LOAD_SECONDS, TAVUAN_LOAD_THINK_MS, TAVUAN_LOAD_STAGGER_MS, TAVUAN_LOAD_PROBE_MS and
// TAVUAN_LOAD_CLIENT_THREADS (scripts/load-curve runs the curve). Every phase has a deadline.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;
using Clock = std::chrono::steady_clock;

int envNumber(const char* name, int fallback, int low, int high) {
    const char* text = std::getenv(name);
    if (text == nullptr) return fallback;
    int value = std::atoi(text);
    return value < low ? low : (value > high ? high : value);
}

struct LoadClient {
    server::store::IssuedAccount account;
    std::unique_ptr<TestClient> client;
    std::unique_ptr<WireBot> bot;
    bool loggedOn = false;
    bool owner = false;
    uint32_t room = 0;       // the owner's, once known
    int roundsTold = 0;      // round results this client received
    // While the player thinks: the draw and whatever came after it, handed on when it is time.
    std::deque<Packet> thinking;
    Clock::time_point decideAt;
    std::optional<Clock::time_point> discardSentAt;
};

// The clients of some whole tables, driven by one thread from logon to the end of the hold.
struct TableGroup {
    std::vector<LoadClient> clients;
    std::string failure;
    int roundsEnded = 0;
    std::vector<double> discardMs;  // round trip of every discard that came back
};

class GroupDriver {
public:
    GroupDriver(TableGroup& group, std::chrono::milliseconds think, uint32_t seed)
        : group_(group), think_(think), random_(seed) {}

    // Pumps every client once (bounded wait) and lets each react to what arrived, and every
    // player whose think time is up act.
    void pumpAll() {
        std::vector<pollfd> fds;
        Clock::time_point next = Clock::now() + std::chrono::milliseconds(10);
        for (auto& c : group_.clients) {
            fds.push_back({c.client->fd(), POLLIN, 0});
            if (!c.thinking.empty()) next = std::min(next, c.decideAt);
        }
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
        ::poll(fds.data(), fds.size(), static_cast<int>(std::max<long long>(0, wait)));
        for (size_t i = 0; i < group_.clients.size(); ++i) {
            LoadClient& c = group_.clients[i];
            if (fds[i].revents != 0) {
                c.client->pumpAvailable();
                while (!c.client->inbox().empty()) {
                    Packet p = std::move(c.client->inbox().front());
                    c.client->inbox().pop_front();
                    receive(c, std::move(p));
                }
            }
            if (!c.thinking.empty() && Clock::now() >= c.decideAt) decide(c);
        }
    }

    bool pumpUntil(const std::function<bool()>& done, std::chrono::seconds limit) {
        const auto deadline = Clock::now() + limit;
        while (!done()) {
            if (Clock::now() > deadline) return false;
            pumpAll();
        }
        return true;
    }

    int loggedOn = 0;
    int roomsKnown = 0;

private:
    std::chrono::microseconds thinkTime() {
        const auto mean = std::chrono::duration_cast<std::chrono::microseconds>(think_).count();
        return std::chrono::microseconds(std::uniform_int_distribution<long long>(mean / 2, mean * 3 / 2)(random_));
    }

    bool ownDraw(const LoadClient& c, const Packet& p) const {
        if (p.is(MDM_GF_GAME, SUB_S_SEND_CARD)) return p.as<CMD_S_SendCard>().wCurrentUser == c.bot->chair();
        if (p.is(MDM_GF_GAME, SUB_S_GAME_START)) return p.as<CMD_S_GameStart>().wCurrentUser == c.bot->chair();
        return false;
    }

    void receive(LoadClient& c, Packet p) {
        if (!c.thinking.empty()) {
            c.thinking.push_back(std::move(p));  // nothing overtakes the draw being thought about
        } else if (think_.count() > 0 && ownDraw(c, p)) {
            c.thinking.push_back(std::move(p));
            c.decideAt = Clock::now() + thinkTime();
        } else {
            handle(c, p);
        }
    }

    // The think time is up: the bot acts on the draw (it discards the drawn tile, or wins).
    void decide(LoadClient& c) {
        Packet draw = std::move(c.thinking.front());
        c.thinking.pop_front();
        c.discardSentAt = Clock::now();
        handle(c, draw);
        while (!c.thinking.empty()) {
            if (ownDraw(c, c.thinking.front())) {
                c.decideAt = Clock::now() + thinkTime();
                return;
            }
            Packet p = std::move(c.thinking.front());
            c.thinking.pop_front();
            handle(c, p);
        }
    }

    void handle(LoadClient& c, const Packet& p) {
        if (p.is(MDM_GR_LOGON, SUB_GR_LOGON_FINISH)) {
            c.loggedOn = true;
            ++loggedOn;
        }
        if (p.is(MDM_GF_GAME, SUB_S_TABLE_USER_INFO) && c.room == 0) {
            c.room = p.as<CMD_S_TableUserInfo>().dwTableID;
            ++roomsKnown;
        }
        if (p.is(MDM_GF_GAME, SUB_S_OUT_CARD) && c.discardSentAt &&
            p.as<CMD_S_OutCard>().wOutCardUser == c.bot->chair()) {
            group_.discardMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - *c.discardSentAt).count());
            c.discardSentAt.reset();
        }
        if (p.is(MDM_GF_GAME, SUB_S_GAME_END)) {
            ++group_.roundsEnded;
            ++c.roundsTold;
            c.discardSentAt.reset();  // a win sends no discard
        }
        c.bot->onPacket(p);
    }

    TableGroup& group_;
    std::chrono::milliseconds think_;
    std::mt19937 random_;
};

void runGroup(TableGroup& group, uint16_t port, Clock::time_point holdUntil, std::chrono::milliseconds think,
              std::chrono::milliseconds stagger, uint32_t seed) {
    GroupDriver driver(group, think, seed);
    std::vector<LoadClient>& clients = group.clients;
    const int players = static_cast<int>(clients.size());
    for (LoadClient& c : clients) {
        c.client = std::make_unique<TestClient>(port);
        c.client->setKeepLog(false);
        c.bot = std::make_unique<WireBot>(*c.client, c.account.account.userId);
        c.client->sendRecord(MDM_GR_LOGON, SUB_GR_LOGON_USERID,
                             protocol::makeRoomLogon(c.account.account.userId, c.account.secret));
    }
    if (!driver.pumpUntil([&] { return driver.loggedOn == players; }, std::chrono::seconds(60))) {
        group.failure = "not every client logged on";
        return;
    }
    for (int t = 0; t < players / 4; ++t) {
        clients[t * 4].owner = true;
        createTable(*clients[t * 4].client, ruleRecord(t % 2, 8, 0), 0);
    }
    if (!driver.pumpUntil([&] { return driver.roomsKnown >= players / 4; }, std::chrono::seconds(60))) {
        group.failure = "not every table was created";
        return;
    }
    // A table's match begins once its guests have joined: the joins are spread over the stagger.
    const int tables = players / 4;
    const auto joinsFrom = Clock::now();
    int joinedTables = 0;
    auto joinDueTables = [&] {
        for (; joinedTables < tables; ++joinedTables) {
            if (Clock::now() < joinsFrom + stagger * joinedTables / tables) break;
            for (int seat = 1; seat < 4; ++seat) {
                clients[joinedTables * 4 + seat].client->sendRecord(
                    MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE, protocol::makeJoinTable(clients[joinedTables * 4].room));
            }
        }
        return driver.roomsKnown >= players;
    };
    if (!driver.pumpUntil(joinDueTables, std::chrono::seconds(60) + std::chrono::duration_cast<std::chrono::seconds>(stagger))) {
        group.failure = "not every client joined its table";
        return;
    }
    driver.pumpUntil([&] { return Clock::now() >= holdUntil; }, std::chrono::seconds(300));
}

double percentile(std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    const size_t at = std::min(sorted.size() - 1, static_cast<size_t>(fraction * static_cast<double>(sorted.size())));
    return sorted[at];
}

TEST(LoadTables, ManyFullTablesPlayAtOnceWithoutAMissedKeepAlive) {
    const int tables = envNumber("TAVUAN_LOAD_TABLES", 8, 1, 1000);
    const int seconds = envNumber("TAVUAN_LOAD_SECONDS", 2, 1, 300);
    const auto think = std::chrono::milliseconds(envNumber("TAVUAN_LOAD_THINK_MS", 5, 0, 10000));
    // About one round (a hundred discards or so) unless TAVUAN_LOAD_STAGGER_MS says other; 0 starts
    // every table at once, so that their rounds end together, the hardest case for the server.
    const int staggerMs = envNumber("TAVUAN_LOAD_STAGGER_MS", -1, -1, 60000);
    const auto stagger = staggerMs >= 0 ? std::chrono::milliseconds(staggerMs)
                                        : std::min<std::chrono::milliseconds>(think * 100, std::chrono::seconds(15));
    // Probes every second in the suite, so that a short hold still sees some; the server's own
    // interval (5 s) for the curve.
    const auto probe = std::chrono::milliseconds(envNumber("TAVUAN_LOAD_PROBE_MS", 1000, 100, 60000));
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
    ASSERT_GE(files.rlim_cur, static_cast<rlim_t>(tables * 8 + 64)) << "too few file descriptors";

    TestStack server([&](server::net::StackOptions& o) {
        o.keepAlive.probeInterval = probe;
        o.initialRoomCards = 100;
    });
    const int players = tables * 4;
    // Made by the store's writer, a few hundred to a commit.
    std::vector<server::store::IssuedAccount> accounts(static_cast<size_t>(players));
    for (auto& account : accounts) {
        server.stack().store().writer().submit(
            [&account](server::store::WriterStores& stores) {
                if (auto made = stores.accounts.registerGuest("load")) account = *made;
            });
    }
    server.stack().store().writer().flush();
    for (const auto& account : accounts) ASSERT_NE(account.account.userId, 0u) << "an account was not made";
    // Whole tables per client thread, so that the clients' side is not what is measured.
    const int threads = std::min(tables, envNumber("TAVUAN_LOAD_CLIENT_THREADS", 4, 1, 64));
    std::vector<TableGroup> groups(static_cast<size_t>(threads));
    for (int i = 0; i < players; ++i) {
        LoadClient client;
        client.account = accounts[static_cast<size_t>(i)];
        groups[static_cast<size_t>((i / 4) % threads)].clients.push_back(std::move(client));
    }
    const auto& stats = server.stack().keepAliveStats();
    // Setting up takes a few seconds at the full size; the hold starts when every table is full.
    const auto holdUntil = Clock::now() + std::chrono::seconds(seconds) + std::chrono::milliseconds(players * 5) + stagger;
    std::vector<std::thread> workers;
    for (size_t g = 0; g < groups.size(); ++g) {
        workers.emplace_back([&group = groups[g], &server, holdUntil, think, stagger, g] {
            runGroup(group, server.gamePort(), holdUntil, think, stagger, static_cast<uint32_t>(7001 + g));
        });
    }
    for (std::thread& worker : workers) worker.join();

    int roundsEnded = 0;
    std::vector<double> discards;
    std::vector<const LoadClient*> owners;
    for (TableGroup& group : groups) {
        EXPECT_EQ(group.failure, "");
        roundsEnded += group.roundsEnded;
        discards.insert(discards.end(), group.discardMs.begin(), group.discardMs.end());
        for (auto& c : group.clients) {
            EXPECT_TRUE(c.client && c.client->connected());
            if (c.owner) owners.push_back(&c);
        }
    }
    // Every round a table's owner was told of is in the store (more may be, on their way out).
    int told = 0;
    int lost = 0;
    for (const LoadClient* owner : owners) {
        const size_t stored = server.stack().call<size_t>([&] {
            size_t rounds = 0;
            for (const auto& match : server.stack().store().records().matchesOfUser(owner->account.account.userId, 10)) {
                rounds += server.stack().store().records().roundsOfMatch(match.matchId).size();
            }
            return rounds;
        });
        told += owner->roundsTold;
        lost += std::max(0, owner->roundsTold - static_cast<int>(stored));
    }
    EXPECT_EQ(lost, 0) << "rounds told to a client but not stored";
    EXPECT_EQ(server.tableCount(), static_cast<size_t>(tables));
    EXPECT_EQ(server.stack().call<size_t>([&] { return server.stack().openConnections(); }), static_cast<size_t>(players));
    EXPECT_EQ(stats.probesMissed.load(), 0u);
    EXPECT_EQ(stats.silentCloses.load(), 0u);
    // Every probe was answered before the next one was due, and every client answered some.
    const uint64_t answered = stats.probesAnswered.load();
    const auto probesHeld = static_cast<uint64_t>(seconds * 1000 / probe.count());
    EXPECT_GE(answered, static_cast<uint64_t>(players) * probesHeld / 2);
    EXPECT_LT(stats.slowestAnswerMs.load(), probe.count());
    EXPECT_GT(roundsEnded, 0);
    EXPECT_FALSE(discards.empty());
    std::sort(discards.begin(), discards.end());
    std::printf("load: %d tables, %d clients, think %lld ms, starts spread over %lld ms, %d s held: "
                "discard round trip p50 %.2f ms, p99 %.2f ms, p99.9 %.2f ms, max %.2f ms over %zu discards; "
                "%d rounds told to owners, %d lost; %llu probes answered (slowest %lld ms), %llu missed\n",
                tables, players, static_cast<long long>(think.count()), static_cast<long long>(stagger.count()), seconds,
                percentile(discards, 0.5),
                percentile(discards, 0.99), percentile(discards, 0.999), discards.empty() ? 0.0 : discards.back(),
                discards.size(), told, lost, static_cast<unsigned long long>(answered),
                static_cast<long long>(stats.slowestAnswerMs.load()),
                static_cast<unsigned long long>(stats.probesMissed.load()));
}

}  // namespace
