// The client a person starts, headless under the desktop runner against tavuan-server on
// loopback, driven by UI scripts that tap the widgets by name: first start, WeChat sign-in,
// lobby, creating and joining a room, going back into it, logout, and the failure prompts.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "tests/support/FrontEndScripts.h"
#include "tests/support/RunnerHarness.h"
#include "tests/support/ServerDatabase.h"

namespace frontendtest {
namespace {

using testsupport::LocalServerStack;
using testsupport::RunnerHarness;
using testsupport::RunnerOutcome;
using testsupport::RunnerRun;

constexpr double kSpeed = 20;

const std::string& kFirstSignIn = testsupport::kFirstSignInScript;
const std::string& kLaterSignIn = testsupport::kLaterSignInScript;
const std::string& kLogout = testsupport::kLogoutScript;
using testsupport::keypadTaps;

// Describes one client run against the given server. The code tells players apart: the same code
// signs in the same account. Runs that share a data folder also share stored settings, so a second
// run with the same folder acts as a restart of the same client.
RunnerRun runOf(const LocalServerStack& server, const std::string& script, const std::string& code,
                const std::filesystem::path& dataDir = {}) {
    RunnerRun run;
    run.configFile = server.clientConfig();
    run.script = script;
    run.dataDir = dataDir;
    run.speed = kSpeed;
    run.arguments = {"--wechat-code", code};
    return run;
}

// The text of the first node named `name` in a dump ("" when there is none).
std::string dumpedText(const std::string& dump, const std::string& name) {
    rapidjson::Document document;
    // Parse does not throw on bad text but records an error. That is checked before the search
    // starts, so a broken or empty dump reads as "".
    document.Parse(dump.c_str());
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<std::string(const rapidjson::Value&)> search = [&](const rapidjson::Value& node) -> std::string {
        if (!node.IsObject()) return "";
        if (node.HasMember("name") && node["name"].IsString() && name == node["name"].GetString()) {
            return node.HasMember("text") && node["text"].IsString() ? node["text"].GetString() : "";
        }
        if (node.HasMember("children") && node["children"].IsArray()) {
            for (const auto& child : node["children"].GetArray()) {
                // Goes depth first and moves on while the result is empty. A matching child
                // without text is therefore passed over, and a later node of the same name that
                // has text supplies the answer.
                std::string found = search(child);
                if (!found.empty()) return found;
            }
        }
        return "";
    };
    return document.HasParseError() ? "" : search(document);
}

// Searches the raw text, so it also finds nodes that carry no text, for which dumpedText gives "".
// Both spacings after the colon are accepted, and the closing quote keeps a name from matching a
// longer one that starts the same way.
bool dumpHas(const std::string& dump, const std::string& name) {
    return dump.find("\"name\": \"" + name + "\"") != std::string::npos ||
           dump.find("\"name\":\"" + name + "\"") != std::string::npos;
}

// What the server keeps: the first row of a query on its database, as texts.
std::vector<std::string> serverRow(const LocalServerStack& server, const std::string& sql, const std::string& key) {
    // The key is bound to the question mark in the query.
    std::vector<std::vector<std::string>> rows = testsupport::serverRows(server.dataDir(), sql, key);
    // No row gives an empty vector, so callers assert the size before they index into it.
    return rows.empty() ? std::vector<std::string>{} : rows.front();
}

// Follows the sign-in code to the account it belongs to and returns the user ID, nickname and room
// cards, in that order. It is empty if the code has not signed in on this server.
std::vector<std::string> accountOf(const LocalServerStack& server, const std::string& code) {
    return serverRow(server,
                     "SELECT a.user_id, a.nickname, a.room_cards FROM accounts a JOIN wechat_identities w "
                     "ON a.user_id = w.user_id WHERE w.wechat_code = ?",
                     code);
}

std::string storedSetting(const std::filesystem::path& dataDir, const std::string& key) {
    std::ifstream file(dataDir / "settings.txt");
    for (std::string line; std::getline(file, line);) {
        // rfind with position 0 can match just at the start of the line, and the "=" keeps a key
        // from matching a longer one. The line "KEY=0" gives "0", which callers can tell from the
        // "" of a missing key or file.
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    }
    return "";
}

// Each test starts a server, runs the client against it one or more times with a script, and then
// compares the exit code, the log, the dumped screens, the settings file and the server's
// database. Data folders are made below a temporary folder that belongs to the test, so settings
// carry over between its runs but not into another test.
class ScreensEndToEnd : public ::testing::Test {
protected:
    RunnerHarness harness;
    testsupport::TempDir folders;
};

TEST_F(ScreensEndToEnd, SignInCreateJoinAndGoBackIntoTheRoom) {
    // The 9 room cards given here are what the lobby label is expected to show later.
    LocalServerStack server({"--robot-wait-ms", "-1", "--room-cards", "9"});
    ASSERT_TRUE(server.ok()) << server.problem();
    // Used again by the owner's second start, which needs the account and the accepted disclaimer
    // stored there.
    const std::filesystem::path ownerData = folders / "owner";

    // The owner's first start: disclaimer, WeChat sign-in, lobby, a Vesho room of 8 rounds
    // without 卡子.
    RunnerOutcome owner = harness.run(runOf(server,
                                            kFirstSignIn + "wait TxtGameID\nsleep 1\ndump lobby.json\n"
                                                           "tap BtnCreateRoom\nwait gametypebox2\nsleep 0.5\n"
                                                           "tap gametypebox2\ntap CkbJu1\ntap CkbHu3\ntap BtnCreate\n"
                                                           "wait roomNumberLabel 20\ndump room.json\nquit\n",
                                            "player-owner", ownerData));
    // An assertion and not an expectation, because what follows reads dumps and rows that exist
    // just when the script ran through.
    ASSERT_EQ(owner.exitCode, 0) << owner.describe();
    EXPECT_TRUE(owner.logHas("host: LoginWX"));
    const std::vector<std::string> account = accountOf(server, "player-owner");
    ASSERT_EQ(account.size(), 3u);
    const std::string lobby = owner.readFile("lobby.json");
    EXPECT_EQ(dumpedText(lobby, "TxtName"), account[1]);
    // The game ID on screen is the server's user ID plus 100000: user 1 is shown as ID:100001.
    EXPECT_EQ(dumpedText(lobby, "TxtGameID"), "ID:" + std::to_string(100000 + std::stoul(account[0])));
    EXPECT_EQ(dumpedText(lobby, "LabelRoomCard"), "9");
    // The settings keep the plain user ID, without the 100000 added for display.
    EXPECT_EQ(storedSetting(ownerData, "DOPR_WECHAT_LOGIN_USER_ID"), account[0]);

    // The room number comes first. The eight columns after it are in the same order as the rule
    // the create dialog hands over.
    const std::vector<std::string> room = serverRow(
        server,
        "SELECT room_number, game_city, play_count, game_type, que_men, ka_zi, da_jiang_mo, lian_jiu, ban_ban_gao "
        "FROM rooms WHERE owner_user_id = ?",
        account[0]);
    ASSERT_EQ(room.size(), 9u);
    // Skips the room number, which is not known in advance. The 8 comes from tapping CkbJu1 and
    // the 0 for ka_zi from clearing CkbHu3, so the taps are followed all the way into the
    // database.
    EXPECT_EQ(std::vector<std::string>(room.begin() + 1, room.end()),
              (std::vector<std::string>{"1", "8", "1", "1", "0", "1", "1", "1"}));
    // The keypad script needs a number, while the label checks use the text as the database gave
    // it.
    const uint32_t roomNumber = static_cast<uint32_t>(std::stoul(room[0]));
    EXPECT_EQ(dumpedText(owner.readFile("room.json"), "roomNumberLabel"), room[0]);
    EXPECT_EQ(dumpedText(owner.readFile("room.json"), "playCountLabel"), "0/8");
    // Lists the rules that are on; 卡子 is missing because it was cleared. The label puts 连九 before
    // 大将抹, the reverse of the database columns.
    EXPECT_EQ(dumpedText(owner.readFile("room.json"), "wanfaLabel"), "Vesho·自摸玩法·缺门·连九·大将抹·般般高");

    // A second player joins with the keypad.
    RunnerOutcome guest = harness.run(runOf(server,
                                            kFirstSignIn + "tap BtnJoinRoom\nwait BtnNum_1\nsleep 0.5\n" +
                                                keypadTaps(roomNumber) + "wait roomNumberLabel 20\n"
                                                "expect roomNumberLabel " + room[0] + "\nquit\n",
                                            "player-guest"));
    // The script's own "expect" compares the guest's room label with the owner's room number, so a
    // wrong room shows up as a failed run.
    EXPECT_EQ(guest.exitCode, 0) << guest.describe();

    // The owner starts again: no disclaimer, the stored account signs in without WeChat, and the
    // lobby takes the owner back into the room.
    RunnerOutcome back = harness.run(runOf(server,
                                           "wait weChatLoginButton 15\ndump entry.json\n" + kLaterSignIn +
                                               "wait roomNumberLabel 20\nexpect roomNumberLabel " + room[0] + "\nquit\n",
                                           "player-owner", ownerData));
    EXPECT_EQ(back.exitCode, 0) << back.describe();
    // The dump was taken on the entry screen before the tap to sign in, when a disclaimer would
    // still be showing.
    EXPECT_FALSE(dumpHas(back.readFile("entry.json"), "DisclaimerLayer"));
    // No WeChat call in the log means the stored account was enough, although a code was passed to
    // this run as well.
    EXPECT_FALSE(back.logHas("host: LoginWX"));
}

TEST_F(ScreensEndToEnd, LogoutReturnsToTheEntryAndTheNextSignInStoresTheNewAccount) {
    LocalServerStack server({"--robot-wait-ms", "-1"});
    ASSERT_TRUE(server.ok()) << server.problem();
    // Both players use this one folder, as two people would on the same phone.
    const std::filesystem::path data = folders / "shared-phone";
    RunnerOutcome first = harness.run(runOf(server, kFirstSignIn + kLogout + "dump entry.json\nquit\n", "player-one", data));
    ASSERT_EQ(first.exitCode, 0) << first.describe();
    EXPECT_TRUE(dumpHas(first.readFile("entry.json"), "kEntryLayerName"));
    // Logout writes 0 over the ID. A removed key would read as "" here.
    EXPECT_EQ(storedSetting(data, "DOPR_WECHAT_LOGIN_USER_ID"), "0");

    // Uses the later sign-in script, because the first run has already accepted the disclaimer in
    // this folder.
    RunnerOutcome second = harness.run(runOf(server, kLaterSignIn + "wait TxtGameID\nsleep 1\ndump lobby.json\nquit\n",
                                             "player-two", data));
    ASSERT_EQ(second.exitCode, 0) << second.describe();
    // WeChat has to be asked again, which shows that the first player's account was not reused.
    EXPECT_TRUE(second.logHas("host: LoginWX"));
    const std::vector<std::string> two = accountOf(server, "player-two");
    const std::vector<std::string> one = accountOf(server, "player-one");
    ASSERT_EQ(two.size(), 3u);
    ASSERT_EQ(one.size(), 3u);
    // Without two different IDs, the check of the stored ID below could not tell the new account
    // from the old one.
    EXPECT_NE(one[0], two[0]);
    EXPECT_EQ(storedSetting(data, "DOPR_WECHAT_LOGIN_USER_ID"), two[0]);
    EXPECT_EQ(dumpedText(second.readFile("lobby.json"), "TxtGameID"), "ID:" + std::to_string(100000 + std::stoul(two[0])));
}

TEST_F(ScreensEndToEnd, WithTheServerDownTheSignInFailsWithAPromptAndCanBeTriedAgain) {
    LocalServerStack server;
    ASSERT_TRUE(server.ok()) << server.problem();
    // Started and then stopped, so the client gets a complete configuration whose server no longer
    // answers.
    server.stop();
    // The same button name occurs in both dialogs: the first comformButton accepts the disclaimer,
    // the later ones close the prompt. Waiting for the layer to be gone before going on keeps a
    // tap from landing on the wrong one.
    RunnerOutcome run = harness.run(runOf(server,
                                          "wait comformButton 15\ntap comformButton\ngone DisclaimerLayer\n"
                                          "tap weChatLoginButton\nwait comformButton 15\nsleep 0.5\ntap comformButton\n"
                                          "gone SystemPromptLayer\nsleep 2.5\n"
                                          "tap weChatLoginButton\nwait comformButton 15\nquit\n",
                                          "player-down"));
    EXPECT_EQ(run.exitCode, 0) << run.describe();
    // One prompt for each of the two sign-in taps. The second proves that the button works again
    // after a failure.
    EXPECT_EQ(run.logEntries("prompt: "),
              (std::vector<std::string>{"获取登录信息失败，请稍后再试！", "获取登录信息失败，请稍后再试！"}));
}

TEST_F(ScreensEndToEnd, ARefusedOrUnreachableLoginServerReturnsToTheEntryScreen) {
    // Declared outside the inner block, because the account stored from the first server must
    // still be there when the second one is tried.
    const std::filesystem::path data = folders / "phone";
    {
        LocalServerStack first({"--robot-wait-ms", "-1"});
        ASSERT_TRUE(first.ok()) << first.problem();
        // This run is there to store an account; the steps after it depend on that account.
        RunnerOutcome signedIn = harness.run(runOf(first, kFirstSignIn + "quit\n", "player-x", data));
        ASSERT_EQ(signedIn.exitCode, 0) << signedIn.describe();

        // The login server is gone; the stored account tries it and the loading scene gives up.
        first.stop();
        RunnerOutcome unreachable = harness.run(runOf(first,
                                                      "wait weChatLoginButton 15\ntap weChatLoginButton\n"
                                                      "wait comformButton 15\nsleep 0.5\ntap comformButton\n"
                                                      "wait weChatLoginButton 15\nquit\n",
                                                      "player-x", data));
        // The script ends by waiting for the sign-in button, so exit code 0 also means that the
        // client came back to the entry screen.
        EXPECT_EQ(unreachable.exitCode, 0) << unreachable.describe();
        EXPECT_EQ(unreachable.logEntries("prompt: "), std::vector<std::string>{"服务器连接失败,请检查网络连接是否正常"});
    }
    // Another server does not know the stored account: refused, forgotten, and signing in again works.
    LocalServerStack other({"--robot-wait-ms", "-1"});
    ASSERT_TRUE(other.ok()) << other.problem();
    // The shared script ends up waiting for the lobby, which does not appear when the account is
    // refused. It is cut before that wait, so the run can go on to the prompt, return to the entry
    // screen and sign in a second time.
    RunnerOutcome refused = harness.run(runOf(other,
                                              kLaterSignIn.substr(0, kLaterSignIn.find("wait kLobbyLayerName")) +
                                                  "wait comformButton 15\nsleep 0.5\ntap comformButton\n"
                                                  "wait weChatLoginButton 15\ntap weChatLoginButton\n"
                                                  "wait kLobbyLayerName 20\nquit\n",
                                              "player-x", data));
    EXPECT_EQ(refused.exitCode, 0) << refused.describe();
    EXPECT_EQ(refused.logEntries("prompt: "), std::vector<std::string>{"登录失败，请稍后再试！"});
    // Exactly one WeChat call for two taps: the first tap used the stored account, and the second
    // had to ask WeChat because the refusal had cleared it.
    EXPECT_EQ(refused.logCount("host: LoginWX"), 1u);
}

TEST_F(ScreensEndToEnd, NoRoomServerAndAnUnknownRoomArePromptedAndTheLobbyStaysUsable) {
    struct Case {
        std::vector<std::string> serverOptions;
        std::string actions;
        std::string prompt;
    };
    // In the first case there is no game server to create a room on. In the second, servers exist
    // but no room has been created on this new server, so the number 999999 matches nothing.
    const std::vector<Case> cases = {
        {{"--game-servers", "0"}, "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\n", "房间暂未开放"},
        {{}, "tap BtnJoinRoom\nwait BtnNum_1\nsleep 0.5\n" + keypadTaps(999999), "未找到房间"},
    };
    for (const Case& c : cases) {
        // A new server for each case, since the options are fixed when it starts. No data folder
        // is passed on either, which is why the first sign-in script fits both.
        LocalServerStack server(c.serverOptions);
        ASSERT_TRUE(server.ok()) << server.problem();
        RunnerOutcome run = harness.run(runOf(server,
                                              kFirstSignIn + c.actions +
                                                  "wait comformButton 15\nsleep 0.5\ntap comformButton\n"
                                                  "gone SystemPromptLayer\ntap BtnJoinRoom\nwait BtnNum_1\nquit\n",
                                              "player-lobby"));
        // After closing the prompt the script opens the join keypad. A lobby that no longer
        // reacted would therefore fail here, not in the prompt check.
        EXPECT_EQ(run.exitCode, 0) << c.prompt << ": " << run.describe();
        EXPECT_EQ(run.logEntries("prompt: "), std::vector<std::string>{c.prompt});
    }
}

}  // namespace
}  // namespace frontendtest
