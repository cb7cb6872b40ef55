/*
 * Builds and clears the engine state that the application tests share. SetUp resets the
 * singletons, points writable files and settings at the test's temporary folder and installs the
 * recording audio backend; TearDown detaches hooks and backend before resetting the engine. A
 * derived fixture calls SetUp first and adds its own state, then calls TearDown last.
 */
#include "tests/app/AppFixtures.h"

#include <memory>

#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "engine/media/audio/SimpleAudioEngine.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"

namespace apptest {

void EngineFixture::SetUp() {
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setWritablePath(data_.str());
    engine::UserDefault::getInstance()->setDirectory(data_.str());
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The pointer is taken before the move, which leaves `backend` null; afterwards the tests read
    // the recorded calls through audio_.
    audio_ = backend.get();
    engine::SimpleAudioEngine::setBackend(std::move(backend));
    AudioEngineManager::GetInstance()->reset();
}

void EngineFixture::TearDown() {
    AppData* session = AppData::GetInstance();
    // Hooks can be members of a derived fixture, which die after TearDown, so the session must
    // drop their addresses here.
    session->setGameControlHooks(nullptr);
    session->setWebServiceRequests(nullptr);
    session->setLoadingOverlayHooks(nullptr);
    engine::SimpleAudioEngine::setBackend(nullptr);
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
    engine::UserDefault::getInstance()->setDirectory("");
}

void EngineFixture::usePackagedResources() {
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::packagedResourceDir().string());
}

RecordingLobby* EngineFixture::showLobby(std::vector<std::string>* calls, const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    auto* lobby = new RecordingLobby(calls);
    lobby->init();
    lobby->autorelease();
    scene->addChild(lobby, 0, name);
    engine::Director::getInstance()->runWithScene(scene);
    // A frame is stepped before returning, so callers get the lobby after the Director has
    // processed the scene.
    engine::Director::getInstance()->stepFrames(1);
    return lobby;
}

}  // namespace apptest
