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
    std::vector<LoadClient> clients(players);
    for (int i = 0; i < players; ++i) {
        clients[i].account = accounts[i];
        clients[i].client = std::make_unique<TestClient>(server.gamePort());
        ASSERT_TRUE(clients[i].client->connected());
        clients[i].bot = std::make_unique<WireBot>(*clients[i].client, accounts[i].account.userId);
        clients[i].client->sendRecord(MDM_GR_LOGON, SUB_GR_LOGON_USERID,
                                      protocol::makeRoomLogon(accounts[i].account.userId, accounts[i].secret));
    }
    int loggedOn = 0;
    int roomsKnown = 0;
    int roundsEnded = 0;
    auto react = [&](LoadClient& c, const Packet& p) {
        if (p.is(MDM_GR_LOGON, SUB_GR_LOGON_FINISH)) {
            c.loggedOn = true;
            ++loggedOn;
        }
        if (p.is(MDM_GF_GAME, SUB_S_TABLE_USER_INFO) && c.room == 0) {
            c.room = p.as<CMD_S_TableUserInfo>().dwTableID;
            ++roomsKnown;
        }
        if (p.is(MDM_GF_GAME, SUB_S_GAME_END)) ++roundsEnded;
        c.bot->onPacket(p);
    };
    ASSERT_TRUE(pumpUntil(clients, react, [&] { return loggedOn == players; }, std::chrono::seconds(60)));
    for (int t = 0; t < tables; ++t) createTable(*clients[t * 4].client, ruleRecord(t % 2, 8, 0), 0);
    ASSERT_TRUE(pumpUntil(clients, react, [&] { return roomsKnown >= tables; }, std::chrono::seconds(60)));
    for (int t = 0; t < tables; ++t) {
        for (int seat = 1; seat < 4; ++seat) {
            clients[t * 4 + seat].client->sendRecord(MDM_GF_PRIVATE, SUB_GF_JOIN_TABLE,
                                                     protocol::makeJoinTable(clients[t * 4].room));
        }
    }
    ASSERT_TRUE(pumpUntil(clients, react, [&] { return roomsKnown >= players; }, std::chrono::seconds(60)));

    const auto& stats = server.stack().keepAliveStats();
    const uint64_t answeredBefore = stats.probesAnswered.load();
    const auto holdUntil = Clock::now() + std::chrono::seconds(seconds);
    pumpUntil(clients, react, [&] { return Clock::now() >= holdUntil; }, std::chrono::seconds(seconds + 5));

    for (auto& c : clients) EXPECT_TRUE(c.client->connected());
    EXPECT_EQ(server.stack().call<size_t>([&] { return server.stack().gameServer(0).tableCount(); }),
              static_cast<size_t>(tables));
    EXPECT_EQ(server.stack().call<size_t>([&] { return server.stack().openConnections(); }), static_cast<size_t>(players));
    EXPECT_EQ(stats.probesMissed.load(), 0u);
    EXPECT_EQ(stats.silentCloses.load(), 0u);
    const uint64_t answered = stats.probesAnswered.load() - answeredBefore;
    // Every connection is probed about once per interval while the tables play.
    EXPECT_GE(answered, static_cast<uint64_t>(players) * (seconds * 1000 / probe.count() - 1));
    EXPECT_GT(roundsEnded, 0);
    std::printf("load: %d tables, %d clients, %d s: %llu probes answered, %llu missed, %d round results delivered\n",
                tables, players, seconds, static_cast<unsigned long long>(answered),
                static_cast<unsigned long long>(stats.probesMissed.load()), roundsEnded);
}

}  // namespace
