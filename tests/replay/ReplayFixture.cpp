/*
 * Turns a replay answer into a running replay scene and lets a caller move the clock, tap buttons
 * and read the table back. The answer text passes through the result parser into a record, and the
 * record into the scene. The engine singletons are shared by the whole process, so setUp and
 * tearDown both reset them to keep one test's scenes and paths out of the next. setUp has to come
 * before open, and open before the readers, which use the replay singleton without a null check.
 */
#include "tests/replay/ReplayFixture.h"

#include <sstream>

#include "app/AppDelegate.h"
#include "app/AudioEngineManager.h"
#include "app/GameInit.h"
#include "apps/tavuan/SceneDump.h"
#include "engine/armature/Armature.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "engine/media/audio/SimpleAudioEngine.h"
#include "engine/render/Presentation.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "gametable/TimerBackLayer.h"
#include "replay/RepProcessCenter.h"
#include "replay/RepUserFaceInfo.h"
#include "replay/ReplayRecord.h"
#include "replay/SparrowCardRepLayer.h"
#include "services/MallNetResultParser.h"

namespace replaytest {

// The current mark follows the chair number, not the place in the list: with viewChair 0,
// "1:南家:-2" becomes UserID 1001, ChairID 1, WinScore -2, isCurrent 0. The chair must be numeric,
// or std::stoi throws. Names and texts go in unescaped, so a quote or backslash in them would
// break the JSON.
std::string replayAnswer(const std::vector<std::string>& users, const std::string& dealText, const std::string& stepText,
                         int viewChair) {
    std::ostringstream json;
    json << R"({"Retcode":1,"Messagee":"","list":{"userList":[)";
    for (size_t i = 0; i < users.size(); ++i) {
        std::istringstream fields(users[i]);
        std::string chair, name, total;
        std::getline(fields, chair, ':');
        std::getline(fields, name, ':');
        std::getline(fields, total, ':');
        // A user given as "0:甲" has no third field, so total stays empty and is written as 0 to
        // keep the JSON well formed.
        json << (i ? "," : "") << R"({"UserID":)" << 1000 + std::stoi(chair) << R"(,"UserName":")" << name
             << R"(","WinScore":)" << (total.empty() ? "0" : total) << R"(,"ChairID":)" << chair
             << R"(,"isCurrent":)" << (std::stoi(chair) == viewChair ? 1 : 0) << "}";
    }
    json << R"(],"dataList":[{"GameNum":"77","RoomNum":123456,"PlayNum":3,"HandCard":")" << dealText
         << R"(","OutCard":")" << stepText << R"("}]}})";
    return json.str();
}

std::string replayFile(const std::string& name) {
    return testsupport::readFile(testsupport::sourceDir() / "tests/data/replays" / name);
}

void ReplayDriver::setUp() {
    engine::Director::getInstance()->reset();
    engine::NotificationCenter::getInstance()->reset();
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setDefaultResourceRootPath(testsupport::packagedResourceDir().string());
    files->setSearchPaths(AppDelegate::searchPaths());
    files->setWritablePath(data_.str());
    engine::UserDefault::getInstance()->setDirectory(data_.str());
    engine::installPresentation();
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The raw pointer has to be taken before the move, which leaves backend empty. It does not own
    // the backend and is not cleared by tearDown, so audio() belongs between the two.
    audio_ = backend.get();
    engine::SimpleAudioEngine::setBackend(std::move(backend));
    AudioEngineManager::GetInstance()->reset();
    GameInit::GetInstance()->LoadingData();
}

void ReplayDriver::tearDown() {
    engine::Director::getInstance()->reset();
    engine::SimpleAudioEngine::setBackend(nullptr);
    engine::NotificationCenter::getInstance()->reset();
    engine::UserDefault::getInstance()->setDirectory("");
    engine::FileUtils::getInstance()->reset();
}

// Gives false when either the record or the scene cannot be built, and then leaves the running
// scene as it was.
bool ReplayDriver::open(const std::string& answer, bool push) {
    ResultDictionaryPtr result = MallNetResultParser::ResponseGetRepInfo(answer);
    TAVU_RepInfo* record = TAVU_RepInfo::createWithNoAutoRelease(result.get());
    if (record == nullptr) return false;
    engine::Scene* scene = RepProcessCenter::create(record);
    // createWithNoAutoRelease hands over a reference, given up here once the scene has been
    // created from the record.
    record->release();
    if (scene == nullptr) return false;
    if (push) {
        engine::Director::getInstance()->pushScene(scene);
    } else {
        engine::Director::getInstance()->runWithScene(scene);
    }
    // One frame lets the scene change take effect, because tap searches the running scene.
    engine::Director::getInstance()->stepFrames(1);
    return true;
}

RepProcessCenter* ReplayDriver::replay() const { return RepProcessCenter::GetInstance(); }

SparrowCardRepControl* ReplayDriver::side(int side) const { return replay()->getCardLayer()->getSideControl(side); }

void ReplayDriver::step(double seconds) { engine::Director::getInstance()->step(seconds); }

// Touches the middle of the node's box, down and up at the same point. True means the node was
// found and visible, not that it reacted: a back press with nothing to go back to also gives true.
bool ReplayDriver::tap(const std::string& name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* node = scene ? scene->findDescendantByName(name) : nullptr;
    if (!node || !node->isVisibleInTree()) return false;
    engine::Rect box = node->getWorldBoundingBox();
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 0, engine::Vec2(box.getMidX(), box.getMidY()));
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 0, engine::Vec2(box.getMidX(), box.getMidY()));
    return true;
}

// The result is several dumps strung together, meant for string comparison and not for a JSON
// reader. The enlarged discard and the seat panels may be absent and are then left out, while the
// clock and the magic holder must exist.
std::string ReplayDriver::tableJson() const {
    RepProcessCenter* center = replay();
    std::string json = runner::dumpSceneJson(*center->getCardLayer());
    json += runner::dumpSceneJson(*center->getChildByName("TimerBackLayer"));
    if (engine::Node* discard = center->getChildByName("shownDiscard")) json += runner::dumpSceneJson(*discard);
    json += runner::dumpSceneJson(*center->getChildByName("magicHolder"));
    for (int chair = 0; chair < 4; ++chair) {
        if (RepUserFaceInfo* panel = center->getUserFace(chair)) json += runner::dumpSceneJson(*panel);
    }
    json += " wall " + std::to_string(center->getCardLast()) + " turn " + std::to_string(center->getTurnChair());
    return json;
}

// An empty list can mean that the side has no such animation node or that the node has played
// nothing.
std::vector<std::string> ReplayDriver::played(int side) const {
    auto* armature = dynamic_cast<engine::armature::Armature*>(replay()->getChildByName("TypeName2Armature" + std::to_string(side)));
    return armature ? armature->getAnimation()->playedMovements() : std::vector<std::string>{};
}

}  // namespace replaytest
