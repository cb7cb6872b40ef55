/*
 * Sets up the desktop client, drives its frame loop and takes it down again. run() checks the
 * options, loads the script, installs the host services, launches the application and then pumps
 * until the quitting flag is set. Each pump lets the pacer run the frames due, and each frame
 * takes window events, steps the director, then lets the script and the robot act. The script's
 * state is read after those frames, and a failure sets the exit code. Preparation rewrites the
 * folder options in place, so the later steps work with absolute paths.
 */
#include "apps/tavuan/Runner.h"

#include <SDL.h>
#include <tinyxml2.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/AppData.h"
#include "app/AppDelegate.h"
#include "app/GameCfg.h"
#include "app/GlobalUserData.h"
#include "app/HostEntryHandlers.h"
#include "apps/tavuan/RunnerLog.h"
#include "apps/tavuan/SceneQuery.h"
#include "apps/tavuan/TableCommands.h"
#include "apps/tavuan/TableRobot.h"
#include "apps/tavuan/UiScript.h"
#include "engine/core/Log.h"
#include "engine/media/audio/SimpleAudioEngine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "frontend/FrontEnd.h"
#include "platform/DesktopHost.h"
#include "platform/DesktopShareKit.h"
#include "platform/DesktopVoiceKit.h"
#include "platform/WavFile.h"
#include "platform/HostEntries.h"
#include "services/AppDataWebService.h"

namespace runner {
namespace {

constexpr const char* kDesktopAppVersion = "1.0.0";
// Below the data folder: what the desktop shared (platform/ShareOutbox.h).
constexpr const char* kOutboxFolder = "outbox";
// The longest the loop sleeps, so that window events stay responsive.
constexpr double kMaxIdleSeconds = 0.01;

volatile std::sig_atomic_t g_stopSignal = 0;

// Signal handlers may do very little, so this one only stores the number; pump() acts on it after
// its frames.
void onStopSignal(int signal) { g_stopSignal = signal; }

std::string absolute(const std::string& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(path, error);
    return error ? path : full.lexically_normal().string();
}

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

bool makeFolder(const std::string& folder, const char* option, std::string& error) {
    std::error_code problem;
    std::filesystem::create_directories(folder, problem);
    if (problem || !std::filesystem::is_directory(folder)) {
        error = std::string(option) + " " + folder + ": cannot create the folder" +
                (problem ? ": " + problem.message() : std::string());
        return false;
    }
    return true;
}

}  // namespace

std::string defaultWechatCode(const std::string& dataDir) {
    // FNV-1a 64 of the folder's absolute path: the same folder signs in as the same account.
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (unsigned char c : absolute(dataDir)) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    char code[32];
    // Eight characters of prefix and 16 hex digits make 24, which fits the buffer with its end
    // mark.
    std::snprintf(code, sizeof code, "desktop-%016llx", static_cast<unsigned long long>(hash));
    return code;
}

Runner::Runner(RunnerOptions options) : options_(std::move(options)), started_(FramePacer::RealClock::now()) {}

Runner::~Runner() = default;

double Runner::frameClockSeconds() const { return pacer_ ? pacer_->frameClockSeconds() : 0.0; }

double Runner::realSeconds() const {
    return std::chrono::duration<double>(FramePacer::RealClock::now() - started_).count();
}

bool Runner::prepareFolders(std::string& error) {
    // The resource folder has to exist already, while the data and shots folders are created when
    // absent.
    if (!std::filesystem::is_directory(options_.resDir)) {
        error = "--res " + options_.resDir + ": not a folder";
        return false;
    }
    options_.resDir = absolute(options_.resDir);
    options_.dataDir = absolute(options_.dataDir);
    if (!makeFolder(options_.dataDir, "--data", error)) return false;
    options_.shotsDir = absolute(options_.shotsDir.empty() ? "." : options_.shotsDir);
    if (!makeFolder(options_.shotsDir, "--shots", error)) return false;
    if (!options_.voiceSource.empty()) {
        options_.voiceSource = absolute(options_.voiceSource);
        // The recording is read here just to test it, so a bad one stops the run before the client
        // starts.
        if (!platform::readWavFile(options_.voiceSource)) {
            error = "--voice-source " + options_.voiceSource + ": not a 16-bit PCM WAV file";
            return false;
        }
    }

    engine::FileUtils* files = engine::FileUtils::getInstance();
    // These calls come last, so the engine gets its paths only once the checks above have passed.
    files->setDefaultResourceRootPath(withSlash(options_.resDir));
    files->setWritablePath(withSlash(options_.dataDir));
    engine::UserDefault::getInstance()->setDirectory(options_.dataDir);
    engine::ProtectedStore::getInstance()->setDirectory(options_.dataDir);
    return true;
}

bool Runner::prepareConfig(std::string& error) {
    if (options_.configFile.empty()) return true;
    const std::string path = absolute(options_.configFile);
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    // Streaming an empty file inserts nothing and sets the fail bit, so an empty configuration
    // counts as unreadable too.
    if (!file || !(bytes << file.rdbuf()) || std::filesystem::is_directory(path)) {
        error = "--config " + options_.configFile + ": cannot read the file";
        return false;
    }
    tinyxml2::XMLDocument document;
    const std::string text = bytes.str();
    // This parse is only a test: the document is dropped, and the configuration object gets the
    // path.
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS || document.RootElement() == nullptr) {
        error = "--config " + options_.configFile + ": not an XML document";
        return false;
    }
    GameCfg::GetInstance()->setConfigFile(path);
    return true;
}

// Runs after prepareFolders(), so the outbox path built here is absolute and does not depend on
// the working directory.
void Runner::installHost() {
    installHostEntryHandlers();
    platform::DesktopHostSettings settings;
    settings.wechatCode = options_.wechatCode.empty() ? defaultWechatCode(options_.dataDir) : options_.wechatCode;
    settings.externalFolder = options_.dataDir;
    settings.appVersion = kDesktopAppVersion;
    settings.outboxFolder = (std::filesystem::path(options_.dataDir) / kOutboxFolder).string();
    platform::setShareKit(std::make_unique<platform::DesktopShareKit>(settings.outboxFolder));
    if (options_.desktopVoiceKit) platform::setVoiceKit(std::make_unique<platform::DesktopVoiceKit>(options_.voiceSource));
    // Evaluated when a payer is asked for, not now: the account signed in at that moment counts,
    // and user id 0 gives none.
    settings.payer = []() -> std::optional<platform::SandboxPayer> {
        const GlobalUserData* user = AppData::GetInstance()->getUserData();
        if (user == nullptr || user->dwUserID == 0) return std::nullopt;
        return platform::SandboxPayer{GameCfg::GetInstance()->getPayUrl(), std::to_string(user->dwUserID),
                                      user->szPassword};
    };
    auto host = std::make_unique<platform::DesktopHost>(settings);
    // Has to come before the move below, which leaves this pointer null.
    host->announceDevice();
    platform::setHostBridge(std::move(host));
    installWebService();
    installFrontEnd();
}

void Runner::openWindowUnlessHeadless() {
    engine::Director* director = engine::Director::getInstance();
    // The view's frame is the design area: the window letter-boxes it when its shape differs.
    director->setOpenGLView(engine::GLView::createWithRect(
        AppDelegate::kViewName, engine::Rect(0, 0, AppDelegate::kDesignWidth, AppDelegate::kDesignHeight)));
    // The view set above exists even without a window, so pointer input is still converted to
    // design points in a headless run.
    if (options_.headless) return;
    renderer_ = std::make_unique<engine::Renderer>();
    if (!renderer_->openWindow(AppDelegate::kViewName, static_cast<int>(AppDelegate::kDesignWidth),
                               static_cast<int>(AppDelegate::kDesignHeight))) {
        ENGINE_LOG_WARN("runner: no window could be opened; running headless");
        renderer_.reset();
        options_.headless = true;
        return;
    }
    // A person at the window hears the game; headless runs keep the recording null backend.
    engine::SimpleAudioEngine::useSdlBackend();
}

void Runner::launch() {
    engine::Director* director = engine::Director::getInstance();
    // Installed before the application launches, so that launching already runs on the manual
    // clock.
    director->setClock(std::make_unique<engine::ManualClock>());
    openWindowUnlessHeadless();
    app_ = std::make_unique<AppDelegate>();
    app_->applicationDidFinishLaunching();
    if (options_.link) platform::hostEntries().SetMwSDKParame(*options_.link);
    // Made last, because its real-time count starts here: at speed 1, a launch of 2 s would
    // otherwise make about 120 frames due at once.
    pacer_ = std::make_unique<FramePacer>(options_.speed);
}

void Runner::enterBackground() {
    // The flag lets the application see each change once, even if the window reports it twice.
    if (inBackground_) return;
    inBackground_ = true;
    ENGINE_LOG_INFO("runner: background");
    app_->applicationDidEnterBackground();
}

void Runner::enterForeground() {
    if (!inBackground_) return;
    inBackground_ = false;
    ENGINE_LOG_INFO("runner: foreground");
    app_->applicationWillEnterForeground();
}

void Runner::pollWindowEvents() {
    if (!renderer_) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: quit(); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) enterBackground();
                if (event.window.event == SDL_WINDOWEVENT_RESTORED) enterForeground();
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) quit();
                break;
            // The window renders at the design size with a logical size, so SDL reports mouse
            // positions in the view's frame already (letter-box bars outside it).
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button == SDL_BUTTON_LEFT) pointer_.press(engine::Vec2(event.button.x, event.button.y));
                break;
            case SDL_MOUSEMOTION: pointer_.move(engine::Vec2(event.motion.x, event.motion.y)); break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button == SDL_BUTTON_LEFT) pointer_.release(engine::Vec2(event.button.x, event.button.y));
                break;
            case SDL_KEYDOWN:
                // A held key sends repeats; they are left out so that one press gives one back
                // key.
                if (event.key.keysym.sym == SDLK_ESCAPE && event.key.repeat == 0) pointer_.backKey();
                break;
            default: break;
        }
    }
}

void Runner::runFrame(bool lastDue) {
    // Input before every frame, also the frames caught up at --speed.
    pollWindowEvents();
    if (quitting_) return;
    engine::Director* director = engine::Director::getInstance();
    // Frames caught up at --speed are not drawn; only the last one of a pass is shown.
    director->setFrameRenderer(renderer_ && lastDue ? renderer_.get() : nullptr);
    director->stepFrames(1);
    logSceneChange();
    // The script acts after the step, so it sees the scene as this frame left it.
    if (script_ && script_->status() == UiScript::Status::Running) script_->tick(*this);
    // The robot is handed the same pointer as the mouse, so a press through it from either side
    // ends a touch the other has open.
    if (robot_) robot_->step(pointer_, frameClockSeconds());
}

void Runner::logSceneChange() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == loggedScene_.get()) return;
    loggedScene_ = scene;
    if (scene != nullptr) ENGINE_LOG_INFO("scene: %s", sceneLabel(*scene).c_str());
}

void Runner::pump() {
    pacer_->runDueFrames([this](bool lastDue) {
        // The pacer cannot be stopped midway, so once quitting is set the frames left in this pass
        // do nothing.
        if (!quitting_) runFrame(lastDue);
    });
    // The script's result is looked at before any request to stop, so a script that finished in
    // the same pass as a signal still ends normally.
    if (script_ && script_->status() == UiScript::Status::Failed) {
        failScript(script_->failure());
    } else if (script_ && script_->status() == UiScript::Status::Finished) {
        quit();
    } else if (g_stopSignal != 0 || engine::Director::getInstance()->isEnded() || quitting_) {
        // The window closed, a signal came or the application ended itself under the script.
        if (script_ && script_->status() == UiScript::Status::Running && !script_->currentLine().empty()) {
            failScript(script_->currentLine() + ": the application ended before the script did");
        }
        quit();
    }
    if (quitting_) return;
    // At speed 1 a frame of about 16.7 ms is waited for in steps: 10 ms, then about 6.7 ms on the
    // next pump.
    const double idle = std::min(pacer_->realSecondsUntilNextFrame(), kMaxIdleSeconds);
    if (idle > 0) std::this_thread::sleep_for(std::chrono::duration<double>(idle));
}

void Runner::failScript(const std::string& why) {
    std::fprintf(stderr, "tavuan: %s\n", why.c_str());
    ENGINE_LOG_ERROR("script failed: %s", why.c_str());
    exitCode_ = kExitScriptFailed;
    quit();
}

void Runner::teardown() {
    engine::Director* director = engine::Director::getInstance();
    // The director was given a plain pointer to the renderer, which is destroyed further down.
    director->setFrameRenderer(nullptr);
    loggedScene_.reset();
    // Every scene exits and is cleaned up, then the application's own teardown.
    director->end();
    director->stepFrames(1);
    // The application goes while the host bridge and the kits are still in place, so they remain
    // available during its own teardown.
    app_.reset();
    if (renderer_) renderer_->closeWindow();
    renderer_.reset();
    platform::setHostBridge(nullptr);
    platform::setHostEntries(nullptr);
    platform::setShareKit(nullptr);
    if (options_.desktopVoiceKit) platform::setVoiceKit(nullptr);
    ENGINE_LOG_INFO("runner: ended");
}

int Runner::run() {
    std::string error;
    log_ = std::make_unique<RunnerLog>(options_.logFile, error);
    // Nothing is created before every file the options name has been checked.
    if (error.empty()) prepareConfig(error);
    if (error.empty()) prepareFolders(error);
    if (!error.empty()) {
        std::fprintf(stderr, "tavuan: %s\n", error.c_str());
        // Leaving here needs no teardown, since no host, window or application exists yet.
        return kExitUsage;
    }
    addTableScriptCommands();
    if (options_.robot) robot_ = std::make_unique<TableRobot>();
    if (!options_.scriptFile.empty()) {
        script_ = UiScript::load(options_.scriptFile, error);
        if (!script_) {
            std::fprintf(stderr, "tavuan: %s\n", error.c_str());
            return kExitScriptFailed;
        }
    }
    // From here on the two signals no longer end the process at once but let the loop finish and
    // teardown() run.
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGINT, onStopSignal);

    installHost();
    launch();
    while (!quitting_) pump();
    teardown();
    return exitCode_;
}

}  // namespace runner
