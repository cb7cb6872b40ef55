// The local stack under abuse on loopback, bounded to a few seconds: slow and idle connections
// above the per-peer caps on every port while normal SOAP calls and a table go on, hostile
// envelopes, an upload without credentials, a payment completion without the order secret, and
// a store that a killed server left with a match running. scripts/abuse runs the long version
// with larger counts (the TAVUAN_ABUSE_* variables below).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "server/web/SoapEndpoint.h"
#include "tests/server/NetTestStack.h"
#include "tests/server/RawPeer.h"
#include "tests/server/WebTestSupport.h"

namespace {

using namespace nettest;
using Clock = std::chrono::steady_clock;

// A value that is set is forced into the range, and text that is no number counts as 0, so "abc"
// with a low of 1 gives 1. The fallback is returned as it is, without the clamp.
int envNumber(const char* name, int fallback, int low, int high) {
    const char* text = std::getenv(name);
    return text == nullptr ? fallback : std::clamp(std::atoi(text), low, high);
}

// Sorts its own copy, so the caller's samples keep their order. An empty list gives 0.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // Adding 0.5 before the cut rounds to the nearest index. With 40 samples, a share of 0.5 gives
    // 0.5 * 39 + 0.5 = 20, and 0.99 gives 39.11, cut to 39, the largest sample.
    size_t index = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Lifts the soft limit on open files to the hard one, which needs no privileges. The server under
// test runs in this process, so the sockets it accepts count against the same limit as the test's
// own.
void raiseFileLimit() {
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &files);
}

// The head of a 64-byte packet of the client's framing, and a slow HTTP request.
const std::string kPacketHead("\x66\x00\x40\x00", 4);
// The head promises 900 bytes of body but only 14 follow, so the server is left waiting for the
// rest of the request.
const std::string kSlowSoap = "POST /soap HTTP/1.1\r\nHost: x\r\nContent-Length: 900\r\n\r\n<soap:Envelope";

// Opens six swarms of bad connections, then runs a real table on a second thread and timed SOAP
// calls on this one. Only after both are done does it look at how many swarm connections the
// server closed.
TEST(Abuse, SlowAndIdleConnectionsAboveTheCapsLeaveNormalCallsAndATableWorking) {
    const int cap = envNumber("TAVUAN_ABUSE_PER_PEER", 8, 1, 1000);
    const int slow = envNumber("TAVUAN_ABUSE_SLOW", 24, 0, 20000);       // slow web connections, within the caps
    // The fallback follows the cap, so a run that changes only the cap still goes above it: 24
    // connections against the default cap of 8.
    const int over = envNumber("TAVUAN_ABUSE_OVER", 3 * cap, 0, 20000);  // from one address, above its cap
    const int idle = envNumber("TAVUAN_ABUSE_IDLE", 16, 0, 20000);       // idle on the game and web ports
    const int calls = envNumber("TAVUAN_ABUSE_CALLS", 40, 1, 1000000);
    const int seconds = envNumber("TAVUAN_ABUSE_SECONDS", 2, 1, 3600);
    const auto deadline = std::chrono::milliseconds(envNumber("TAVUAN_ABUSE_DEADLINE_MS", 1000, 100, 600000));
    raiseFileLimit();
    TestStack server([&](server::net::StackOptions& o) {
        // The second figure stays above the 60000 swarm connections that the largest settings can
        // bring to the web port, which leaves the per-peer cap as the one that decides.
        o.tcp.connections = {static_cast<size_t>(cap), 100000};
        o.tcp.frameDeadline = deadline;
        // With the default deadline of 1000 ms this is a probe every 250 ms, so a silent game
        // connection goes after about 1.5 s.
        o.keepAlive.probeInterval = deadline / 4;  // idle game connections go after six silent probes
        o.web.connections = {static_cast<size_t>(cap), 100000};
        o.web.requestDeadline = deadline;
        o.web.idleTimeout = deadline;
    });
    const uint16_t web = server.stack().webPort();
    using rawpeer::SlowSwarm;
    const auto gap = std::chrono::milliseconds(100);
    // The 4 bytes of head and 60 of filler make up the 64 bytes that the head announces.
    const std::string packet = kPacketHead + std::string(60, 'x');
    // Each swarm from addresses of its own: within the cap, or all from one address above it.
    SlowSwarm slowWeb({web, slow, cap, 1 << 10, kSlowSoap, gap});
    // The third figure is how many connections share an address: `cap` for a swarm that stays
    // within the limit, `over` for one that comes from a single address. 24 slow connections at a
    // cap of 8 thus use three addresses. The fourth figure keeps the address ranges apart; even
    // 20000 addresses fit into a step of 65536, so no swarm uses up another's allowance.
    SlowSwarm overWeb({web, over, over, 2 << 16, kSlowSoap, gap});
    SlowSwarm idleWeb({web, idle, cap, 3 << 16, "", gap});
    SlowSwarm overLogin({server.loginPort(), over, over, 4 << 16, packet, gap});
    SlowSwarm idleGame({server.gamePort(), idle, cap, 5 << 16, "", gap});
    SlowSwarm overGame({server.gamePort(), over, over, 6 << 16, packet, gap});
    // Lets the swarms get connected first, so the calls and the table meet a server that is
    // already loaded.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    // A table of one client and three robots plays its first round meanwhile.
    std::thread table([&] {
        // A failed ASSERT here leaves only this lambda. The test goes on to the join and still
        // reports the failure.
        auto owner = server.guest();
        TestClient client(server.gamePort());
        ASSERT_TRUE(logOnGame(client, owner));
        createTable(client, ruleRecord(1, 4, 0), 3);
        WireBot bot(client, owner.account.userId);
        EXPECT_TRUE(bot.playUntil([](const Packet& p) { return p.is(MDM_GF_GAME, SUB_S_GAME_END); }, 30000));
    });

    // Normal calls, each on a connection of its own, for the time given and at least the count.
    std::vector<double> millis;
    int failed = 0;
    const std::string call = webtest::envelope("GetShareInfo", {{"kindid", "130"}});
    const auto until = Clock::now() + std::chrono::seconds(seconds);
    // Both conditions must be met before it stops: a fast server goes on past the count until the
    // time is up, and a slow one goes on past the time until the count is reached.
    while (static_cast<int>(millis.size()) < calls || Clock::now() < until) {
        // A new client without keep-alive makes each call pass the server's connection limits
        // again, which a reused connection would not.
        httplib::Client client("127.0.0.1", web);
        client.set_keep_alive(false);
        client.set_read_timeout(10, 0);
        const auto start = Clock::now();
        httplib::Result result = client.Post("/soap", call, "text/xml; charset=utf-8");
        millis.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // The whole chain is the condition of the `?:`. A call counts as good only with a reply,
        // status 200 and a result in the body.
        failed += result && result->status == 200 && webtest::resultText(result->body) ? 0 : 1;
        // Once the count is reached, the calls are spaced out to fill the remaining time without
        // piling up samples.
        if (static_cast<int>(millis.size()) >= calls) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // The thread uses `server` by reference, so it has to end before the server is torn down;
    // destroying a thread that was not joined would also abort the program.
    table.join();
    EXPECT_EQ(failed, 0);

    // `calls` is at least 1, so there is a sample for `max_element` to point at.
    std::printf("abuse: open %d slow + %d idle web connections (cap %d per peer, %d from one address above it), "
                "%d idle + %d slow on the game port, %d slow on the login port; %zu SOAP calls: p50 %.2f ms, "
                "p99 %.2f ms, max %.2f ms; closed or refused by the server: web %d slow, %d above the cap, %d idle; "
                "game %d idle, %d above the cap; login %d above the cap\n",
                slowWeb.openNow(), idleWeb.openNow(), cap, over, idleGame.openNow(), overGame.openNow(),
                overLogin.openNow(), millis.size(), percentile(millis, 0.5), percentile(millis, 0.99),
                *std::max_element(millis.begin(), millis.end()), slowWeb.closedByServer(), overWeb.closedByServer(),
                idleWeb.closedByServer(), idleGame.closedByServer(), overGame.closedByServer(),
                overLogin.closedByServer());
    // Over a cap is refused; slow past the deadline and idle are closed.
    if (over > cap) {
        // Asks only that some were turned away, not for the exact surplus, which is 16 with the
        // defaults.
        EXPECT_GT(overWeb.closedByServer(), 0);
        EXPECT_GT(overGame.closedByServer(), 0);
        EXPECT_GT(overLogin.closedByServer(), 0);
    }
    // Idle game connections need six probes of a quarter deadline, or 1.5 deadlines, so twice the
    // deadline leaves some room. The comparison is strict: 2 s against a deadline of 1000 ms does
    // not enter the block, while 3 s does.
    if (std::chrono::seconds(seconds) > 2 * deadline) {
        // A swarm that was set to 0 connections cannot have any closed, so the added 1 lets its
        // check pass.
        EXPECT_GT(slowWeb.closedByServer() + (slow == 0 ? 1 : 0), 0);
        EXPECT_GT(idleWeb.closedByServer() + (idle == 0 ? 1 : 0), 0);
        EXPECT_GT(idleGame.closedByServer() + (idle == 0 ? 1 : 0), 0);
    }
}

// Sends two well-formed envelopes of almost 1 MiB, one with tens of thousands of differently named
// parameters and one with as many attributes on a single element. Each must come back as a fault,
// and quickly.
TEST(Abuse, HostileEnvelopesAreRefusedInAFewMilliseconds) {
    webtest::WebStack stack;
    std::string params;
    // Stops at the first size of 600 bytes below 1 MiB or more. The last element adds at most 18
    // bytes, so the envelope around it still fits under 1 MiB. The counter makes every name
    // different.
    for (int i = 0; params.size() < (1 << 20) - 600; ++i) params += "<p" + std::to_string(i) + ">1</p" + std::to_string(i) + ">";
    std::string attributes;
    // Same bound as above, with at most 11 bytes for each attribute.
    for (int i = 0; attributes.size() < (1 << 20) - 600; ++i) attributes += " a" + std::to_string(i) + "=\"1\"";
    const std::string head = "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>";
    const std::string tail = "</soap:Body></soap:Envelope>";
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"parameters", head + "<GetShareInfo>" + params + "</GetShareInfo>" + tail},
        {"attributes", head + "<GetShareInfo" + attributes + "/>" + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.body.size(), size_t{1} << 20);
        const auto start = Clock::now();
        webtest::SoapReply reply = stack.post("/soap", c.body);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        EXPECT_EQ(reply.status, 500);
        // SOAP 1.1 sends faults with HTTP status 500, so the status alone does not say whose fault
        // it was; `soap:Client` puts it on the request.
        EXPECT_EQ(webtest::faultCode(reply.body), "soap:Client");
        std::printf("abuse: a %zu-byte envelope of %s refused in %.2f ms over HTTP\n", c.body.size(), c.name, ms);
        // Generous for a loaded machine under the sanitizers; the parser took seconds on these.
        EXPECT_LT(ms, 1000.0);
    }
}

TEST(Abuse, ACompletionWithoutTheOrderSecretChangesNothing) {
    TestStack server([](server::net::StackOptions& o) { o.web.paymentCompletionHook = true; });
    auto buyer = server.guest();
    httplib::Client client("127.0.0.1", server.stack().webPort());
    const std::string order = webtest::envelope(
        "Weinxinpay", {{"price", "6"}, {"cardnum", "10"}, {"userid", std::to_string(buyer.account.userId)}, {"kindid", "1301"}});
    httplib::Result ordered = client.Post("/pay", order, "text/xml; charset=utf-8");
    ASSERT_TRUE(ordered);
    // A reply without a result becomes empty text, so the test stops at the check of the id below
    // and does not go on with an empty one.
    webtest::Json json(webtest::resultText(ordered->body).value_or(""));
    const std::string prepayId = webtest::Json::textOf(json.root(), "Prepay_id");
    ASSERT_FALSE(prepayId.empty());
    // One body leaves the secret out and the other carries 32 characters that were not taken from
    // the order; both must get the same 403.
    for (const std::string& body : {"prepay_id=" + prepayId, "prepay_id=" + prepayId + "&order_secret=" + std::string(32, '0')}) {
        httplib::Result refused = client.Post("/pay/complete", body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 403);
    }
    // The order was for 10 cards, so a completion that had gone through would show here as a
    // changed balance.
    EXPECT_EQ(server.roomCards(buyer.account.userId), 10);
}

// A forked child plays the server that dies: it writes a match with two rounds into the data
// folder and kills itself. The parent then starts a real stack on the same folder and checks what
// it made of that match, first in the store and then through the SOAP history.
TEST(Abuse, AMatchLeftRunningByAKilledServerIsClosedAsInterruptedWithItsRoundsKept) {
    testsupport::TempDir data;
    std::vector<server::store::IssuedAccount> players;
    {
        // The inner scope closes this store before the fork, so the child opens its own and does
        // not inherit an open one.
        server::store::Store store;
        ASSERT_TRUE(store.open(server::store::Store::fileIn(data.path())));
        for (int i = 0; i < 4; ++i) players.push_back(*store.accounts().registerGuest("crash"));
    }
    ::fflush(nullptr);
    // Output still buffered at this point would exist in both processes and could be printed
    // twice, hence the flush just before.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The server: a room, a match, two finished rounds, then killed in the third.
        server::store::Store store;
        // The child leaves by `_exit` or a signal and never returns into the test runner. The
        // codes 3, 4 and 5 tell the parent where it stopped.
        if (!store.open(server::store::Store::fileIn(data.path()))) ::_exit(3);
        std::optional<server::store::Room> room = store.rooms().createRoom(players[0].account.userId, {0, 4, 0, 0, 0, 0, 0, 0}, 1);
        std::array<server::store::SeatedPlayer, 4> seats;
        for (int c = 0; c < 4; ++c) seats[c] = {players[c].account.userId, "p" + std::to_string(c)};
        // Without a room there is no match, the loop is skipped and the child still kills itself.
        // The parent then notices by the missing match summary.
        std::optional<int64_t> match = room ? store.records().beginMatch(room->roomId, seats) : std::nullopt;
        for (int round = 1; match && round <= 2; ++round) {
            server::store::RoundRecord record;
            record.matchId = *match;
            record.roundIndex = round;
            record.scores = {3, -1, -1, -1};
            record.dealText = "A:0:11";
            record.stepText = "0:F:3:-1:-1:-1";
            if (!store.records().recordRound(record, {})) ::_exit(4);
        }
        ::kill(::getpid(), SIGKILL);
        ::_exit(5);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Any `_exit` above fails here, so passing means that each round the child tried to record was
    // accepted.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // Opens the folder the child left behind. Nothing below closes the match, so the end time and
    // the interrupted mark must come from this start.
    TestStack server([&](server::net::StackOptions& o) { o.dataDir = data.path(); });
    auto summary = server.stack().call<std::optional<server::store::MatchSummary>>(
        [&] { auto list = server.stack().store().records().matchesOfUser(players[0].account.userId, 10);
              return list.empty() ? std::nullopt : std::optional(list.front()); });
    ASSERT_TRUE(summary);
    EXPECT_TRUE(summary->interrupted);
    EXPECT_FALSE(summary->dismissed);
    EXPECT_TRUE(summary->endedAt);
    EXPECT_EQ(summary->playedCount, 2);
    EXPECT_EQ(server.stack().call<size_t>([&] { return server.stack().store().records().roundsOfMatch(summary->matchId).size(); }), 2u);

    // The history shows it ended, and the round it stopped in as missed.
    httplib::Client client("127.0.0.1", server.stack().webPort());
    // A failed request or a reply without a result becomes empty text, so the caller's `ok()`
    // check reports it and no null result is read.
    auto ask = [&](const std::string& method, const webtest::Params& params) {
        httplib::Result result = client.Post("/soap", webtest::envelope(method, params), "text/xml; charset=utf-8");
        return webtest::Json(result ? webtest::resultText(result->body).value_or("") : "");
    };
    // Asks as the second player, not the one who created the room, so the history has to work for
    // a seat that is not the owner's.
    const webtest::Params who = {{"UserID", std::to_string(players[1].account.userId)}, {"PWD", players[1].secret}};
    webtest::Json list = ask("GetRecordQERoomGameList", who);
    ASSERT_TRUE(list.ok());
    ASSERT_EQ(list.root()["list"].Size(), 1u);
    EXPECT_FALSE(webtest::Json::textOf(list.root()["list"][0], "Time2").empty());
    webtest::Params info = who;
    info.emplace_back("GameNum", std::to_string(summary->matchId));
    info.emplace_back("RoomNum", std::to_string(summary->roomNumber));
    webtest::Json rounds = ask("GetRecordQERoomGameInfo", info);
    ASSERT_TRUE(rounds.ok());
    // The same question is sent again to get the reply as plain text, since the check looks for
    // the mark anywhere in it and not in a certain round.
    std::string text = webtest::resultText(client.Post("/soap", webtest::envelope("GetRecordQERoomGameInfo", info),
                                                       "text/xml; charset=utf-8")->body).value_or("");
    EXPECT_NE(text.find("\"IsMissed\":1"), std::string::npos) << text;
}

}  // namespace
