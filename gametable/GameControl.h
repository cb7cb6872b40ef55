#pragma once
// The session controller: the way into a room. It decides which game server and room the next
// connection goes to and how the room is entered (create, join by number, back into the room of
// the logon), keeps the rule of the room to create, the share texts and the table preferences,
// and answers dropped connections and the application's trips to the background.
//
// A process-wide node that is never attached to a scene: initGame starts it by hand so that the
// delays it runs on itself (0.5 s, 1 s) tick. Main thread only.
#include <cstdint>
#include <functional>
#include <string>

#include "app/SessionHooks.h"
#include "app/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "net/protocol/plaza/GameServerInfo.h"
#include "net/protocol/room/RoomReceivers.h"
#include "net/protocol/room/RoomSession.h"
#include "share/ShareSession.h"

namespace engine {
class EventListenerCustom;
}
class ResultDictionary;
class SessionScreens;

// Channel of the next share.
enum _SHARE_TYPE { SHARE_TYPE_WECHAT = 1, SHARE_TYPE_DINGTALK = 2, SHARE_TYPE_ALIPAY = 3 };
// Play mode of a room: winning on a discard, or self-draw with the wild tile.
enum QELA_GAME_TYPE { QELA_GAME_TYPE_DIANPAO = 0, QELA_GAME_TYPE_ZIMO = 1 };
// Rule variant (city type) of a room.
enum QELA_GAME_KIND { QELA_GAME_KIND_QELARO = 0, QELA_GAME_KIND_VESHO = 1 };
// 1: private rooms, the only mode this client enters.
enum _QELA_GameMode { QELA_GAME_MODE_ORDINARY = 0, QELA_GAME_MODE_PRIVATE = 1 };
// How the next room connection enters the room.
enum _QELA_GameEnterMode { QELA_ENTER_CREATE = 0, QELA_ENTER_JOIN = 1, QELA_ENTER_RETURN = 2 };

// Four share texts and whether they are known; each set is filled once per process.
struct ShareTexts {
    std::string title;
    std::string detail;
    std::string image;
    std::string link;
    bool known = false;
};

class GameControl final : public engine::Node,
                          public Singleton<GameControl>,
                          public GameControlHooks,
                          public RoomRequestReceiver,
                          public RoomSession,
                          public ShareSession {
public:
    static constexpr uint16_t kPrivateRoomKind = 130;
    static constexpr float kNetworkPromptDelay = 0.5f;
    static constexpr float kReturnToRoomDelay = 1.0f;
    static constexpr float kLinkAfterLobbyDelay = 1.0f;
    static constexpr int kLoadingZOrder = 100;
    static constexpr const char* kDefaultShareTitle = "Qelaro麻将";
    static constexpr const char* kReplaySceneChild = "RepProcessCenter";

    // Registers itself with the session state (hooks), the room layer (room answers, session).
    void Ini() override;

    // The front end's screens: the loading overlay and the prompts.
    void setScreens(SessionScreens* screens) { screens_ = screens; }
    SessionScreens* getScreens() const { return screens_; }

    // --- lifecycle -------------------------------------------------------------------------
    void initGame();
    void unInitialize();
    void LoadCommonRes();
    void addEventListener();
    void removeEventListener();

    // --- properties ------------------------------------------------------------------------
    virtual bool getIsInit() const { return isInit_; }
    virtual void setIsInit(bool v) { isInit_ = v; }
    virtual bool getIsInGame() const { return isInGame_; }
    virtual void setIsInGame(bool v) { isInGame_ = v; }
    virtual bool getIsNeedReconnect() const { return isNeedReconnect_; }
    virtual void setIsNeedReconnect(bool v) { isNeedReconnect_ = v; }
    virtual bool getIsWeChatReconnect() const { return isWeChatReconnect_; }
    virtual void setIsWeChatReconnect(bool v) { isWeChatReconnect_ = v; }
    virtual GameServerInfo* getCurServer() const { return curServer_.get(); }
    virtual void setCurServer(GameServerInfo* server) { curServer_ = server; }
    virtual uint32_t getCurRoomID() const override { return curRoomID_; }
    virtual void setCurRoomID(uint32_t v) { curRoomID_ = v; }
    virtual bool getIsShareInfoGeted() const { return roomShare_.known; }
    virtual void setIsShareInfoGeted(bool v) { roomShare_.known = v; }
    virtual bool getIsShareingScreen() const { return isShareingScreen_; }
    void setIsShareingScreen(bool v) override { isShareingScreen_ = v; }
    virtual uint32_t getJoinGameTableId() const override { return joinGameTableId_; }
    virtual void setJoinGameTableId(uint32_t v) { joinGameTableId_ = v; }
    virtual long getCountdownEndTime() const { return countdownEndTime_; }
    virtual void setCountdownEndTime(long v) { countdownEndTime_ = v; }
    virtual int getCurPiaoType() const { return curPiaoType_; }
    virtual void setCurPiaoType(int v) { curPiaoType_ = v; }
    virtual bool getEnbleSound() const { return enbleSound_; }
    virtual void setEnbleSound(bool v) { enbleSound_ = v; }
    virtual bool getIsLobbyShareInfoGeted() const { return lobbyShare_.known; }
    virtual void setIsLobbyShareInfoGeted(bool v) { lobbyShare_.known = v; }
    virtual bool getIsRepPlaying() const { return isRepPlaying_; }
    virtual void setIsRepPlaying(bool v) { isRepPlaying_ = v; }
    virtual int getPlayerNumRule() const { return playerNumRule_; }
    virtual void setPlayerNumRule(int v) { playerNumRule_ = v; }
    int getReadyForMWSDK() override { return readyForMWSDK_; }
    void setReadyForMWSDK(int v) override { readyForMWSDK_ = v; }
    int getShareType() const override { return shareType_; }
    virtual void setShareType(int v) { shareType_ = v; }
    virtual int getFirstPao() const { return firstPao_; }
    virtual void setFirstPao(int v) { firstPao_ = v; }
    virtual int getSecondPao() const { return secondPao_; }
    virtual void setSecondPao(int v) { secondPao_ = v; }
    virtual int getGameType() const { return gameType_; }
    virtual void setGameType(int v) { gameType_ = v; }
    virtual int getGameCity() const { return gameCity_; }
    virtual void setGameCity(int v) { gameCity_ = v; }

    // A link arrived while a replay was showing; the lobby reads and clears this when entered.
    bool getHasPendingLink() const { return hasPendingLink_; }
    void setHasPendingLink(bool v) { hasPendingLink_ = v; }

    // --- the way into a room ---------------------------------------------------------------
    int GetGameMode() const override { return gameMode_; }
    void SetGameMode(int mode) { gameMode_ = mode; }
    int GetGameEnterMode() const override { return gameEnterMode_; }
    void SetGameEnterMode(int mode) override { gameEnterMode_ = mode; }

    // Eight words: city type, rounds, play mode, then the four extra rules (zeroed for city 0).
    void SetCreateTableRule(const CMD_GF_CreateTable_QE& rule);
    CMD_GF_CreateTable_QE GetCreateTableRule() const override { return createRule_; }

    // The room the login server says the player still sits in (storing none releases it).
    void SetLogonServiceID(GameLogonServerID* record);
    GameLogonServerID* GetLogonServiceID() const;

    // --- share texts -----------------------------------------------------------------------
    void SetWeChatShareInfo(const std::string& title, const std::string& detail, const std::string& image,
                            const std::string& link);
    void SetLobbyWeChatShareInfo(const std::string& title, const std::string& detail, const std::string& image,
                                 const std::string& link);
    void SetBindWeChatShareInfo(const std::string& title, const std::string& detail, const std::string& image,
                                const std::string& link);
    const ShareTexts& getRoomShareTexts() const { return roomShare_; }
    const ShareTexts& getLobbyShareTexts() const { return lobbyShare_; }
    const ShareTexts& getBindShareTexts() const { return bindShare_; }

    // --- table preferences -----------------------------------------------------------------
    void setResType(int type) override;
    int getResType() const { return resType_; }
    void setGameDeskResType(int type) override;
    int getGameDeskResType() const { return deskResType_; }

    // --- entering rooms --------------------------------------------------------------------
    // Chooses the private-room server with the fewest players and hands it with the room (0: a
    // room to create) to the loading overlay.
    void WeChatRequestRoom(uint32_t roomID);
    // The game server's answer to where a room lives (released here).
    void OnGetRoomRequest(ServerLogoInfo* answer) override;
    // The room a link names: its leading decimal digits; 0 when there are none or they do not fit.
    static uint32_t roomOfLink(const std::string& text);
    // Follows the link the host handed over, after `delay` seconds.
    void MWSDKLinkToRoom(float delay);
    void DelayMwLinkToServer(uint32_t roomID);
    // Back into the room of the logon, else a pending link (called when the lobby is entered).
    void ReLogonToServerID();
    void DelayReLogonToServerID();
    void OnGetUrlScheme() override;
    // The share texts of the web service ("GET_WECHAT_SHARE_INFO_EVENT"); the entry continues.
    void ResponseWeChatShareInfo(engine::Ref* result);

    // --- connection failures and lifecycle -------------------------------------------------
    void OnServerDroped();
    void ServetMessageTimeOut();
    void ConnectError();
    void onEnterBackground() override;
    void onEnterForeground() override;

private:
    friend class Singleton<GameControl>;
    GameControl() = default;
    ~GameControl() override;

    // The private-room server with the fewest players (the first of equals), or null.
    GameServerInfo* chooseRoomServer() const;
    // The private-room server with this id (the last of equals), or null.
    GameServerInfo* findRoomServer(uint32_t serverID) const;
    void returnToLogonRoom(GameLogonServerID* record);
    void prompt(const std::string& text, const std::string& action = "");
    void showLoadingOverlay(int type);
    void removeLoadingOverlay();
    void runAfter(float seconds, std::function<void()> work);

    SessionScreens* screens_ = nullptr;

    bool isInit_ = false;
    bool isInGame_ = false;
    bool isNeedReconnect_ = false;
    bool isWeChatReconnect_ = false;
    engine::RefPtr<GameServerInfo> curServer_;
    uint32_t curRoomID_ = 0;
    bool isShareingScreen_ = false;
    uint32_t joinGameTableId_ = 0;
    long countdownEndTime_ = 0;
    int curPiaoType_ = -1;
    bool enbleSound_ = false;
    bool isRepPlaying_ = false;
    int playerNumRule_ = 4;
    int readyForMWSDK_ = 1;
    int shareType_ = SHARE_TYPE_WECHAT;
    int firstPao_ = 0;
    int secondPao_ = 0;
    int gameType_ = QELA_GAME_TYPE_DIANPAO;
    int gameCity_ = QELA_GAME_KIND_QELARO;
    bool hasPendingLink_ = false;

    int gameMode_ = QELA_GAME_MODE_PRIVATE;
    int gameEnterMode_ = QELA_ENTER_CREATE;
    CMD_GF_CreateTable_QE createRule_{0, 4, 1, 0, 0, 0, 0, 0};
    int resType_ = 3;
    int deskResType_ = 1;

    ShareTexts roomShare_;
    ShareTexts lobbyShare_;
    ShareTexts bindShare_;

    engine::EventListenerCustom* droppedListener_ = nullptr;
    engine::EventListenerCustom* timeoutListener_ = nullptr;
    engine::EventListenerCustom* connectErrorListener_ = nullptr;
};
