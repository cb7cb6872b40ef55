/*
 * Runs the gallery sessions and turns their screenshots into a judged folder with an index page.
 * One loop prepares a server, a runner setup and a result per session, then the runners work
 * together while guest players run on threads of their own. After the threads are joined, a last
 * loop saves logs, copies and judges the pictures and completes the results. Servers, runs,
 * guests, outcomes and results share the session's index, so no session may be left out of one of
 * them.
 */
#include "tests/gallery/GalleryMaker.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

#include "tests/gallery/GalleryIndex.h"
#include "tests/support/RunnerHarness.h"
#include "tests/support/ServerDatabase.h"

namespace gallery {
namespace {

namespace fs = std::filesystem;

// The runner's keep-alive watchdog follows its frame clock: at N times real time the server must
// probe N times as often, or a quiet moment counts as a lost connection.
std::string probeIntervalMs(double speed) {
    // At speed 20 this gives 5000 / 20 = 250 ms. Speeds below 1 count as 1 and give 5000 ms, and a
    // speed of 1000 would give 5 ms, which the clamp raises to 10.
    const int interval = static_cast<int>(5000.0 / std::max(speed, 1.0));
    return std::to_string(std::clamp(interval, 10, 5000));
}

// Pictures and pages of an earlier gallery, so that none of them stands in for a missing one.
void clearEarlierGallery(const fs::path& outDir) {
    std::error_code ignored;
    fs::create_directories(outDir, ignored);
    for (const auto& entry : fs::directory_iterator(outDir, ignored)) {
        if (entry.path().extension() == ".png" || entry.path().filename() == "index.html") fs::remove(entry.path(), ignored);
    }
    // The scripts and logs go as a whole, while in the folder above just pictures and the index
    // are deleted and other files stay.
    fs::remove_all(outDir / "sessions", ignored);
    fs::create_directories(outDir / "sessions", ignored);
}

std::string joinedLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

// The number of the first room opened on that server, once there is one (0 after the time-out).
uint32_t firstRoom(const testsupport::LocalServerStack& server, int timeoutMs) {
    // The steady clock keeps the time-out right when the system time is changed. The database is
    // asked again about every 50 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        auto rows = testsupport::serverRows(server.dataDir(), "SELECT room_number FROM rooms ORDER BY room_id LIMIT 1");
        if (!rows.empty()) return static_cast<uint32_t>(std::stoul(rows[0][0]));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}

// The session's second player: it joins once the first has opened the room.
testsupport::RunnerOutcome runGuest(const testsupport::LocalServerStack& server, const GallerySession& session,
                                    const GalleryOptions& options) {
    testsupport::RunnerHarness harness;  // its own: this runs beside the others
    testsupport::RunnerRun run;
    run.configFile = server.clientConfig();
    run.speed = options.speed;
    run.timeoutMs = options.sessionTimeoutMs;
    run.arguments = {"--wechat-code", "gallery-" + session.name + "-guest"};
    // The number must be known before the script is built, since the guest types it on the keypad.
    // This wait can use up the whole session time-out, and the run after it gets the same time
    // again.
    const uint32_t room = firstRoom(server, options.sessionTimeoutMs);
    if (room == 0) {
        testsupport::RunnerOutcome outcome;
        outcome.errors = "the session's player opened no room";
        return outcome;
    }
    run.script = guestScript(session, room);
    return harness.run(run);
}

}  // namespace

std::vector<SessionResult> makeGallery(const std::vector<GallerySession>& sessions, const GalleryOptions& options) {
    clearEarlierGallery(options.outDir);
    testsupport::TempDir clients;
    // Kept until the function returns, so the servers outlive the runners and guests that connect
    // to them.
    std::vector<std::unique_ptr<testsupport::LocalServerStack>> servers;
    std::vector<testsupport::RunnerRun> runs;
    std::vector<SessionResult> results;
    for (const GallerySession& session : sessions) {
        std::vector<std::string> serverOptions = session.serverOptions;
        serverOptions.insert(serverOptions.end(), {"--probe-interval-ms", probeIntervalMs(options.speed)});
        servers.push_back(std::make_unique<testsupport::LocalServerStack>(serverOptions));

        testsupport::RunnerRun run;
        run.configFile = servers.back()->clientConfig();
        run.script = sessionScript(session);
        run.dataDir = clients / session.name;
        run.speed = options.speed;
        run.timeoutMs = options.sessionTimeoutMs;
        run.arguments = {"--wechat-code", "gallery-" + session.name};
        fs::create_directories(run.dataDir);
        // Without stored settings no file is written, and the client starts as on a first start.
        if (!session.settings.empty()) testsupport::writeFile(run.dataDir / "settings.txt", engine::encodeSettings(session.settings));
        testsupport::writeFile(options.outDir / "sessions" / (session.name + ".ui"), run.script);
        runs.push_back(run);
        // A server that failed to start is noted as the session's problem, but its run stays in
        // the list to keep the indexes in step.
        results.push_back({session.name, session.title, {}, servers.back()->ok() ? "" : servers.back()->problem()});
    }

    // Sized before the threads start: each thread writes its own element and the vector never
    // grows under them, so no lock is needed.
    std::vector<testsupport::RunnerOutcome> guests(sessions.size());
    std::vector<std::thread> guestThreads;
    for (size_t s = 0; s < sessions.size(); ++s) {
        // Without a working server the guest would wait for a room until the time-out.
        if (sessions[s].guestSteps.empty() || !servers[s]->ok()) continue;
        guestThreads.emplace_back([&, s] { guests[s] = runGuest(*servers[s], sessions[s], options); });
    }
    testsupport::RunnerHarness harness;
    std::vector<testsupport::RunnerOutcome> outcomes = harness.runTogether(runs);
    // The guests' outcomes may be read only after this.
    for (std::thread& thread : guestThreads) thread.join();
    ShotJudge judge;
    for (size_t s = 0; s < sessions.size(); ++s) {
        const testsupport::RunnerOutcome& outcome = outcomes[s];
        SessionResult& result = results[s];
        testsupport::writeFile(options.outDir / "sessions" / (sessions[s].name + ".log"),
                               joinedLines(outcome.log) + outcome.errors);
        // The first cause is kept: a server problem hides a failed player, and either hides a
        // failed guest.
        if (result.problem.empty() && outcome.exitCode != 0) result.problem = outcome.describe();
        if (!sessions[s].guestSteps.empty()) {
            testsupport::writeFile(options.outDir / "sessions" / (sessions[s].name + "-guest.log"),
                                   joinedLines(guests[s].log) + guests[s].errors);
            if (result.problem.empty() && guests[s].exitCode != 0) result.problem = "the guest: " + guests[s].describe();
        }
        for (const GalleryScreen& screen : sessions[s].screens) {
            const fs::path shot = outcome.folder / "shots" / (screen.name + ".png");
            const fs::path picture = options.outDir / (screen.name + ".png");
            std::error_code ignored;
            // A shot that was never taken makes the copy fail quietly. The folder was cleared at
            // the start, so the judge then finds no picture at that path.
            fs::copy_file(shot, picture, fs::copy_options::overwrite_existing, ignored);
            result.screens.push_back({screen, judge.judge(picture, screen.name)});
        }
    }
    testsupport::writeFile(options.outDir / "index.html", galleryIndexHtml(results));
    return results;
}

}  // namespace gallery
