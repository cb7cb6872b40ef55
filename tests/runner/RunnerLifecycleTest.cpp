// The runner's lifecycle in this process: background and foreground (from the script or from
// the window being minimised and restored) reach the game controller and stop and restart the
// frame loop; closing the window ends the application through its teardown.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/AppData.h"
#include "app/SessionHooks.h"
#include "apps/tavuan/Runner.h"
#include "apps/tavuan/ScriptCommand.h"
#include "engine/scene/Director.h"
#include "platform/VoiceKit.h"
#include "tests/support/TestSupport.h"

namespace {

// Keeps the two lifecycle calls in the order they arrive and answers the rest with nothing or a
// constant. The application gets a plain pointer to it, so the hook has to be cleared before the
// object goes out of scope.
class RecordingGameControl : public GameControlHooks {
public:
    void onEnterBackground() override { calls.push_back("background"); }
    void onEnterForeground() override { calls.push_back("foreground"); }
    void setGameDeskResType(int) override {}
    void setResType(int) override {}
    int getReadyForMWSDK() override { return 1; }
    void setReadyForMWSDK(int) override {}
    void OnGetUrlScheme() override {}
    std::vector<std::string> calls;
};

// The kit is handed over to the platform as a unique_ptr, so the test can't ask it afterwards. It
// writes into a vector owned by the test instead, and that vector has to outlive the kit.
class RecordingVoiceKit : public platform::VoiceKit {
public:
    explicit RecordingVoiceKit(std::vector<std::string>& calls) : calls_(calls) {}
    void releaseSDK() override { calls_.push_back("releaseSDK"); }

private:
    std::vector<std::string>& calls_;
};

// A script command that runs a test's function once.
class Probe : public runner::ScriptCommand {
public:
    explicit Probe(std::function<void()> work) : work_(std::move(work)) {}
    // Done on the first step makes the script move on, so the function runs once per script line.
    runner::StepResult step(runner::ScriptHost&, std::string&) override {
        work_();
        return runner::StepResult::Done;
    }

private:
    std::function<void()> work_;
};

// The factory copies the function into a fresh Probe for each use, so "note-loop" can stand twice
// in one script. The functions passed in may refer to a test's local variables, so a script may
// use the command only while that test is running.
void addProbe(const std::string& name, std::function<void()> work) {
    runner::addScriptCommand({name, "", "test probe", [work](const runner::ScriptArguments&, std::string&) {
                                  return std::make_unique<Probe>(work);
                              }});
}

// SDL copies the event into its queue, so the local variable may go. Nothing has reacted yet when
// this returns; the runner sees the event when it next reads the queue.
void pushWindowEvent(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(id);
    SDL_PushEvent(&event);
}

struct LifecycleCase {
    const char* name;
    bool headless;
    const char* script;
    int exitCode;
};

class RunnerLifecycle : public ::testing::TestWithParam<LifecycleCase> {};

// Runs a whole runner in this process. Probes registered as script commands look at the director
// and push window events from inside the run, and the recorders are compared once run() has
// returned.
TEST_P(RunnerLifecycle, BackgroundStopsTheFrameLoopAndEndingTearsTheApplicationDown) {
    engine::Director::getInstance()->reset();  // an earlier case's runner ended it
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    RecordingGameControl control;
    AppData::GetInstance()->setGameControlHooks(&control);
    std::vector<std::string> voice;
    platform::setVoiceKit(std::make_unique<RecordingVoiceKit>(voice));
    std::vector<bool> animating;
    // Taken while the script runs, since after the run the director has ended. It also requires
    // script lines to go on being executed while the frame loop is stopped.
    addProbe("note-loop", [&] { animating.push_back(engine::Director::getInstance()->isAnimating()); });
    addProbe("minimise", [] { pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); });
    addProbe("restore", [] { pushWindowEvent(SDL_WINDOWEVENT_RESTORED); });
    // Merely queues the quit event, so the script gets as far as its next line, "sleep 60", and is
    // cut off there.
    addProbe("close", [] {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    });

    testsupport::TempDir folder;
    testsupport::writeFile(folder / "script.ui", GetParam().script);
    runner::RunnerOptions options;
    options.headless = GetParam().headless;
    options.resDir = testsupport::packagedResourceDir().string();
    options.dataDir = (folder / "data").string();
    options.scriptFile = (folder / "script.ui").string();
    options.logFile = (folder / "log.txt").string();
    options.shotsDir = folder.str();
    options.speed = 20;
    // Blocks until the application has ended, so what follows sees the state after teardown.
    const int exitCode = runner::Runner(options).run();
    const std::string log = testsupport::readFile(folder / "log.txt");
    EXPECT_EQ(exitCode, GetParam().exitCode) << log;
    // Closing is the seventh line of the window script, so the line it interrupts is the eighth.
    if (GetParam().exitCode != runner::kExitOk) {
        EXPECT_NE(log.find("script.ui:8: sleep 60: the application ended before the script did"), std::string::npos)
            << log;
    }

    // One entry of each kind: ending the application must not report another change to background.
    EXPECT_EQ(control.calls, (std::vector<std::string>{"background", "foreground"}));
    // Noted once after going to the background and once after coming back.
    EXPECT_EQ(animating, (std::vector<bool>{false, true}));
    EXPECT_EQ(voice, (std::vector<std::string>{"releaseSDK"}));
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
    // control is about to be destroyed, so the application must not keep its address.
    AppData::GetInstance()->setGameControlHooks(nullptr);
    // The recording kit holds a reference to the local voice vector, so it is replaced before that
    // vector goes.
    platform::setVoiceKit(nullptr);
}

// Both rows have to leave the same records; they differ in what sets off the changes and in the
// exit code. The name field becomes the suffix of the test's name, so it may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    , RunnerLifecycle,
    ::testing::Values(LifecycleCase{"Script", true, "background\nsleep 0.2\nnote-loop\nforeground\nnote-loop\nquit\n",
                                    runner::kExitOk},
                      // The window's events arrive at the next pass of the loop, hence the sleeps; a
                      // window closed before the script's end fails the script.
                      LifecycleCase{"Window", false,
                                    "minimise\nsleep 0.2\nnote-loop\nrestore\nsleep 0.2\nnote-loop\nclose\nsleep 60\n",
                                    runner::kExitScriptFailed}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return std::string(info.param.name); });

}  // namespace
