/*
 * Puts a complete table scene into the process and plays the server's part against it. setUp
 * resets the engine singletons and installs the recording session and requests, and openTable
 * seats four users and runs the scene. The message helpers then fill a record, wrap it and hand it
 * to the scene's NetworkProcessCenter, while what the table asks for in return piles up as strings
 * in requests_.sent until takeRequests empties it. Call setUp first, then openTable before any
 * helper that goes through center(), and tearDown last.
 */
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

// std::to_string widens the bytes to int, so choices read as decimal numbers, unlike the hex tile
// codes of the other requests.
void RecordingRequests::SendChip(uint8_t first, uint8_t second) {
    sent.push_back("chip " + std::to_string(first) + " " + std::to_string(second));
}

void RecordingRequests::OnCardOperate(uint8_t card, uint16_t code) {
    sent.push_back("operate " + hex(card) + " " + hex(code));
}

// The question is stored before the event goes out, so the list already holds it when a handler
// runs. With confirmQuestions off it stays unanswered.
void TestSession::askQuestion(const std::string& text, const std::string& confirmEvent) {
    questions.push_back(text + " / " + confirmEvent);
    if (confirmQuestions) engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(confirmEvent);
}

// Two digits are a minimum, not a limit: 5 gives "0x05" and 0x123 gives "0x123". The buffer has
// room for all eight digits of a 32-bit value.
std::string hex(unsigned value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02x", value);
    return text;
}

// Words are read as base 16, so "11" becomes 0x11 (17). std::stoul throws on a word that is not a
// number, and the cast keeps just the low byte of a larger one. Empty text gives an empty vector.
std::vector<uint8_t> tiles(const std::string& text) {
    std::vector<uint8_t> values;
    std::istringstream words(text);
    std::string word;
    while (words >> word) values.push_back(static_cast<uint8_t>(std::stoul(word, nullptr, 16)));
    return values;
}

namespace {
// There is no bounds check: row must have room for values.size() entries. Entries after them keep
// what they held.
void fill(uint8_t* row, const std::vector<uint8_t>& values) {
    for (size_t i = 0; i < values.size(); ++i) row[i] = values[i];
}
}  // namespace

// A round in play seen by chair 0, the local player on turn with a drawn tile and a kong offered.
CMD_S_StatusPlay midRoundStatus() {
    // Value-initialisation zeroes the record, so every count, row and meld not set below reads as
    // zero.
    CMD_S_StatusPlay s{};
    s.wBankerUser = 0;
    s.wCurrentUser = 0;
    s.cbLeftCardCount = 47;
    // 0xFFFF is outside chairs 0 to 3, so no seat is named as the last to discard.
    s.wOutCardUser = 0xFFFF;
    s.cbMagicCard = 0x35;
    std::vector<uint8_t> local = tiles("35 02 03 04 11 12 13 16 17 27 27");
    fill(s.cbCardData[0], local);
    s.cbCardCount[0] = static_cast<uint8_t>(local.size());
    s.cbSendCardData = 0x29;
    // The other seats get a tile count but no tile values; their rows in cbCardData stay zero.
    s.cbCardCount[1] = 8;
    s.cbCardCount[2] = 10;
    s.cbCardCount[3] = 13;
    s.cbWeaveCount[0] = 1;
    // These braces fill the meld by position, so their order must follow the member order of the
    // struct.
    s.WeaveItemArray[0][0] = {0x08, 0x21, 1, 2, {}};
    s.cbWeaveCount[1] = 2;
    s.WeaveItemArray[1][0] = {0x08, 0x14, 1, 3, {}};
    s.WeaveItemArray[1][1] = {0x10, 0x07, 1, 0, {}};
    s.cbWeaveCount[2] = 1;
    s.WeaveItemArray[2][0] = {0x10, 0x33, 0, 2, {}};
    const char* rivers[4] = {"01 09 31 32 18 22 05 36 37 19 26 15 28 06 14",
                             "31 19 09 01 34 22 28 05 17 36 24 08 26 12 33",
                             "37 32 01 29 23 06 15 34 11 25 08 19 22 33 07",
                             "34 33 09 28 12 18 07 24 36 23 05 26 14 02 25"};
    // The counts come from the parsed strings, so a river can be edited without a second number to
    // keep in step.
    for (int chair = 0; chair < 4; ++chair) {
        std::vector<uint8_t> river = tiles(rivers[chair]);
        fill(s.cbDiscardCard[chair], river);
        s.cbDiscardCount[chair] = static_cast<uint8_t>(river.size());
    }
    s.wActionMask = 0x10;
    s.cbActionCard = 0x29;
    return s;
}

// Singletons outlive a single test, so each is reset or pointed at this driver's own directory
// before a scene is built.
void TableDriver::setUp() {
    // The directory must exist first, because the writable path and the user defaults below are
    // both set to it.
    data_ = std::make_unique<testsupport::TempDir>();
    engine::Director::getInstance()->reset();
    engine::NotificationCenter::getInstance()->reset();
    auto* files = engine::FileUtils::getInstance();
    files->reset();
    files->setDefaultResourceRootPath(testsupport::packagedResourceDir().string());
    files->setSearchPaths(AppDelegate::searchPaths());
    files->setWritablePath(data_->str());
    engine::UserDefault::getInstance()->setDirectory(data_->str());
    engine::installPresentation();
    auto backend = std::make_unique<engine::NullAudioBackend>();
    // The raw pointer is taken before the move empties backend. It lets audio() reach the object
    // after the engine has been given it.
    audio_ = backend.get();
    engine::SimpleAudioEngine::setBackend(std::move(backend));
    AudioEngineManager::GetInstance()->reset();
    GameInit::GetInstance()->LoadingData();
    // Both objects are members of the driver, so these pointers hold while it lives; tearDown
    // takes them back.
    setTableSession(&session_);
    setTableRequests(&requests_);
}

void TableDriver::tearDown() {
    // The director goes first, so that scenes are dropped while the tables, session and requests
    // they work with still exist.
    engine::Director::getInstance()->reset();
    // Gives back the one reference held for each table that openTable created.
    for (TableControl* table : tables_) table->release();
    tables_.clear();
    table_ = nullptr;
    setTableSession(nullptr);
    setTableRequests(nullptr);
    // audio_ pointed at the backend dropped here, so audio() is for use between setUp and
    // tearDown.
    engine::SimpleAudioEngine::setBackend(nullptr);
    engine::NotificationCenter::getInstance()->reset();
    engine::UserDefault::getInstance()->setDirectory("");
    engine::FileUtils::getInstance()->reset();
    // Last, once neither the user defaults nor the file utilities point into the directory.
    data_.reset();
}

// May be called several times in one test; table_ then means the newest table. The local user gets
// the same id as the record seated at that chair, for example 1002 for chair 2, and this is set
// before anyone enters.
void TableDriver::openTable(uint16_t localChair) {
    GlobalUserData* local = AppData::GetInstance()->getUserData();
    local->dwUserID = 1000 + localChair;
    local->wChairID = localChair;
    local->wTableID = 1;
    // Earlier tables stay until the end: the scenes they belonged to go on the next frame.
    table_ = TableControl::createWithNoAutoRelease();
    tables_.push_back(table_);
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
        // The chair number goes into the top byte, so chair 2 gets 0x0300007F. All four values
        // differ, and no two seats share an address until a test makes them.
        record.dwClientIP = 0x0100007F + (static_cast<uint32_t>(chair) << 24);
        record.wTableID = 1;
        record.wChairID = chair;
        record.cbUserStatus = 2;
        GlobalUserData* user = GlobalUserData::createWithNoAutoRelease(record);
        // Writes the Chinese name directly into the user, past the GBK field of the record, so the
        // source's own text encoding is kept.
        std::snprintf(user->szNickName, sizeof user->szNickName, "%s", names[chair]);
        table_->userEnterTableWithUser(user);
        // Drops the reference from creation; from here on the user lives by the references the
        // table side holds.
        user->release();
    }
    engine::Scene* scene = NetworkProcessCenter::createScene(table_);
    engine::Director::getInstance()->runWithScene(scene);
    // Scene changes take effect on a frame, so frames must run before a test looks for nodes.
    engine::Director::getInstance()->stepFrames(2);
}

// Sends the table information before the free scene, then throws away the requests made while
// opening, so that a test compares just those it causes itself.
void TableDriver::openWaitingTable() {
    openTable(0);
    tableInfo();
    freeScene();
    takeRequests();
}

NetworkProcessCenter* TableDriver::center() const { return NetworkProcessCenter::GetInstance(); }
// Goes through the current NetworkProcessCenter without a null check, as seat() does in turn, so a
// table must be open.
SparrowCardLayer* TableDriver::cardLayer() const { return center()->getCardLayer(); }
SparrowCardControl* TableDriver::seat(int viewSeat) const { return cardLayer()->getCardControl(viewSeat); }
void TableDriver::step(double seconds) { engine::Director::getInstance()->step(seconds); }

void TableDriver::tableInfo(uint16_t played, uint16_t rounds, uint16_t gameType, uint16_t city, uint32_t countdown) {
    CMD_S_TableUserInfo record{};
    record.dwCountdown = countdown;
    record.dwTableID = 123456;
    // This is the id openTable gives chair 0, so the local player owns the table unless another
    // chair was chosen.
    record.dwOwnerUserID = 1000;
    record.wPlayedCount = played;
    record.TableRule.wGameCity = city;
    record.TableRule.wPlayCount = rounds;
    record.TableRule.wGameType = gameType;
    center()->WeChatGameTagUserInfo(TAVU_GameTableUserInfo::createWithNoAutoRelease(record));
}

void TableDriver::freeScene() {
    CMD_S_StatusFree record{};
    center()->GameSceneOfStatusFree(GameStatusFree::createWithNoAutoRelease(record));
}

// Returns after the deal has played: 2 s to the first batch, three gaps of 0.35 s (1.05 s) to the
// fourth, and 0.1 s to spare, 3.15 s in all. The banker is also the one on turn.
void TableDriver::startRound(const std::vector<uint8_t>& localHand, uint16_t banker, uint8_t magic, uint16_t mask,
                           uint8_t bankerExtra) {
    CMD_S_GameStart record{};
    record.wBankerUser = banker;
    record.wCurrentUser = banker;
    record.wSiceCount1 = 2;
    record.wSiceCount2 = 4;
    record.wActionMask = mask;
    record.cbMagicCard = magic;
    record.cbSendCardData = bankerExtra;
    // Tiles beyond the record's array are dropped without notice, and a shorter hand leaves zeros
    // behind it.
    for (size_t i = 0; i < localHand.size() && i < sizeof record.cbCardData; ++i) record.cbCardData[i] = localHand[i];
    center()->GameStartEvent(GameStartInfo::createWithNoAutoRelease(record));
    // Dice after 1 s, the deal 1 s later in four batches 0.35 s apart.
    step(2.0 + 1.05 + 0.1);
}

void TableDriver::sendCard(uint16_t chair, uint8_t card, uint16_t mask) {
    CMD_S_SendCard record{};
    record.wCurrentUser = chair;
    record.cbCardData = card;
    record.wActionMask = mask;
    center()->SendCardEvent(GameSendCard::createWithNoAutoRelease(record));
}

void TableDriver::outCard(uint16_t chair, uint8_t card) {
    CMD_S_OutCard record{};
    record.wOutCardUser = chair;
    record.cbOutCardData = card;
    center()->OutCardEvent(GameOutCard::createWithNoAutoRelease(record));
}

// The offer is addressed to the chair last given to openTable. The "for me" flag is not part of
// the record and is set separately on the message.
void TableDriver::operateNotify(uint16_t mask, uint8_t card) {
    CMD_S_OperateNotify record{};
    record.wActionMask = mask;
    record.cbActionCard = card;
    record.wTargetUser = AppData::GetInstance()->getUserData()->wChairID;
    GameOperateNotify* notify = GameOperateNotify::createWithNoAutoRelease(record);
    notify->setIsForMe(true);
    center()->OperateNotifyEvent(notify);
}

// For a claimed discard the provider is the chair that threw it; for a kong from the player's own
// tiles, user and provider are the same.
void TableDriver::operateResult(uint16_t user, uint16_t provider, uint16_t code, uint8_t card) {
    CMD_S_OperateResult record{};
    record.wOperateUser = user;
    record.wProvideUser = provider;
    record.wOperateCode = code;
    record.cbOperateCard = card;
    center()->OperateNotifyResultEvent(GameOperateNotifyResult::createWithNoAutoRelease(record));
}

void TableDriver::listen(uint16_t chair) { center()->OperateNotifyListenEvent(chair); }

void TableDriver::chip(uint16_t banker) {
    CMD_S_Chip record{};
    record.wBankerUser = banker;
    center()->OnGameBuyChip(GameChip::createWithNoAutoRelease(record));
}

// Neither a winner nor a provider is named, and the rest is zero. The caller gets its own copy to
// change before passing it to gameEnd.
CMD_S_GameEnd TableDriver::drawnEnd() const {
    CMD_S_GameEnd end{};
    end.wHuUser = 0xFFFF;
    end.wProvideUser = 0xFFFF;
    return end;
}

void TableDriver::gameEnd(const CMD_S_GameEnd& end) { center()->GameEndEvent(GameEndInfo::createWithNoAutoRelease(end)); }

// phase is an EventTouch::EventCode as an int. The touch id is always 0, so a begin and an end
// belong to the same finger.
void TableDriver::touch(int phase, float x, float y) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchTouch(
        static_cast<engine::EventTouch::EventCode>(phase), 0, engine::Vec2(x, y));
}

// Searches from the back, so of two equal tiles the later one in the hand is returned; null if the
// hand has none. View seat 1 is the local player.
HandCardSprite* TableDriver::handTile(uint8_t card) const {
    const auto& hand = seat(1)->getHandCards();
    for (auto it = hand.rbegin(); it != hand.rend(); ++it) {
        if ((*it)->getCardNumber() == card) return *it;
    }
    return nullptr;
}

// The point is worked out before the first touch, so the tile is not used again after a handler
// may have moved or removed it. True means the tap was sent, not that a tile was played.
bool TableDriver::tapTile(uint8_t card) {
    HandCardSprite* tile = handTile(card);
    if (!tile) return false;
    engine::Rect box = tile->getWorldBoundingBox();
    float x = box.getMidX(), y = box.getMidY();
    touch(static_cast<int>(engine::EventTouch::EventCode::BEGAN), x, y);
    touch(static_cast<int>(engine::EventTouch::EventCode::ENDED), x, y);
    return true;
}

// Refuses a button that is absent or hidden, itself or through a parent. Both touches use the box
// measured beforehand, even if the button moves during the 0.05 s press.
bool TableDriver::tapButton(const std::string& name) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* node = scene ? scene->findDescendantByName(name) : nullptr;
    if (!node || !node->isVisibleInTree()) return false;
    engine::Rect box = node->getWorldBoundingBox();
    touch(static_cast<int>(engine::EventTouch::EventCode::BEGAN), box.getMidX(), box.getMidY());
    step(0.05);
    touch(static_cast<int>(engine::EventTouch::EventCode::ENDED), box.getMidX(), box.getMidY());
    return true;
}

std::vector<uint8_t> TableDriver::localHand() const { return seat(1)->handCardValues(); }

// Swapping leaves the recorder empty, so a second call straight after returns nothing.
std::vector<std::string> TableDriver::takeRequests() {
    std::vector<std::string> sent;
    sent.swap(requests_.sent);
    return sent;
}

}  // namespace tabletest
