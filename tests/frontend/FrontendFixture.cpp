/*
 * Gives front-end tests a clean program around a stepped director: packaged resources, settings in
 * a temporary directory, silent audio and a recording web service. Much of the state sits in
 * shared singletons, so set-up clears what an earlier test may have left and tear-down detaches
 * what belongs to the fixture. Tests then show a scene, tap nodes by name and read back texts and
 * prompts. Finding, tapping and reading share one search, which sees just the visible nodes of the
 * running scene.
 */
#include "tests/frontend/FrontendFixture.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/AppData.h"
#include "app/AppDelegate.h"
#include "app/GameCfg.h"
#include "app/AudioEngineManager.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/audio/SimpleAudioEngine.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Text.h"
#include "frontend/FrontEnd.h"
#include "gametable/GameControl.h"
#include "net/protocol/plaza/ServerListStore.h"
#include "net/protocol/room/RoomClientRequest.h"
#include "net/protocol/room/RoomControl.h"

namespace frontendtest {

namespace {

// A node counts as shown when it and its whole chain of parents are visible; one hidden ancestor
// is enough to rule it out.
bool shown(const engine::Node* node) {
    for (; node != nullptr; node = node->getParent()) {
        if (!node->isVisible()) return false;
    }
    return true;
}

// Depth first in drawing order; the last match is the frontmost.
void collect(engine::Node* node, const std::string& name, std::vector<engine::Node*>& found) {
    if (node->getName() == name && shown(node)) found.push_back(node);
    // Works on a copy, so that sorting leaves the scene's own child list alone. The stable sort
    // keeps children of equal order as they were added, so the later one counts as being in front.
    std::vector<engine::Node*> children = node->getChildren();
    std::stable_sort(children.begin(), children.end(), [](const engine::Node* a, const engine::Node* b) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    });
    for (engine::Node* child : children) collect(child, name, found);
}

// Brings the shared game controller back to fixed values. It runs before and after each test, so
// neither an earlier test nor this one can pass on a table, a mode or a pending link.
void resetSessionController() {
    GameControl* control = GameControl::GetInstance();
    control->unInitialize();
    control->SetGameMode(QELA_GAME_MODE_PRIVATE);
    control->SetGameEnterMode(QELA_ENTER_CREATE);
    control->setJoinGameTableId(0);
    control->setReadyForMWSDK(1);
    control->setHasPendingLink(false);
    control->SetCreateTableRule(CMD_GF_CreateTable_QE{0, 4, 1, 0, 0, 0, 0, 0});
    control->SetLogonServiceID(nullptr);
}

}  // namespace

// True when at least one recorded call has this operation name; the number of calls and their
// parameters are left to the test.
bool asked(const platformtest::RecordingWebService& web, const std::string& operation) {
    return std::any_of(web.calls.begin(), web.calls.end(),
                       [&](const WebServiceCall& c) { return c.operation == operation; });
}

void FrontendTest::SetUp() {
    // Scenes go first, before the caches and services that they may still use are cleared.
    engine::Director::getInstance()->reset();
    engine::NotificationCenter::getInstance()->reset();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->reset();
    files->setDefaultResourceRootPath(testsupport::packagedResourceDir().string() + "/");
    files->setSearchPaths(AppDelegate::searchPaths());
    // Files, settings and protected values go to the fixture's own directory, so a test does not
    // read what another one saved.
    files->setWritablePath(data_.str() + "/");
    engine::UserDefault::getInstance()->setDirectory(data_.str());
    engine::ProtectedStore::getInstance()->setDirectory(data_.str());
    engine::installPresentation();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::CSLoader::getInstance()->clearCache();
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The pointer is taken before ownership moves to the audio engine. It is for looking only and
    // ends with the backend, which tear-down removes.
    audio_ = backend.get();
    engine::SimpleAudioEngine::setBackend(std::move(backend));
    AudioEngineManager::GetInstance()->reset();

    ServerListStore::instance().clear();
    AppData* session = AppData::GetInstance();
    session->ClearUrlScheme();
    session->setIsWXInstall(true);
    // Lends out the address of a fixture member, which is why tear-down sets it back to null.
    session->setWebServiceRequests(&web_);
    installFrontEnd();
    session->setGameControlHooks(GameControl::GetInstance());
    resetSessionController();
    // Comes after the reset, which uninitialises the controller.
    GameControl::GetInstance()->initGame();
    // A login server nobody answers for: port 1 on loopback refuses at once.
    const std::string config =
        "<GameCfg><Android_Server>127.0.0.1</Android_Server><LoginServerPort>1</LoginServerPort></GameCfg>";
    GameCfg::GetInstance()->readCfgFromData("test", config.data(), config.size());
}

void FrontendTest::TearDown() {
    // The scene goes first here too, while the web service, the room and the audio backend are
    // still in place.
    engine::Director::getInstance()->reset();
    resetSessionController();
    RoomClientRequest::GetInstance()->ReleaseSocket();
    // A test that never opened a room has none to release.
    if (RoomControl* room = RoomControl::GetInstance()) room->release();
    ServerListStore::instance().clear();
    AppData::GetInstance()->setWebServiceRequests(nullptr);
    AppData::GetInstance()->ClearUrlScheme();
    engine::NotificationCenter::getInstance()->reset();
    engine::SimpleAudioEngine::setBackend(nullptr);
    engine::CSLoader::getInstance()->clearCache();
    engine::UserDefault::getInstance()->setDirectory("");
    engine::ProtectedStore::getInstance()->setDirectory("");
    engine::FileUtils::getInstance()->reset();
}

// Makes a scene with the given layer running and steps one frame so that it has been entered. A
// null layer gives an empty scene.
engine::Scene* FrontendTest::runScene(engine::Node* layer) {
    engine::Scene* scene = engine::Scene::create();
    if (layer != nullptr) scene->addChild(layer);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->stepFrames(1);
    return scene;
}

void FrontendTest::step(double seconds) { engine::Director::getInstance()->step(seconds); }

engine::Node* FrontendTest::find(const std::string& name) const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (scene == nullptr) return nullptr;
    std::vector<engine::Node*> found;
    collect(scene, name, found);
    // Of several nodes with the same name the last one collected is taken, which is the one in
    // front.
    return found.empty() ? nullptr : found.back();
}

// Presses and releases at the centre of the named node, with a frame after each phase so that its
// effects have happened on return. False means that no visible node has the name. True does not
// mean that the node reacted: it may be disabled or covered by another.
bool FrontendTest::tap(const std::string& name) {
    engine::Node* node = find(name);
    if (node == nullptr) return false;
    const engine::Rect box = node->getWorldBoundingBox();
    const engine::Vec2 centre(box.getMidX(), box.getMidY());
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 0, centre);
    engine::Director::getInstance()->stepFrames(1);
    events->dispatchTouch(engine::EventTouch::EventCode::ENDED, 0, centre);
    engine::Director::getInstance()->stepFrames(1);
    return true;
}

// A missing node and a node that is neither kind of text both give an empty string, so use the
// search itself to test for presence.
std::string FrontendTest::textOf(const std::string& name) const {
    engine::Node* node = find(name);
    if (auto* text = dynamic_cast<engine::ui::Text*>(node)) return text->getString();
    if (auto* label = dynamic_cast<engine::Label*>(node)) return label->getString();
    return "";
}

// Recovers the prompts from the captured log: a line "x prompt: hello" gives "hello", and lines
// without the mark are skipped. Clearing the log therefore clears the prompts as well.
std::vector<std::string> FrontendTest::prompts() const {
    std::vector<std::string> texts;
    const std::string prefix = "prompt: ";
    for (const std::string& line : log_.lines()) {
        size_t at = line.find(prefix);
        if (at != std::string::npos) texts.push_back(line.substr(at + prefix.size()));
    }
    return texts;
}

GameServerInfo* FrontendTest::addRoomServer(uint16_t serverID, uint32_t onlineCount, uint16_t kind, uint16_t port) {
    tagGameServer record{};
    // The record starts zeroed, so the fields not set here are 0.
    record.wKindID = kind;
    record.wServerID = serverID;
    record.wServerPort = port;
    std::snprintf(record.szServerAddr, sizeof record.szServerAddr, "127.0.0.1");
    // The object is created holding a reference, which the pointer adopts and gives up when this
    // method returns.
    auto server = engine::RefPtr<GameServerInfo>::adopt(GameServerInfo::createWithNoAutoRelease(record));
    server->setOnlineCount(onlineCount);
    ServerListStore::instance().addServer(server.get());
    // Looked up again by id, so the caller gets the entry held by the store and not the local
    // object.
    return ServerListStore::instance().findServer(serverID);
}

}  // namespace frontendtest
