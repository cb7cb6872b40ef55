#include "tests/gametable/TableFixture.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "app/AppData.h"
#include "app/AppDelegate.h"
#include "app/AudioEngineManager.h"
#include "app/GameInit.h"
#include "app/GlobalUserData.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "engine/media/audio/SimpleAudioEngine.h"
#include "engine/render/Presentation.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "gametable/CardSprite.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/SparrowCardLayer.h"
#include "net/protocol/messages/GameOperateNotify.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/room/TableControl.h"

namespace tabletest {

void RecordingRequests::OnOutCard(uint8_t card) { sent.push_back("out " + hex(card)); }

void RecordingRequests::SendChip(uint8_t first, uint8_t second) {
    sent.push_back("chip " + std::to_string(first) + " " + std::to_string(second));
}

void RecordingRequests::OnCardOperate(uint8_t card, uint16_t code) {
    sent.push_back("operate " + hex(card) + " " + hex(code));
}

std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

std::vector<uint8_t> tiles(const std::string& text) {
    std::vector<uint8_t> values;
    std::istringstream words(text);
    std::string word;
    while (words >> word) values.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    return values;
}

void TableTest::SetUp() {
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
    audio_ = backend.get();
    engine::SimpleAudioEngine::setBackend(std::move(backend));
    AudioEngineManager::GetInstance()->reset();
    GameInit::GetInstance()->LoadingData();
    setTableSession(&session_);
    setTableRequests(&requests_);
}

void TableTest::TearDown() {
    engine::Director::getInstance()->reset();
    if (table_) table_->release();
    table_ = nullptr;
    setTableSession(nullptr);
    setTableRequests(nullptr);
    engine::SimpleAudioEngine::setBackend(nullptr);
    engine::NotificationCenter::getInstance()->reset();
    engine::UserDefault::getInstance()->setDirectory("");
    engine::FileUtils::getInstance()->reset();
}

void TableTest::openTable(uint16_t localChair) {
    GlobalUserData* local = AppData::GetInstance()->getUserData();
    local->dwUserID = 1000 + localChair;
    local->wChairID = localChair;
    local->wTableID = 1;
    table_ = TableControl::createWithNoAutoRelease();
    table_->setTableID(1);
    const char* names[4] = {"东家", "南家", "西家", "北家"};
    for (uint16_t chair = 0; chair < 4; ++chair) {
        _tagPhoneUserInfoHead record{};
        record.wFaceID = chair;
        record.dwUserID = 1000 + chair;
        record.dwGameID = 200000 + chair;
        // Nicknames arrive in GBK; plain ASCII is the same in both.
        std::snprintf(record.szNickName, sizeof record.szNickName, "player%u", chair);
        record.cbGender = chair % 2 == 0 ? 1 : 2;
        record.dwClientIP = 0x0100007F + (static_cast<uint32_t>(chair) << 24);
        record.wTableID = 1;
        record.wChairID = chair;
        record.cbUserStatus = 2;
        GlobalUserData* user = GlobalUserData::createWithNoAutoRelease(record);
        std::snprintf(user->szNickName, sizeof user->szNickName, "%s", names[chair]);
        table_->userEnterTableWithUser(user);
        user->release();
    }
    engine::Scene* scene = NetworkProcessCenter::createScene(table_);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->stepFrames(2);
}

void TableTest::openWaitingTable() {
    openTable(0);
    tableInfo();
    freeScene();
    takeRequests();
}

NetworkProcessCenter* TableTest::center() const { return NetworkProcessCenter::GetInstance(); }
SparrowCardLayer* TableTest::cardLayer() const { return center()->getCardLayer(); }
SparrowCardControl* TableTest::seat(int viewSeat) const { return cardLayer()->getCardControl(viewSeat); }
void TableTest::step(double seconds) { engine::Director::getInstance()->step(seconds); }

void TableTest::tableInfo(uint16_t played, uint16_t rounds, uint16_t gameType, uint16_t city) {
    CMD_S_TableUserInfo record{};
    record.dwTableID = 123456;
    record.dwOwnerUserID = 1000;
    record.wPlayedCount = played;
    record.TableRule.wGameCity = city;
    record.TableRule.wPlayCount = rounds;
    record.TableRule.wGameType = gameType;
    center()->WeChatGameTagUserInfo(TAVU_GameTableUserInfo::createWithNoAutoRelease(record));
}

void TableTest::freeScene() {
    CMD_S_StatusFree record{};
    center()->GameSceneOfStatusFree(GameStatusFree::createWithNoAutoRelease(record));
}

void TableTest::startRound(const std::vector<uint8_t>& localHand, uint16_t banker, uint8_t magic, uint16_t mask,
                           uint8_t bankerExtra) {
    CMD_S_GameStart record{};
    record.wBankerUser = banker;
    record.wCurrentUser = banker;
    record.wSiceCount1 = 2;
    record.wSiceCount2 = 4;
    record.wActionMask = mask;
    record.cbMagicCard = magic;
    record.cbSendCardData = bankerExtra;
    for (size_t i = 0; i < localHand.size() && i < sizeof record.cbCardData; ++i) record.cbCardData[i] = localHand[i];
    center()->GameStartEvent(GameStartInfo::createWithNoAutoRelease(record));
    // Dice after 1 s, the deal 1 s later in four batches 0.35 s apart.
    step(2.0 + 1.05 + 0.1);
}

void TableTest::sendCard(uint16_t chair, uint8_t card, uint16_t mask) {
    CMD_S_SendCard record{};
    record.wCurrentUser = chair;
    record.cbCardData = card;
    record.wActionMask = mask;
    center()->SendCardEvent(GameSendCard::createWithNoAutoRelease(record));
}

void TableTest::outCard(uint16_t chair, uint8_t card) {
    CMD_S_OutCard record{};
    record.wOutCardUser = chair;
    record.cbOutCardData = card;
    center()->OutCardEvent(GameOutCard::createWithNoAutoRelease(record));
}

void TableTest::operateNotify(uint16_t mask, uint8_t card) {
    CMD_S_OperateNotify record{};
    record.wActionMask = mask;
    record.cbActionCard = card;
    record.wTargetUser = AppData::GetInstance()->getUserData()->wChairID;
    GameOperateNotify* notify = GameOperateNotify::createWithNoAutoRelease(record);
    notify->setIsForMe(true);
    center()->OperateNotifyEvent(notify);
}

void TableTest::operateResult(uint16_t user, uint16_t provider, uint16_t code, uint8_t card) {
    CMD_S_OperateResult record{};
    record.wOperateUser = user;
    record.wProvideUser = provider;
    record.wOperateCode = code;
    record.cbOperateCard = card;
    center()->OperateNotifyResultEvent(GameOperateNotifyResult::createWithNoAutoRelease(record));
}

void TableTest::listen(uint16_t chair) { center()->OperateNotifyListenEvent(chair); }

void TableTest::chip(uint16_t banker) {
    CMD_S_Chip record{};
    record.wBankerUser = banker;
    center()->OnGameBuyChip(GameChip::createWithNoAutoRelease(record));
}

CMD_S_GameEnd TableTest::drawnEnd() const {
    CMD_S_GameEnd end{};
    end.wHuUser = 0xFFFF;
    end.wProvideUser = 0xFFFF;
    return end;
}

void TableTest::gameEnd(const CMD_S_GameEnd& end) { center()->GameEndEvent(GameEndInfo::createWithNoAutoRelease(end)); }

void TableTest::touch(int phase, float x, float y) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(
        static_cast<engine::EventTouch::EventCode>(phase), 0, engine::Vec2(x, y));
}

HandCardSprite* TableTest::handTile(uint8_t card) const {
    const auto& hand = seat(1)->getHandCards();
    for (auto it = hand.rbegin(); it != hand.rend(); ++it) {
        if ((*it)->getCardNumber() == card) return *it;
    }
    return nullptr;
}

bool TableTest::tapTile(uint8_t card) {
    HandCardSprite* tile = handTile(card);
    if (!tile) return false;
    engine::Rect box = tile->getWorldBoundingBox();
    float x = box.getMidX(), y = box.getMidY();
    touch(static_cast<int>(engine::EventTouch::EventCode::BEGAN), x, y);
    touch(static_cast<int>(engine::EventTouch::EventCode::ENDED), x, y);
    return true;
}

bool TableTest::tapButton(const std::string& name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* node = scene ? scene->findDescendantByName(name) : nullptr;
    if (!node || !node->isVisibleInTree()) return false;
    engine::Rect box = node->getWorldBoundingBox();
    touch(static_cast<int>(engine::EventTouch::EventCode::BEGAN), box.getMidX(), box.getMidY());
    step(0.05);
    touch(static_cast<int>(engine::EventTouch::EventCode::ENDED), box.getMidX(), box.getMidY());
    return true;
}

std::vector<uint8_t> TableTest::localHand() const { return seat(1)->handCardValues(); }

std::vector<std::string> TableTest::takeRequests() {
    std::vector<std::string> sent;
    sent.swap(requests_.sent);
    return sent;
}

}  // namespace tabletest
