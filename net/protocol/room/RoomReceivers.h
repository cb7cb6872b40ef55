#pragma once
// The receivers of the game-server commands. The dispatcher hands each one a message object with
// one reference, which the receiver releases when done. Higher layers implement these (the room
// layer, the session controller, the table scene); tests plug in recording receivers.
#include <cstdint>
#include <string>

class GlobalUserData;
class GameSitFailed;
class GameMessage;
class ServerLogoInfo;
class GameUserProps;
class GameStartInfo;
class GameOutCard;
class GameSendCard;
class GameOperateNotify;
class GameOperateNotifyResult;
class GameEndInfo;
class GameFunnySound;
class TAVU_SingleBureauReady;
class TAVU_GameTableUserInfo;
class TAVU_GameDissmissInfo;
class GameChip;
class GameChipResult;
class TAVU_GameVoiceChat;
class GameStatusFree;
class GameStatusChip;
class GameStatusPlay;
class GameStatusEnd;
class GameUserChat;

// The room layer (RoomControl): logon results and the room's users.
class RoomMessageReceiver {
public:
    virtual ~RoomMessageReceiver() = default;
    virtual void LogInGameRoomFinish() = 0;
    virtual void LogInGameRoomFailed(int32_t errorCode, const std::string& text) = 0;
    virtual void PlayerComeToRoom(GlobalUserData* user) = 0;
    virtual void updateUserStatusByID(uint32_t userID, uint16_t tableID, uint16_t chairID, uint8_t status) = 0;
    virtual void updateUserScore(GlobalUserData* user) = 0;
    virtual void userSitFailed(GameSitFailed* failure) = 0;
    virtual void RoomSystemMessage(GameMessage* message) = 0;
};

// The session controller (GameControl): where a private room lives.
class RoomRequestReceiver {
public:
    virtual ~RoomRequestReceiver() = default;
    virtual void OnGetRoomRequest(ServerLogoInfo* answer) = 0;
};

// The table scene controller (NetworkProcessCenter). Registered while a table scene exists.
class TableSceneReceiver {
public:
    virtual ~TableSceneReceiver() = default;
    // game commands
    virtual void WeChatGameUpDataUserRoomCard(GameUserProps* props) = 0;
    virtual void GameStartEvent(GameStartInfo* start) = 0;
    virtual void OutCardEvent(GameOutCard* outCard) = 0;
    virtual void SendCardEvent(GameSendCard* sendCard) = 0;
    virtual void OperateNotifyEvent(GameOperateNotify* notify) = 0;
    virtual void OperateNotifyResultEvent(GameOperateNotifyResult* result) = 0;
    virtual void GameEndEvent(GameEndInfo* end) = 0;
    virtual void OnQuyuCallback(GameFunnySound* phrase) = 0;
    virtual void WeChatSingleBureauReady(TAVU_SingleBureauReady* ready) = 0;
    virtual void WeChatGameTagUserInfo(TAVU_GameTableUserInfo* info) = 0;
    virtual void WeChatOnUserReqDismiss(TAVU_GameDissmissInfo* dismiss) = 0;
    virtual void OnGameBuyChip(GameChip* chip) = 0;
    virtual void OnGameBuyChipResult(GameChipResult* result) = 0;
    virtual void OperateNotifyListenEvent(uint16_t chairID) = 0;
    virtual void onUserVoiceChat(TAVU_GameVoiceChat* voice) = 0;
    // scene records
    virtual void GameSceneOfStatusFree(GameStatusFree* status) = 0;
    virtual void GameSceneOfStatusChip(GameStatusChip* status) = 0;
    virtual void GameSceneOfStatusPlay(GameStatusPlay* status) = 0;
    virtual void GameSceneOfStatusGameEnd(GameStatusEnd* status) = 0;
    // table frame
    virtual void OnChatCallback(GameUserChat* chat) = 0;
    virtual void TabaleSystemMessage(GameMessage* message) = 0;
    // seats and connection, from the room layer and the game-server session (no message objects)
    virtual void UserEnterTable(GlobalUserData* user) = 0;
    virtual void UserExitTable(uint16_t chairID) = 0;
    virtual void UserStatueUpdate(uint16_t chairID, uint8_t status) = 0;
    virtual void OnEnterForegroundGameEnd() = 0;
    virtual void ServerReConnectSuccese() = 0;
};

// The owner of the game-server connection, reached when a logon failure closes it.
class RoomConnectionOwner {
public:
    virtual ~RoomConnectionOwner() = default;
    virtual void ReleaseSocket() = 0;
};
