/*
 * Builds the scripts and command lines that put one owner and three guests at the same room, and
 * hands them to the harness. createRoom has to succeed first: it stores the room number that
 * roomRun types for each guest, and the owner's later run reuses the data folder of that first
 * run. play then runs all four together, while launch starts a single runner and returns without
 * waiting for its end.
 */
#include "tests/integration/TableRoomRunners.h"

#include "tests/support/FrontEndScripts.h"
#include "tests/support/ServerDatabase.h"

namespace integrationtest {

namespace {

const char* const kCodes[4] = {"owner", "guest-1", "guest-2", "guest-3"};
const std::string kEnterRoom = "wait roomNumberLabel 30\n";

}  // namespace

// The server and the harness are held by reference, so both must outlive this object.
RoomRunners::RoomRunners(testsupport::LocalServerStack& server, testsupport::RunnerHarness& harness, RoomRunnerOptions options)
    : server_(server), harness_(harness), options_(std::move(options)) {}

// The index is not checked and must be 0 to 3. Each folder is named after the sign-in code, so one
// runner keeps its folder from run to run.
std::filesystem::path RoomRunners::dataDir(size_t runner) const { return folders_ / kCodes[runner]; }

testsupport::RunnerRun RoomRunners::run(const std::string& script, const std::string& code, const std::filesystem::path& data,
                                        const std::vector<std::string>& arguments, double speed) const {
    testsupport::RunnerRun run;
    run.configFile = server_.clientConfig();
    run.script = script;
    run.dataDir = data;
    run.speed = speed;
    run.arguments = {"--wechat-code", code};
    run.arguments.insert(run.arguments.end(), arguments.begin(), arguments.end());
    run.timeoutMs = options_.timeoutMs;
    return run;
}

bool RoomRunners::createRoom(std::string& why) {
    testsupport::RunnerOutcome owner = harness_.run(run(testsupport::kFirstSignInScript +
                                                            "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\n" +
                                                            kEnterRoom + "quit\n",
                                                        kCodes[0], dataDir(0), options_.ownerArguments, options_.speed));
    if (owner.exitCode != 0) {
        why = owner.describe();
        return false;
    }
    auto rows = testsupport::serverRows(server_.dataDir(), "SELECT room_number FROM rooms ORDER BY rowid DESC LIMIT 1");
    // With LIMIT 1 the count is 0 or 1, so this catches an empty table before rows[0] is read.
    if (rows.size() != 1) {
        why = "no room was stored";
        return false;
    }
    room_ = static_cast<uint32_t>(std::stoul(rows[0][0]));
    return true;
}

// A guest's script depends on room_, which stays 0 until createRoom has run.
testsupport::RunnerRun RoomRunners::roomRun(size_t runner, const std::string& script) const {
    if (runner == 0) {
        // The owner types no number: after signing in again it goes straight to waiting for the
        // room's label. An ownerSpeed of 0 or less falls back to the common speed.
        return run("wait weChatLoginButton 15\n" + testsupport::kLaterSignInScript + kEnterRoom + script, kCodes[0], dataDir(0),
                   options_.ownerArguments, options_.ownerSpeed > 0 ? options_.ownerSpeed : options_.speed);
    }
    return run(testsupport::kFirstSignInScript + "tap BtnJoinRoom\nwait BtnNum_1\nsleep 0.5\n" + testsupport::keypadTaps(room_) +
                   kEnterRoom + script,
               kCodes[runner], dataDir(runner), options_.guestArguments, options_.speed);
}

std::vector<testsupport::RunnerOutcome> RoomRunners::play(const std::string& ownerScript,
                                                          const std::vector<std::string>& guestScripts) {
    std::vector<testsupport::RunnerRun> runs = {roomRun(0, ownerScript)};
    for (size_t guest = 0; guest < 3; ++guest) {
        // A guest without a script of its own still enters the room and then quits; with one
        // script given, guests 2 and 3 do so. Scripts past the third are ignored.
        runs.push_back(roomRun(guest + 1, guest < guestScripts.size() ? guestScripts[guest] : "quit\n"));
    }
    return harness_.runTogether(runs);
}

std::unique_ptr<testsupport::RunnerHarness::Started> RoomRunners::launch(size_t runner, const std::string& script) {
    return harness_.launch(roomRun(runner, script));
}

}  // namespace integrationtest
