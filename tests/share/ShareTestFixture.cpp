/*
 * Puts the process-wide engine, configuration, host and share kit into a known state for a share
 * test and takes them down again afterwards. Shares end up as JSON files in the outbox and
 * messages to the user in the captured log, and the readers at the end turn both into values a
 * test can compare. The session and the temporary folder belong to the fixture object, so the
 * global pointer to the session has to be cleared before that object goes away.
 */
#include "tests/share/ShareTestFixture.h"

#include <filesystem>

#include "app/AppData.h"
#include "app/GameCfg.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/render/Presentation.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "platform/DesktopHost.h"
#include "platform/DesktopShareKit.h"

namespace sharetest {

void ShareTest::SetUp() {
    DirectorTest::SetUp();
    engine::installPresentation();
    // Work queued by an earlier test would otherwise run in this test's first frame.
    engine::MainThreadQueue::instance().discardPending();
    engine::FileUtils::getInstance()->setWritablePath(data.str());
    const std::string config = "<GameCfg><Android_Url>http://127.0.0.1:7610/soap</Android_Url></GameCfg>";
    GameCfg::GetInstance()->readCfgFromData("test", config.data(), config.size());
    // The kit and the host get the same folder, so a test finds shares of either route in one
    // place.
    const std::string outbox = (data / "outbox").string();
    platform::setShareKit(std::make_unique<platform::DesktopShareKit>(outbox));
    platform::DesktopHostSettings settings;
    settings.externalFolder = data.str();
    settings.outboxFolder = outbox;
    platform::setHostBridge(std::make_unique<platform::DesktopHost>(settings));
    AppData* app = AppData::GetInstance();
    app->setIsWXInstall(true);
    app->setIsDTInstall(true);
    app->setIsDTSupport(true);
    app->setIsZFBInstall(true);
    app->setIsZFBSupport(true);
    setShareSession(&session);
    director()->runWithScene(engine::Scene::create());
    director()->stepFrames(1);
}

void ShareTest::TearDown() {
    setShareSession(nullptr);
    platform::setHostBridge(nullptr);
    platform::setShareKit(nullptr);
    GameCfg::GetInstance()->readCfgFromData("test", "", 0);
    engine::MainThreadQueue::instance().discardPending();
    engine::FileUtils::getInstance()->reset();
    DirectorTest::TearDown();
}

std::vector<std::string> ShareTest::prompts() const {
    std::vector<std::string> texts;
    for (const std::string& line : log.lines()) {
        const size_t at = line.find("prompt: ");
        // The 8 is the length of "prompt: ", so "[info] prompt: Hello" yields "Hello". Lines
        // without the marker are skipped.
        if (at != std::string::npos) texts.push_back(line.substr(at + 8));
    }
    return texts;
}

rapidjson::Document ShareTest::outboxEntry(const std::string& name) const {
    rapidjson::Document json;
    const std::filesystem::path file = data / "outbox" / name;
    // A missing file leaves the document null, so a test should assert IsObject() before it looks
    // up members.
    if (std::filesystem::exists(file)) json.Parse(testsupport::readFile(file).c_str());
    return json;
}

size_t ShareTest::outboxCount() const {
    size_t count = 0;
    std::error_code error;
    // With the error code a missing outbox gives an empty range instead of an exception, and the
    // count is 0.
    for (const auto& entry : std::filesystem::directory_iterator(data / "outbox", error)) {
        // Pictures lie in the same folder, so only the .json entries count as shares.
        count += entry.path().extension() == ".json" ? 1 : 0;
    }
    return count;
}

}  // namespace sharetest
