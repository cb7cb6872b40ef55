// The screens around the lobby under the built runner against tavuan-server: a room link shared
// by the owner bringing a friend into the room, the invitation rewards bound and claimed, and
// room cards bought in the payment sandbox.
#include <gtest/gtest.h>
#include <httplib.h>
#include <rapidjson/document.h>
#include <sodium.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <regex>
#include <thread>

#include "server/game/TableRule.h"
#include "server/store/Store.h"
#include "tests/server/WebTestSupport.h"
#include "tests/support/FrontEndScripts.h"
#include "tests/support/HeadlessBrowser.h"
#include "tests/support/RunnerHarness.h"
#include "tests/support/ServerDatabase.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::kFirstSignInScript;
using testsupport::LocalServerStack;
using testsupport::RunnerHarness;
using testsupport::RunnerOutcome;
using testsupport::RunnerRun;

// Handed to each runner through runOf. It does not shorten the waits of waitForFile, which run on
// the real clock.
constexpr double kSpeed = 10;

// Describes one runner signed in as `wechatCode`, which decides the account it plays on. `data`
// matters when a player comes back: the inviter passes the same folder to both of its runs, while
// the other callers leave it empty. Callers may append further arguments to the result, as the
// friend's run does with its link.
RunnerRun runOf(const LocalServerStack& server, const std::string& script, const std::string& wechatCode,
                const fs::path& data = {}) {
    RunnerRun run;
    run.configFile = server.clientConfig();
    run.script = script;
    run.speed = kSpeed;
    run.dataDir = data;
    run.arguments = {"--wechat-code", wechatCode};
    run.timeoutMs = 90000;
    return run;
}

// The first node named `name` in a dump, and whether it and its ancestors are visible.
struct DumpedNode {
    // `found` tells a hidden node from a missing one; `visible` is false for both.
    bool found = false;
    bool visible = false;
    std::string text;
};
// Searches depth first, a parent before its children, and stops at the first match even when that
// one is hidden and a later node of the same name is shown. A dump that does not parse, an empty
// one included, gives the default result with `found` false.
DumpedNode dumpedNode(const std::string& dump, const std::string& name) {
    rapidjson::Document document;
    document.Parse(dump.c_str());
    std::function<DumpedNode(const rapidjson::Value&, bool)> search = [&](const rapidjson::Value& node, bool shown) {
        DumpedNode result;
        if (!node.IsObject()) return result;
        // A node without a boolean "visible" counts as shown. The flag is handed down, so once an
        // ancestor is hidden all nodes below it are hidden too, whatever they say themselves.
        shown = shown && (!node.HasMember("visible") || !node["visible"].IsBool() || node["visible"].GetBool());
        if (node.HasMember("name") && node["name"].IsString() && name == node["name"].GetString()) {
            return DumpedNode{true, shown, node.HasMember("text") && node["text"].IsString() ? node["text"].GetString() : ""};
        }
        if (node.HasMember("children") && node["children"].IsArray()) {
            for (const auto& child : node["children"].GetArray()) {
                result = search(child, shown);
                if (result.found) return result;
            }
        }
        return result;
    };
    return document.HasParseError() ? DumpedNode{} : search(document, true);
}
// Gives "" for a missing node as well as for one without text, so a caller that needs the node has
// to check for a non-empty text, as the inviter's code is checked.
std::string dumpedText(const std::string& dump, const std::string& name) { return dumpedNode(dump, name).text; }

// The first column of the first row as text, or "" when the query finds no row. `key` is the value
// for the single placeholder in `sql`.
std::string serverValue(const LocalServerStack& server, const std::string& sql, const std::string& key) {
    std::vector<std::vector<std::string>> rows = testsupport::serverRows(server.dataDir(), sql, key);
    return rows.empty() || rows.front().empty() ? "" : rows.front().front();
}

// The balance as the server has stored it, which the tests compare with the number the lobby
// shows. It is text, such as "13", and "" when no account belongs to the code.
std::string cardsOf(const LocalServerStack& server, const std::string& wechatCode) {
    return serverValue(server,
                       "SELECT a.room_cards FROM accounts a JOIN wechat_identities w ON a.user_id = w.user_id "
                       "WHERE w.wechat_code = ?",
                       wechatCode);
}

// Waits for a file that a running runner writes; false when the runner ended first or after
// `seconds` of real time.
bool waitForFile(RunnerHarness::Started& runner, const fs::path& file, int seconds) {
    // The steady clock measures real time, so the limit holds whatever speed the runner plays at.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!fs::exists(file)) {
        // The file is looked for before the process is asked, so a file that is already there
        // counts even if its runner has ended. Asking the process as well keeps a runner that
        // ended early from costing the full wait.
        if (std::chrono::steady_clock::now() > deadline || runner.process->wait(0)) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // written atomically, but be sure it is whole
    return true;
}

// One tap line for each digit, in order: taps("AwardNum_", "42") gives "tap AwardNum_4" and then
// "tap AwardNum_2". The characters go into the button names unchanged, so the keypad must have a
// button for each of them.
std::string taps(const std::string& prefix, const std::string& digits) {
    std::string script;
    for (char digit : digits) script += "tap " + prefix + digit + "\n";
    return script;
}

// Each test starts a server of its own inside its body, because the options differ and the
// expected balances assume new accounts. Being a local, that server is gone before the harness and
// the folders here are destroyed.
class LobbyDialogsEndToEnd : public ::testing::Test {
protected:
    RunnerHarness harness;
    testsupport::TempDir folders;
};

TEST_F(LobbyDialogsEndToEnd, ARoomLinkSharedByTheOwnerSeatsTheFriendInTheRoom) {
    LocalServerStack server({"--robot-wait-ms", "-1"});
    ASSERT_TRUE(server.ok()) << server.problem();
    // The owner creates a room, shares it, and waits at the table for the friend (chair 1, the
    // left seat).
    std::unique_ptr<RunnerHarness::Started> owner = harness.launch(runOf(
        server,
        kFirstSignInScript + "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\n"
                             "wait yaoqingButton 30\nsleep 0.5\ntap yaoqingButton\nwait comformButton 30\n"
                             "sleep 0.5\ntap comformButton\nwait UserFaceInfo2 60\ndump seated.json\nquit\n",
        "room-owner"));
    // The first share of this runner. The test reads the room's link from this file while the
    // owner is still playing.
    const fs::path shared = RunnerHarness::dataDirOf(*owner) / "outbox" / "share-0001.json";
    const bool sharedInTime = waitForFile(*owner, shared, 60);
    if (!sharedInTime) {
        // Finishing the runner here collects its output, so the failure message can tell why no
        // share was written.
        RunnerOutcome failed = harness.finish(*owner);
        FAIL() << "nothing shared: " << failed.describe();
    }
    rapidjson::Document share;
    share.Parse(testsupport::readFile(shared).c_str());
    ASSERT_TRUE(share.IsObject());
    EXPECT_STREQ(share["target"].GetString(), "wechat-friends");
    const rapidjson::Value& content = share["content"];
    const std::string url = content["url"].GetString();
    std::smatch room;
    // The first group is the port, which must be this server's own web port; the second is the
    // six-digit room number that the title, the client link and the friend's checks are compared
    // with below.
    ASSERT_TRUE(std::regex_match(url, room, std::regex("http://127\\.0\\.0\\.1:(\\d+)/AKFW\\?roomid=(\\d{6})"))) << url;
    EXPECT_EQ(room[1].str(), std::to_string(server.webPort()));
    const std::string number = room[2].str();
    // The room set of the controller: its own title, the configuration's picture (the create
    // dialog's default is 4 rounds of the self-draw mode).
    EXPECT_EQ(std::string(content["title"].GetString()), "Qelaro麻将-" + number + "(点击入桌)");
    EXPECT_STREQ(content["content"].GetString(), "4局, Qelaro麻将, 带混自摸胡,,速来大战一场");
    EXPECT_STREQ(content["type"].GetString(), "4");
    EXPECT_EQ(std::string(content["image"].GetString()),
              "http://127.0.0.1:" + std::to_string(server.webPort()) + "/share/icon.png");

    // What the friend's browser makes of the link: the page's way into the client.
    std::string link = "tavuan://room?roomid=" + number;
    // The browser is optional. Without one the friend gets the link built by hand above; with one
    // the link is taken from the page and must equal it, so the rest of the test runs the same
    // either way.
    testsupport::HeadlessBrowser browser;
    if (browser.available()) {
        std::optional<std::string> dom = browser.dumpDom(url);
        ASSERT_TRUE(dom) << "the browser did not open " << url;
        std::smatch open;
        ASSERT_TRUE(std::regex_search(*dom, open, std::regex("id=\"open-in-app\" href=\"([^\"]+)\""))) << *dom;
        link = open[1].str();
        EXPECT_EQ(link, "tavuan://room?roomid=" + number);
    }
    RunnerRun friendRun = runOf(server,
                                // With a link waiting the entry screen signs in by itself.
                                "wait comformButton 15\ntap comformButton\ngone DisclaimerLayer\n"
                                "wait roomNumberLabel 40\nexpect roomNumberLabel " + number +
                                    "\nsleep 1\ndump table.json\nquit\n",
                                "room-friend");
    friendRun.arguments.push_back("--link");
    friendRun.arguments.push_back(link);
    // Blocks until the friend has quit, with the owner's runner still going beside it. The owner
    // must therefore not be finished before this point.
    RunnerOutcome guest = harness.run(friendRun);
    EXPECT_EQ(guest.exitCode, 0) << guest.describe();
    EXPECT_TRUE(guest.logHas("MwSDKParame=" + number));

    RunnerOutcome host = harness.finish(*owner);
    EXPECT_EQ(host.exitCode, 0) << host.describe();
    // The whole list is compared, so a further prompt at the owner's side fails the test as well.
    EXPECT_EQ(host.logEntries("prompt: "), std::vector<std::string>{"分享成功!"});
    // The owner's script writes this dump after its wait for UserFaceInfo2, so content here shows
    // that the friend was seen taking the seat.
    EXPECT_FALSE(host.readFile("seated.json").empty());
}

TEST_F(LobbyDialogsEndToEnd, AFriendBindsTheInvitersCodeAndTheInviterClaimsOnce) {
    LocalServerStack server({"--robot-wait-ms", "-1"});
    ASSERT_TRUE(server.ok()) << server.problem();
    // Shared by the inviter's two runs. The second one uses the script for a later sign-in, which
    // relies on what the first run left in this folder.
    const fs::path inviterData = folders / "inviter";
    // The button shows once the service said invitations are on; the progress request's overlay
    // goes when its answer has been shown.
    const std::string openRewards =
        "wait BtnAwardCard 15\ntap BtnAwardCard\nwait ShareNumber 15\ngone kLoadingAnimationLayer 15\nsleep 0.5\n";
    const std::string closeRewards = "tap CloseBtn\ngone TAVU_AwardRoomCardLayer\nsleep 0.5\n";

    // This run does no more than open the rewards and dump them. It creates the inviter's account
    // and yields the code the friend needs, so it has to come first.
    RunnerOutcome first = harness.run(runOf(server, kFirstSignInScript + openRewards + "dump code.json\nquit\n",
                                            "inviter", inviterData));
    ASSERT_EQ(first.exitCode, 0) << first.describe();
    const std::string code = dumpedText(first.readFile("code.json"), "ShareNumber");
    ASSERT_FALSE(code.empty());
    // The code is the number the lobby shows the player as theirs.
    EXPECT_EQ("ID:" + code, dumpedText(first.readFile("code.json"), "TxtGameID"));
    // The code is the account's user id plus 100000: user id 1 would give 100001.
    EXPECT_EQ(std::stoll(code), 100000 + std::stoll(serverValue(server, "SELECT user_id FROM wechat_identities WHERE wechat_code = ?", "inviter")));

    // The friend types the code on the bind panel's keypad; the reward joins the count at once.
    RunnerOutcome friendRun = harness.run(runOf(
        server,
        kFirstSignInScript + openRewards + "expect LabelRoomCard 10\n" + taps("AwardNum_", code + "9") +
            "tap AwardNum_Del\nexpect InputNumber " + code + "\ntap BindAwardBtn\nwait ConfirmBtn 15\n"
            "expect Text_1 您已获得3张房卡奖励！\ntap ConfirmBtn\nsleep 1\ndump bound.json\n" + closeRewards +
            "expect LabelRoomCard 13\nquit\n",
        "invited-friend"));
    EXPECT_EQ(friendRun.exitCode, 0) << friendRun.describe();
    EXPECT_EQ(cardsOf(server, "invited-friend"), "13");
    // The dump was taken after the reward was confirmed. dumpedNode reports a missing button as
    // not visible, so this holds whether the panel is hidden or removed.
    EXPECT_FALSE(dumpedNode(friendRun.readFile("bound.json"), "BindAwardBtn").visible) << "no second binding offered";

    // The inviter sees the friend and claims what is owed; the claim button stays off after it.
    RunnerOutcome claim = harness.run(runOf(
        server,
        testsupport::kLaterSignInScript + openRewards + "tap CanAwardBtn\nsleep 0.5\nexpect CanAwardCard 2\n"
            "expect Text_3 未完成\ntap LingJiangBtn\nwait ConfirmBtn 15\nexpect Text_1 您已获得2张房卡奖励！\n"
            "tap ConfirmBtn\nsleep 0.5\nexpect CanAwardCard 0\nexpect RoomCardAward 2张\ntap LingJiangBtn\nsleep 1\n" +
            closeRewards + "expect LabelRoomCard 12\nquit\n",
        "inviter", inviterData));
    EXPECT_EQ(claim.exitCode, 0) << claim.describe();
    EXPECT_EQ(cardsOf(server, "inviter"), "12") << "claimed once";
    EXPECT_TRUE(claim.logEntries("prompt: ").empty()) << "the second tap sent nothing";
}

TEST_F(LobbyDialogsEndToEnd, ACardPurchaseConfirmedInTheSandboxCountsOnceAndACancelledOneNothing) {
    testsupport::TempDir keys;
    // The test makes the key itself and keeps the raw bytes, because it later has to compute an
    // order's secret as the payment side would. Written as hex, 32 bytes take 64 characters, plus
    // one for the terminating zero.
    unsigned char key[32];
    randombytes_buf(key, sizeof key);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, key, sizeof key);
    testsupport::writeFile(keys / "order.key", hex);
    // Started after the key file is written, since an option names that file. The folder is
    // declared before the server and so outlives it.
    LocalServerStack server({"--robot-wait-ms", "-1", "--features", "recharge", "--payment-completion", "on",
                             "--order-secret-key-file", (keys / "order.key").string()});
    ASSERT_TRUE(server.ok()) << server.problem();
    // Buys the same offer twice in one run. The first purchase is confirmed and takes the balance
    // from 10 to 20; the second is cancelled on the payment sheet and has to leave it at 20.
    RunnerOutcome buyer = harness.run(runOf(
        server,
        kFirstSignInScript + "tap BtnBuy\nwait ImageBtn1 15\nwait-text MoneyText ¥6\ndump offers.json\ntap ImageBtn1\n"
                             "wait Button_1\nsleep 0.5\ntap Button_1\nwait HostPaymentSheet 15\nsleep 0.3\n"
                             "expect HostPayItem 10张房卡\ntap HostPayConfirm\ngone HostPaymentSheet\n"
                             // The cards arrive in sight: the screen closes and a message box says so.
                             "wait-text promptText 购买成功，10张房卡已到账\ngone TAVU_RechargeLayer\ngone HostNote\n"
                             "expect LabelRoomCard 20\ntap comformButton\ngone SystemPromptLayer\n"
                             "tap BtnBuy\nwait ImageBtn1 15\nsleep 0.5\ntap ImageBtn1\nwait Button_1\nsleep 0.5\n"
                             "tap Button_1\nwait HostPaymentSheet 15\nsleep 0.3\n"
                             "tap HostPayCancel\ngone HostPaymentSheet\nwait-text HostNote 支付已取消\n"
                             "expect LabelRoomCard 20\nquit\n",
        "card-buyer"));
    EXPECT_EQ(buyer.exitCode, 0) << buyer.describe();
    EXPECT_EQ(dumpedText(buyer.readFile("offers.json"), "MoneyText"), "¥6");
    EXPECT_EQ(buyer.logCount("host: payment completed"), 1u);
    EXPECT_EQ(buyer.logCount("host: payment cancelled"), 1u);
    EXPECT_EQ(cardsOf(server, "card-buyer"), "20");

    // The provider's notice of the paid order again changes nothing.
    std::vector<std::string> pays = buyer.logEntries("host: Pay ");
    // The cancelled purchase reached the payment step too, so there are two entries. The first
    // belongs to the confirmed order, whose id is taken for the repeated notice.
    ASSERT_EQ(pays.size(), 2u);
    std::smatch prepay;
    ASSERT_TRUE(std::regex_search(pays[0], prepay, std::regex("\"(wx[0-9a-f]{32})\"")));
    unsigned char digest[16];
    const std::string id = prepay[1].str();
    // A 16-byte hash of the prepay id, keyed with the same 32 bytes that went into order.key. The
    // id is hashed with its "wx" prefix but without the quotes around it in the log. As hex it
    // takes 32 characters, hence the 33 bytes of `secret`.
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(id.data()), id.size(), key,
                       sizeof key);
    char secret[33];
    sodium_bin2hex(secret, sizeof secret, digest, sizeof digest);
    httplib::Client web("127.0.0.1", server.webPort());
    httplib::Result again = web.Post("/pay/complete", "prepay_id=" + id + "&order_secret=" + secret,
                                     "application/x-www-form-urlencoded");
    ASSERT_TRUE(again);
    // The order was completed during the run, so the same notice is now answered as not found and
    // the balance stays at 20.
    EXPECT_EQ(again->status, 404);
    EXPECT_EQ(cardsOf(server, "card-buyer"), "20");
    // Sorting by state after created_at keeps the result fixed even if both orders carry the same
    // time. Exactly two states also show that the repeated notice created no further order.
    EXPECT_EQ(serverValue(server, "SELECT group_concat(state) FROM (SELECT state FROM purchase_orders WHERE "
                                  "user_id = (SELECT user_id FROM wechat_identities WHERE wechat_code = ?) "
                                  "ORDER BY created_at, state)",
                          "card-buyer"),
              "1,2");
}

// The counterpart of the purchase test: the same button opens the same screen, but a server with
// no features leaves only the contact texts on it.
TEST_F(LobbyDialogsEndToEnd, WithPurchasesOffTheScreenOnlyShowsWhomToContact) {
    LocalServerStack server({"--robot-wait-ms", "-1", "--features", "none"});
    ASSERT_TRUE(server.ok()) << server.problem();
    RunnerOutcome run = harness.run(runOf(server,
                                          kFirstSignInScript + "tap BtnBuy\nwait DaiLi_Text 15\n"
                                                               "wait-text DaiLi_Text 购买房卡请联系代理微信：tavuan-agent\n"
                                                               "dump contacts.json\ntap CallBack\n"
                                                               "gone TAVU_RechargeLayer\nquit\n",
                                          "contact-only"));
    EXPECT_EQ(run.exitCode, 0) << run.describe();
    const std::string dump = run.readFile("contacts.json");
    EXPECT_EQ(dumpedText(dump, "Server_Tel_Text"), "客服电话：400-000-0000");
    // Searches the raw dump for the quoted name, so that even a hidden offer button would fail
    // here; dumpedNode would need a second check for that.
    EXPECT_EQ(dump.find("\"ImageBtn1\""), std::string::npos) << "no offer";
}

TEST_F(LobbyDialogsEndToEnd, AReplayCodeSharedByOnePlayerOpensTheRoundForAnother) {
    LocalServerStack server({"--robot-wait-ms", "-1"});
    ASSERT_TRUE(server.ok()) << server.problem();
    // A match the owner played with three others, stored as the game server stores it.
    {
        // Lives in a block of its own, so the test's store is closed before the first runner signs
        // in.
        server::store::Store db(server::store::StoreOptions{});
        ASSERT_TRUE(db.open(server::store::Store::fileIn(server.dataDir())));
        std::array<server::store::SeatedPlayer, 4> players;
        const char* codes[] = {"replay-owner", "replay-b", "replay-c", "replay-d"};
        // Signing in by WeChat code creates the accounts ahead of the runners. The runner that
        // later signs in as "replay-owner" gets the account of chair 0 and so finds this match in
        // its history.
        for (size_t chair = 0; chair < 4; ++chair) {
            server::store::IssuedAccount account = db.accounts().signInWeChat(codes[chair], codes[chair], 1).value();
            players[chair] = {account.account.userId, account.account.nickname};
        }
        server::game::TableRule rule;
        webtest::StoredMatch match = webtest::playRobotMatch(db, players, rule, 7);
        ASSERT_EQ(match.rounds.size(), 4u);
    }
    // Opens the details of the match and shares one round from them. Nothing has to go on beside
    // this run, so it is run to its end and its outbox read afterwards.
    RunnerOutcome owner = harness.run(runOf(
        server,
        kFirstSignInScript + "tap BtnZhanji\nwait hs_cell_btn_showdetail 15\nsleep 0.5\ntap hs_cell_btn_showdetail\n"
                             "wait hs_cell_btn_share 15\nsleep 0.5\ntap hs_cell_btn_share\nwait comformButton 15\nquit\n",
        "replay-owner"));
    ASSERT_EQ(owner.exitCode, 0) << owner.describe();
    rapidjson::Document share;
    share.Parse(testsupport::readFile(owner.dataDir / "outbox" / "share-0001.json").c_str());
    ASSERT_TRUE(share.IsObject()) << owner.describe();
    EXPECT_STREQ(share["target"].GetString(), "wechat-friends");
    EXPECT_STREQ(share["content"]["type"].GetString(), "1");
    const std::string code = share["content"]["content"].GetString();
    // The code is typed on a number pad next, one button for each character, so anything but eight
    // digits has to stop the test here.
    ASSERT_TRUE(std::regex_match(code, std::regex("\\d{8}"))) << code;

    // Someone who did not play types the code and watches the round.
    RunnerOutcome viewer = harness.run(runOf(
        server,
        kFirstSignInScript + "tap BtnZhanji\nwait btn_hs_lookotherback 15\nsleep 0.5\ntap btn_hs_lookotherback\n"
                             "wait BtnNum_Sure 10\nsleep 0.5\n" + taps("BtnNum_", code) +
            "tap BtnNum_Sure\nwait RepProcessCenter 20\nsleep 1\ndump replay.json\nquit\n",
        "replay-viewer"));
    EXPECT_EQ(viewer.exitCode, 0) << viewer.describe();
    EXPECT_NE(viewer.readFile("replay.json").find("\"steps\""), std::string::npos);
}

}  // namespace
