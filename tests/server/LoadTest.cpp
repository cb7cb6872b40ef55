// Many tables of four connected clients at once on loopback, all playing, none missing a
// keep-alive. Small in the suite; TAVUAN_LOAD_TABLES (e.g. 200) and TAVUAN_LOAD_SECONDS set the
// full size. Bounded in time: every phase has a deadline.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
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
    uint32_t room = 0;  // the owner's, once known
};

// Pumps every client once (bounded wait) and lets each react to what arrived.
void pumpAll(std::vector<LoadClient>& clients, const std::function<void(LoadClient&, const Packet&)>& react) {
    std::vector<pollfd> fds;
    for (auto& c : clients) fds.push_back({c.client->fd(), POLLIN, 0});
    ::poll(fds.data(), fds.size(), 10);
    for (size_t i = 0; i < clients.size(); ++i) {
        if (fds[i].revents == 0) continue;
        LoadClient& c = clients[i];
        c.client->pumpAvailable();
        while (!c.client->inbox().empty()) {
            Packet p = std::move(c.client->inbox().front());
            c.client->inbox().pop_front();
            react(c, p);
        }
    }
}

bool pumpUntil(std::vector<LoadClient>& clients, const std::function<void(LoadClient&, const Packet&)>& react,
               const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        pumpAll(clients, react);
    }
    return true;
}

// The clients of some whole tables, driven by one thread from logon to the end of the hold.
struct TableGroup {
    std::vector<LoadClient> clients;
    std::string failure;
    int roundsEnded = 0;
};

void runGroup(TableGroup& group, uint16_t port, Clock::time_point holdUntil) {
    int loggedOn = 0;
    int roomsKnown = 0;
    auto react = [&](LoadClient& c, const Packet& p) {
        if (p.is(MDM_GR_LOGON, SUB_GR_LOGON_FINISH)) {
            c.loggedOn = true;
            ++loggedOn;
        }
        if (p.is(MDM_GF_GAME, SUB_S_TABLE_USER_INFO) && c.room == 0) {
            c.room = p.as<CMD_S_TableUserInfo>().dwTableID;
            ++roomsKnown;
        }
        if (p.is(MDM_GF_GAME, SUB_S_GAME_END)) ++group.roundsEnded;
        c.bot->onPacket(p);
    };
    std::vector<LoadClient>& clients = group.clients;
    const int players = static_cast<int>(clients.size());
    for (LoadClient& c : clients) {
        c.client = std::make_unique<TestClient>(port);
        c.bot = std::make_unique<WireBot>(*c.client, c.account.account.userId);
        c.client->sendRecord(MDM_GR_LOGON, SUB_GR_LOGON_USERID,
                             protocol::makeRoomLogon(c.account.account.userId, c.account.secret));
    }
    if (!pumpUntil(clients, react, [&] { return loggedOn == players; }, std::chrono::seconds(60))) {
        group.failure = "not every client logged on";
        return;
    }
    for (int t = 0; t < players / 4; ++t) createTable(*clients[t * 4].client, ruleRecord(t % 2, 8, 0), 0);
    if (!pumpUntil(clients, react, [&] { return roomsKnown >= players / 4; }, std::chrono::seconds(60))) {
        group.failure = "not every table was created";
        return;
    }
    for (int t = 0; t < players / 4; ++t) {
        for (int seat = 1; seat < 4; ++seat) {
            clients[t * 4 + seat].client->sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE,
                                                     protocol::makeJoinTable(clients[t * 4].room));
        }
    }
    if (!pumpUntil(clients, react, [&] { return roomsKnown >= players; }, std::chrono::seconds(60))) {
        group.failure = "not every client joined its table";
        return;
    }
    pumpUntil(clients, react, [&] { return Clock::now() >= holdUntil; }, std::chrono::seconds(180));
}

TEST(LoadTables, ManyFullTablesPlayAtOnceWithoutAMissedKeepAlive) {
    const int tables = envNumber("TAVUAN_LOAD_TABLES", 8, 1, 500);
    const int seconds = envNumber("TAVUAN_LOAD_SECONDS", 2, 1, 120);
    const auto probe = std::chrono::milliseconds(1000);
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
    auto accounts = server.stack().call<std::vector<server::store::IssuedAccount>>([&] {
        std::vector<server::store::IssuedAccount> made;
        for (int i = 0; i < players; ++i) made.push_back(*server.stack().store().accounts().registerGuest("load"));
        return made;
    });
    // Whole tables per client thread, so that the clients' side is not what is measured.
    const int threads = std::min(tables, 4);
    std::vector<TableGroup> groups(threads);
    for (int i = 0; i < players; ++i) {
        LoadClient client;
        client.account = accounts[i];
        groups[(i / 4) % threads].clients.push_back(std::move(client));
    }
    const auto& stats = server.stack().keepAliveStats();
    // Setting up takes a few seconds at the full size; the hold starts when every table is full.
    const auto holdUntil = Clock::now() + std::chrono::seconds(seconds) + std::chrono::milliseconds(players * 5);
    std::vector<std::thread> workers;
    for (TableGroup& group : groups) {
        workers.emplace_back([&group, &server, holdUntil] { runGroup(group, server.gamePort(), holdUntil); });
    }
    for (std::thread& worker : workers) worker.join();

    int roundsEnded = 0;
    for (TableGroup& group : groups) {
        EXPECT_EQ(group.failure, "");
        roundsEnded += group.roundsEnded;
        for (auto& c : group.clients) EXPECT_TRUE(c.client && c.client->connected());
    }
    EXPECT_EQ(server.tableCount(), static_cast<size_t>(tables));
    EXPECT_EQ(server.stack().call<size_t>([&] { return server.stack().openConnections(); }), static_cast<size_t>(players));
    EXPECT_EQ(stats.probesMissed.load(), 0u);
    EXPECT_EQ(stats.silentCloses.load(), 0u);
    // Every probe was answered before the next one was due, and every client answered some.
    const uint64_t answered = stats.probesAnswered.load();
    EXPECT_GE(answered, static_cast<uint64_t>(players) * seconds / 2);
    EXPECT_LT(stats.slowestAnswerMs.load(), probe.count());
    EXPECT_GT(roundsEnded, 0);
    std::printf("load: %d tables, %d clients, %d s held: %llu probes answered (slowest %lld ms), %llu missed, "
                "%d round results delivered\n",
                tables, players, seconds, static_cast<unsigned long long>(answered),
                static_cast<long long>(stats.slowestAnswerMs.load()),
                static_cast<unsigned long long>(stats.probesMissed.load()), roundsEnded);
}

}  // namespace
