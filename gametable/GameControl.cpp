/*
 * Carries the player from a link, a logon record or a menu choice to a room server, and keeps the
 * flags that decide how to reconnect. An entry first stores its mode and room; if the share texts
 * are not known yet it asks for the configuration, and ResponseWeChatShareInfo later resumes from
 * those stored values. The chosen server is kept in curServer_, against which the room answer is
 * compared. Delayed steps run as actions on this node, so they need initGame first and are dropped
 * by unInitialize. The background handler sets the reconnect flags and the foreground handler uses
 * them up.
 */
#include "gametable/GameControl.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "app/AppData.h"
#include "app/GameCfg.h"
#include "app/GameInit.h"
#include "engine/actions/ActionDelay.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionSequence.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "gametable/SessionScreens.h"
#include "gametable/TableSceneControl.h"
#include "net/ConnectionEvents.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/plaza/ServerListStore.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/room/RoomClientRequest.h"
#include "net/protocol/room/RoomControl.h"
#include "services/ResultDictionary.h"
#include "services/WebServiceEvents.h"

namespace {

constexpr const char* kTextNoRoomServer = "房间暂未开放";
constexpr const char* kTextRoomNotFound = "未找到房间";
constexpr const char* kTextConfigFailed = "配置消息获取失败，请稍后再试";
constexpr const char* kTextConnectFailed = "服务器连接失败,请检查网络连接是否正常";
constexpr const char* kTextNetworkBroken = "网络异常，请检查您的网络后重新进入游戏";
constexpr const char* kNewRoomEvent = "TAVU_WECHAT_CONNECT_NEW_ROOM";
constexpr int kLoadingPlainWait = 1;
constexpr const char* kLoadingArmatures[] = {"WeChat_Lroding/WeChat_Lroding.ExportJson",
                                             "WeChat_Lroding/QE_Lording.ExportJson"};

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

}  // namespace

uint32_t GameControl::roomOfLink(const std::string& text) {
    // The first character must be a digit because strtoull would also skip leading spaces and
    // accept a sign, turning "-5" into a huge number. Digits are read up to the first other
    // character: "123456abc" gives 123456, while "abc123" gives 0.
    if (text.empty() || text[0] < '0' || text[0] > '9') {
        return 0;
    }
    // strtoull sets errno on overflow but does not clear it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
    // 4294967295 still fits; 4294967296 is refused instead of being cut down to 0 or another
    // room's number.
    if (errno == ERANGE || value > std::numeric_limits<uint32_t>::max()) {
        return 0;
    }
    return static_cast<uint32_t>(value);
}

namespace {

void fillOnce(ShareTexts& set, const std::string& title, const std::string& detail, const std::string& image,
              const std::string& link) {
    // The first texts win: later calls change nothing until the known flag is cleared through its
    // setter.
    if (set.known) {
        return;
    }
    set = ShareTexts{title, detail, image, link, true};
}

}  // namespace

void GameControl::Ini() {
    // A controller registered before this one (a test's recorder) keeps its place.
    if (AppData::GetInstance()->getGameControlHooks() == nullptr) {
        AppData::GetInstance()->setGameControlHooks(this);
    }
    ReceiverRegistry::instance().setRoomRequestReceiver(this);
    ReceiverRegistry::instance().setSession(this);
    setShareSession(this);
}

GameControl::~GameControl() {
    // The listeners capture this object, so they must go before it does.
    removeEventListener();
    ReceiverRegistry::instance().clearRoomRequestReceiver(this);
    ReceiverRegistry::instance().clearSession(this);
    // Share session and hooks are reset only while they still point here; another object
    // registered since then keeps its place.
    if (getShareSession() == this) setShareSession(nullptr);
    if (AppData::GetInstance()->getGameControlHooks() == this) {
        AppData::GetInstance()->setGameControlHooks(nullptr);
    }
}

// --- lifecycle ------------------------------------------------------------------------------

void GameControl::initGame() {
    // A second call would run onEnter again without an onExit between them.
    if (isInit_) {
        return;
    }
    init();
    onEnter();  // never attached: running by hand so that its delays tick
    GameInit::GetInstance()->init();
    LoadCommonRes();
    isInit_ = true;
    addEventListener();
    const GameCfg* config = GameCfg::GetInstance();
    // This marks the room texts as known, so getIsShareInfoGeted is true from here on and an entry
    // does not wait for the configuration unless the flag is cleared.
    fillOnce(roomShare_, kDefaultShareTitle, "", config->getWechatShareImg(), config->getWechatShareUrl());
}

void GameControl::unInitialize() {
    if (!isInit_) {
        return;
    }
    // Drops the work still waiting in runAfter, so that no delayed entry or prompt acts on the
    // state reset below.
    stopAllActions();
    // The counterpart of the onEnter that initGame calls by hand.
    onExit();
    // Only session state is reset from here on. Game mode, entry mode, table rule, share texts and
    // style preferences survive into the next initGame.
    isInit_ = false;
    isShareingScreen_ = false;
    isInGame_ = false;
    isNeedReconnect_ = false;
    isWeChatReconnect_ = false;
    isRepPlaying_ = false;
    curRoomID_ = 0;
    curServer_ = nullptr;
    countdownEndTime_ = 0;
    removeEventListener();
}

void GameControl::LoadCommonRes() {
    for (const char* file : kLoadingArmatures) {
        engine::armature::ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    }
}

void GameControl::addEventListener() {
    // One pointer stands for the whole group: the listeners and the observer are added together
    // and removed together.
    if (droppedListener_ != nullptr) {
        return;
    }
    auto listen = [](const char* name, std::function<void()> handler) {
        auto* listener = dispatcher()->addCustomEventListener(name, [handler](engine::EventCustom*) { handler(); });
        // Our own reference keeps the stored pointer valid until removeEventListener, whatever the
        // dispatcher does with its own.
        listener->retain();
        return listener;
    };
    droppedListener_ = listen(net::EVENT_SERVER_DROPPED, [this] { OnServerDroped(); });
    timeoutListener_ = listen(net::EVENT_SERVER_TIMEOUT, [this] { ServetMessageTimeOut(); });
    connectErrorListener_ = listen(net::EVENT_SERVER_CONNECT_ERROR, [this] { ConnectError(); });
    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* result) { ResponseWeChatShareInfo(result); }, services::GET_WECHAT_SHARE_INFO_EVENT,
        nullptr);
}

void GameControl::removeEventListener() {
    // Works on the addresses of the members so that each can be set to null. That makes a repeated
    // call harmless, as when unInitialize is followed by the destructor, and lets addEventListener
    // register again.
    for (engine::EventListenerCustom** listener : {&droppedListener_, &timeoutListener_, &connectErrorListener_}) {
        if (*listener != nullptr) {
            // Removed from the dispatcher first, while our reference still keeps the listener
            // alive.
            dispatcher()->removeEventListener(*listener);
            (*listener)->release();
            *listener = nullptr;
        }
    }
    engine::NotificationCenter::getInstance()->removeObserver(this, services::GET_WECHAT_SHARE_INFO_EVENT);
}

// --- rule, pending room, share texts, styles ------------------------------------------------

void GameControl::SetCreateTableRule(const CMD_GF_CreateTable_QE& rule) {
    // The rule is copied whole and only the copy is edited: a rule for city 0 with wKaZi at 1 is
    // stored with 0, and the caller's stays as it was.
    createRule_ = rule;
    if (rule.wGameCity == QELA_GAME_KIND_QELARO) {
        // The main variant has none of the second variant's extra rules.
        createRule_.wKaZi = 0;
        createRule_.wDaJiangMo = 0;
        createRule_.wLianJiu = 0;
        createRule_.wBanBanGao = 0;
    }
}

// The record lives in the ServerListStore, not in this class, so setter and getter share it with
// other users of the store.
void GameControl::SetLogonServiceID(GameLogonServerID* record) { ServerListStore::instance().setLogonServerID(record); }

GameLogonServerID* GameControl::GetLogonServiceID() const { return ServerListStore::instance().getLogonServerID(); }

void GameControl::SetWeChatShareInfo(const std::string& title, const std::string& detail, const std::string& image,
                                     const std::string& link) {
    fillOnce(roomShare_, title, detail, image, link);
}

void GameControl::SetLobbyWeChatShareInfo(const std::string& title, const std::string& detail,
                                          const std::string& image, const std::string& link) {
    fillOnce(lobbyShare_, title, detail, image, link);
}

void GameControl::SetBindWeChatShareInfo(const std::string& title, const std::string& detail,
                                         const std::string& image, const std::string& link) {
    fillOnce(bindShare_, title, detail, image, link);
}

void GameControl::setResType(int type) {
    resType_ = type;
    // Without an open table the type is only stored. An unchanged type still refreshes the tiles,
    // unlike the desk type below.
    if (TableSceneControl* table = TableSceneControl::current()) {
        table->refreshTileStyle();
    }
}

void GameControl::setGameDeskResType(int type) {
    if (type == deskResType_) {
        return;
    }
    deskResType_ = type;
    if (TableSceneControl* table = TableSceneControl::current()) {
        table->refreshDeskBackground();
    }
}

// --- entering rooms ---------------------------------------------------------------------------

GameServerInfo* GameControl::chooseRoomServer() const {
    GameServerInfo* chosen = nullptr;
    for (const auto& server : ServerListStore::instance().getServers()) {
        // The strict comparison keeps the earlier server on a tie: with 12, 5 and 5 players online
        // the second is chosen.
        if (server->wKindID == kPrivateRoomKind &&
            (chosen == nullptr || server->getOnlineCount() < chosen->getOnlineCount())) {
            chosen = server.get();
        }
    }
    return chosen;
}

GameServerInfo* GameControl::findRoomServer(uint32_t serverID) const {
    GameServerInfo* found = nullptr;
    for (const auto& server : ServerListStore::instance().getServers()) {
        // The search goes on after a match, which is why the last of equals is returned.
        if (server->wKindID == kPrivateRoomKind && server->wServerID == serverID) {
            found = server.get();
        }
    }
    return found;
}

void GameControl::WeChatRequestRoom(uint32_t roomID) {
    GameServerInfo* server = chooseRoomServer();
    // Returns before anything is stored, so the previous server and mode stay in place.
    if (server == nullptr) {
        prompt(kTextNoRoomServer);
        return;
    }
    // Stored before the overlay starts, because OnGetRoomRequest compares the answering server
    // with it.
    curServer_ = server;
    gameMode_ = QELA_GAME_MODE_PRIVATE;
    if (screens_ != nullptr) {
        screens_->overlayRequestRoom(server, roomID);
    }
}

void GameControl::OnGetRoomRequest(ServerLogoInfo* answer) {
    // Takes over the caller's reference, so the answer is released on each way out and stays
    // readable until then.
    engine::RefPtr<ServerLogoInfo> held = engine::RefPtr<ServerLogoInfo>::adopt(answer);
    GameServerInfo* server = ServerListStore::instance().findServer(answer->wServerID);
    if (server == nullptr) {
        prompt(kTextRoomNotFound);
        return;
    }
    curRoomID_ = answer->dwRoomID;
    // The room is on the server already chosen, so the logon goes out without dropping the
    // connection. A different server needs the old socket closed and a new connection, which the
    // event below announces.
    if (curServer_ && server->wServerID == curServer_->wServerID) {
        RoomClientRequest::GetInstance()->SendLogonPacket();
        return;
    }
    if (RoomControl* room = RoomControl::GetInstance()) {
        room->disConnectionSocket();
    }
    // Set before the event is sent, so that a handler asking for getCurServer gets the new server.
    curServer_ = server;
    dispatcher()->dispatchCustomEvent(kNewRoomEvent, nullptr);
}

void GameControl::MWSDKLinkToRoom(float delay) {
    const std::string link = AppData::GetInstance()->GetURLScheme();
    if (link.empty()) {
        return;
    }
    readyForMWSDK_ = 0;
    // The number is read now and carried into the delayed call; the link itself stays stored until
    // DelayMwLinkToServer clears it.
    const uint32_t roomID = roomOfLink(link);
    showLoadingOverlay(kLoadingPlainWait);
    // Without a delay the entry runs within this call and does not depend on the node's actions.
    if (delay <= 0) {
        DelayMwLinkToServer(roomID);
    } else {
        runAfter(delay, [this, roomID] { DelayMwLinkToServer(roomID); });
    }
}

void GameControl::DelayMwLinkToServer(uint32_t roomID) {
    if (roomID != 0) {
        // Mode and room are stored even when the configuration is still to come, since
        // ResponseWeChatShareInfo resumes the join from them.
        gameEnterMode_ = QELA_ENTER_JOIN;
        joinGameTableId_ = roomID;
        if (getIsShareInfoGeted()) {
            WeChatRequestRoom(roomID);
        } else if (screens_ != nullptr) {
            screens_->overlayRequestConfig();
        }
    } else {
        // A link that names no room has nothing to wait for.
        removeLoadingOverlay();
    }
    // The link is used up on both paths, so the next entry into the lobby does not follow it
    // again.
    AppData::GetInstance()->ClearUrlScheme();
}

void GameControl::ReLogonToServerID() {
    // A room the player still sits in goes before a link; the link is tried only when there is no
    // such record.
    if (GetLogonServiceID() == nullptr) {
        MWSDKLinkToRoom(kLinkAfterLobbyDelay);
        return;
    }
    showLoadingOverlay(kLoadingPlainWait);
    runAfter(kReturnToRoomDelay, [this] { DelayReLogonToServerID(); });
}

void GameControl::DelayReLogonToServerID() {
    // Read again because the record may have been cleared during the delay.
    GameLogonServerID* record = GetLogonServiceID();
    if (record == nullptr) {
        removeLoadingOverlay();
        return;
    }
    gameEnterMode_ = QELA_ENTER_RETURN;
    joinGameTableId_ = record->dwTableID;
    if (!getIsShareInfoGeted()) {
        if (screens_ != nullptr) screens_->overlayRequestConfig();
        return;  // the record is used when the configuration arrives
    }
    returnToLogonRoom(record);
}

void GameControl::returnToLogonRoom(GameLogonServerID* record) {
    // Holds a reference of its own: the next line makes the store let go of the record, whose
    // server and table numbers are still needed.
    engine::RefPtr<GameLogonServerID> held = record;
    // Cleared before the search, so a room whose server is gone is not tried again on the next
    // entry.
    SetLogonServiceID(nullptr);
    GameServerInfo* server = findRoomServer(held->dwServerID);
    if (server == nullptr) {
        // The room's server is not in the list: nothing to wait for.
        prompt(kTextRoomNotFound);
        return;
    }
    curServer_ = server;
    gameMode_ = QELA_GAME_MODE_PRIVATE;
    if (screens_ != nullptr) {
        screens_->overlayReconnectRoom(server, held->dwTableID);
    }
}

void GameControl::OnGetUrlScheme() {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Only a link that arrives during a replay is flagged here; in any other scene this call does
    // nothing.
    if (running != nullptr && running->getChildByName(kReplaySceneChild) != nullptr) {
        hasPendingLink_ = true;
    }
}

void GameControl::ResponseWeChatShareInfo(engine::Ref* payload) {
    // A null payload or one of another type becomes null here and is handled like an incomplete
    // answer.
    auto* result = dynamic_cast<ResultDictionary*>(payload);
    const bool complete = result != nullptr && result->hasText("title") && result->hasText("detail") &&
                          result->hasText("img") && result->hasText("url");
    if (!complete) {
        removeLoadingOverlay();
        prompt(kTextConfigFailed);
        // The entry is given up, so the record is dropped and the lobby does not go back to that
        // room by itself.
        SetLogonServiceID(nullptr);
        return;
    }
    SetWeChatShareInfo(result->getText("title"), result->getText("detail"), result->getText("img"),
                       result->getText("url"));
    gameMode_ = QELA_GAME_MODE_PRIVATE;
    // Resumes the entry that was waiting for these texts. Creating passes room 0, joining passes
    // the stored number, and returning does nothing if the record has gone meanwhile.
    switch (gameEnterMode_) {
        case QELA_ENTER_CREATE:
            WeChatRequestRoom(0);
            break;
        case QELA_ENTER_JOIN:
            WeChatRequestRoom(joinGameTableId_);
            break;
        case QELA_ENTER_RETURN:
            if (GameLogonServerID* record = GetLogonServiceID()) {
                returnToLogonRoom(record);
            }
            break;
        default:
            break;
    }
}

// --- connection failures ----------------------------------------------------------------------

void GameControl::OnServerDroped() {
    // The table is looked up when the delay ends, not when the connection drops, because the scene
    // may have changed in that half second.
    runAfter(kNetworkPromptDelay, [this] {
        if (TableSceneControl* table = TableSceneControl::current()) {
            table->onServerDropped();
            return;
        }
        removeLoadingOverlay();
        prompt(kTextConnectFailed);
    });
}

void GameControl::ServetMessageTimeOut() {
    // Outside a table a time-out shows nothing; inside, the prompt carries the action that pops
    // the game scene.
    if (TableSceneControl::current() != nullptr) {
        prompt(kTextNetworkBroken, protocol::kActionPopGameScene);
    }
}

void GameControl::ConnectError() {
    RoomClientRequest* request = RoomClientRequest::GetInstance();
    // A refused attempt of the table's reconnect: the table's reconnect goes on until its time-out.
    if (request->IsReconnecting()) {
        // A reconnect without an open table falls through to the ordinary failure below.
        if (TableSceneControl* table = TableSceneControl::current()) {
            table->onServerDropped();
            return;
        }
    }
    // Loading display and time-out are ended at once; only the prompt waits, and its action
    // depends on whether a table is open by then.
    request->CloseSystemLoadingUi();
    request->ClearSocketTimeOut();
    runAfter(kNetworkPromptDelay, [this] {
        prompt(kTextConnectFailed, TableSceneControl::current() != nullptr ? protocol::kActionPopGameScene : "");
    });
}

// --- background and foreground ------------------------------------------------------------------

void GameControl::onEnterBackground() {
    TableSceneControl* table = TableSceneControl::current();
    RoomControl* room = RoomControl::GetInstance();
    auto closeRoomConnection = [room] {
        if (room != nullptr) room->disConnectionSocket();
    };
    if (table == nullptr) {
        // With this false, onEnterForeground does not reconnect.
        isInGame_ = false;
        return;
    }
    if (gameMode_ != QELA_GAME_MODE_PRIVATE) {
        // In ordinary mode a running round keeps the seat: the socket is closed and the foreground
        // handler reconnects. Between rounds the table is left.
        if (table->isRoundInProgress()) {
            isInGame_ = true;
            closeRoomConnection();
        } else {
            isInGame_ = false;
            table->quitTable();
        }
        return;
    }
    // Before the match starts, a table that is not over sets the WeChat flag too, so the return
    // goes through WeChatReconnect instead of the plain socket reconnect used once a match is
    // running.
    if (!table->isMatchStarted()) {
        if (table->isMatchOver()) {
            isInGame_ = isNeedReconnect_ = isWeChatReconnect_ = false;
            table->leaveTableScene();
        } else {
            isInGame_ = isNeedReconnect_ = isWeChatReconnect_ = true;
            closeRoomConnection();
        }
        return;
    }
    if (table->isMatchOver()) {
        isNeedReconnect_ = isInGame_ = false;
        table->quitTable();
    } else {
        // A running match leaves the WeChat flag alone and asks for the plain reconnect.
        isInGame_ = true;
        closeRoomConnection();
        isNeedReconnect_ = true;
    }
}

void GameControl::onEnterForeground() {
    if (gameMode_ != QELA_GAME_MODE_PRIVATE) {
        // Ordinary mode looks at isInGame_ alone; the two reconnect flags belong to private rooms.
        if (isInGame_) RoomClientRequest::GetInstance()->socketReconnet();
        return;
    }
    isShareingScreen_ = false;
    if (!isInGame_) {
        return;
    }
    // Tested first because the background handler sets both flags for a match not yet started.
    // Both are cleared before the call, so a second return to the foreground does not reconnect
    // twice.
    if (isWeChatReconnect_) {
        isWeChatReconnect_ = false;
        isNeedReconnect_ = false;
        if (RoomControl* room = RoomControl::GetInstance()) room->WeChatReconnect();
    } else if (isNeedReconnect_) {
        isNeedReconnect_ = false;
        RoomClientRequest::GetInstance()->socketReconnet();
    }
}

// --- helpers ----------------------------------------------------------------------------------

void GameControl::prompt(const std::string& text, const std::string& action) {
    if (screens_ != nullptr) {
        screens_->showPrompt(text, action);
    } else {
        ENGINE_LOG_WARN("GameControl: no screens for the prompt \"%s\"", text.c_str());
    }
}

void GameControl::showLoadingOverlay(int type) {
    if (screens_ != nullptr) screens_->showLoadingOverlay(type);
}

void GameControl::removeLoadingOverlay() {
    if (screens_ != nullptr) screens_->removeLoadingOverlay();
}

void GameControl::runAfter(float seconds, std::function<void()> work) {
    // The delay counts only while this node is running, which is why initGame calls onEnter by
    // hand. Several pieces of work can wait side by side, as a new one does not replace an earlier
    // one.
    runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                       engine::CallFunc::create(std::move(work)), nullptr));
}
