#pragma once
// The desktop runner: starts the client as the engine of a device would (AppDelegate launch,
// the desktop host in place of the Java side, the web service of the configuration), runs the
// frame loop at 60 frames a second times --speed, in a window (mouse as touch, Escape as the back
// key, minimise and restore as background and foreground, closing it as the end) or headless,
// and steps the UI script once per frame. Scene changes are logged as "scene: NAME".
#include <memory>
#include <string>

#include "apps/tavuan/FramePacer.h"
#include "apps/tavuan/PointerInput.h"
#include "apps/tavuan/RunnerOptions.h"
#include "apps/tavuan/ScriptCommand.h"
#include "engine/core/Ref.h"

class AppDelegate;

namespace engine {
class Renderer;
class Scene;
}

namespace runner {

class RunnerLog;
class TableRobot;
class UiScript;

class Runner : public ScriptHost {
public:
    explicit Runner(RunnerOptions options);
    ~Runner() override;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // Start-up, the loop until the end, teardown; the process's exit code.
    int run();

    // ScriptHost
    PointerInput& pointer() override { return pointer_; }
    double frameClockSeconds() const override;
    double realSeconds() const override;
    const std::string& shotsDir() const override { return options_.shotsDir; }
    void enterBackground() override;
    void enterForeground() override;
    void quit() override { quitting_ = true; }
    bool isQuitting() const override { return quitting_; }

private:
    // False with `error` set when an option names something unusable.
    bool prepareFolders(std::string& error);
    bool prepareConfig(std::string& error);
    void installHost();
    void openWindowUnlessHeadless();
    void launch();
    // One pass of the loop: the frames due (each after the window's events, then the script).
    void pump();
    void pollWindowEvents();
    void runFrame(bool lastDue);
    void logSceneChange();
    void failScript(const std::string& why);
    void teardown();

    RunnerOptions options_;
    std::unique_ptr<RunnerLog> log_;
    std::unique_ptr<FramePacer> pacer_;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<AppDelegate> app_;
    std::unique_ptr<UiScript> script_;
    std::unique_ptr<TableRobot> robot_;
    PointerInput pointer_;
    engine::RefPtr<engine::Scene> loggedScene_;
    FramePacer::RealClock::time_point started_;
    bool inBackground_ = false;
    bool quitting_ = false;
    int exitCode_ = kExitOk;
};

// The WeChat code of a data folder when none is given: stable for the folder.
std::string defaultWechatCode(const std::string& dataDir);

}  // namespace runner
