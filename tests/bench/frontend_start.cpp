// The client's own first screens under the desktop runner, headless: a cold start of the
// process until the entry screen is up (the logo scene's first frame has run the one-time
// initialisation and the entry scene has faded in), and the peak resident memory of a runner from
// its start through the WeChat sign-in to the lobby against tavuan-server on loopback.
//
// The logo hands over to the entry screen through a fade of one second of frame time; the cold
// start runs the frame clock 100 times faster (--speed 100), so that it measures the start-up
// work and not that fixed second (10 ms of it remain).
#include <benchmark/benchmark.h>

#include <algorithm>

#include "tests/support/ChildProcess.h"
#include "tests/support/RunnerHarness.h"
#include "tests/support/TestSupport.h"

namespace {

std::vector<std::string> runnerArguments(const testsupport::TempDir& folder, const std::string& script) {
    return {testsupport::runnerPath().string(), "--headless", "--res", testsupport::packagedResourceDir().string(),
            "--data", (folder / "data").string(), "--script", (folder / script).string(), "--log",
            (folder / "log.txt").string()};
}

void BM_ColdStartToTheEntryScreen(benchmark::State& state) {
    testsupport::TempDir folder;
    testsupport::writeFile(folder / "entry.ui", "wait kEntryLayerName 10\nquit\n");
    std::vector<std::string> arguments = runnerArguments(folder, "entry.ui");
    arguments.insert(arguments.end(), {"--speed", "100"});
    for (auto _ : state) {
        testsupport::ChildOptions options;
        options.environment = {"SDL_AUDIODRIVER=dummy"};
        testsupport::ChildProcess runner(arguments, options);
        if (runner.wait(30000) != 0) state.SkipWithError("the runner did not reach the entry screen");
    }
}
BENCHMARK(BM_ColdStartToTheEntryScreen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_PeakMemoryFromStartToTheLobby(benchmark::State& state) {
    testsupport::LocalServerStack server({"--robot-wait-ms", "-1"});
    if (!server.ok()) {
        state.SkipWithError(server.problem().c_str());
        return;
    }
    testsupport::TempDir folder;
    testsupport::writeFile(folder / "lobby.ui",
                           "wait comformButton 15\ntap comformButton\ngone DisclaimerLayer\nwait closeButton 15\n"
                           "tap closeButton\ngone TextAnnouncementLayer\ntap weChatLoginButton\n"
                           "wait kLobbyLayerName 20\nsleep 1\nquit\n");
    long peakKb = 0;
    int run = 0;
    for (auto _ : state) {
        testsupport::ChildOptions options;
        options.environment = {"SDL_AUDIODRIVER=dummy"};
        std::vector<std::string> arguments = runnerArguments(folder, "lobby.ui");
        arguments.back() = (folder / ("log" + std::to_string(run) + ".txt")).string();
        arguments[5] = (folder / ("data" + std::to_string(run++))).string();  // a first start every time
        arguments.insert(arguments.end(), {"--config", server.clientConfig().string(), "--speed", "10"});
        testsupport::ChildProcess runner(arguments, options);
        if (runner.wait(60000) != 0) state.SkipWithError("the runner did not reach the lobby");
        peakKb = std::max(peakKb, runner.peakRssKb());
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_PeakMemoryFromStartToTheLobby)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
