/*
 * Stands in for the room and the table scene in protocol tests: what the message handlers deliver
 * is kept in a CallLog instead of being shown. Two receivers cover the interfaces, one for the
 * room, its requests and its connection, the other for the table, and both can write to one log. A
 * test creates the log first, then the receivers, lets messages come in and finally asks the log
 * for names, arguments or the latest object of a kind. The objects stay alive for as long as the
 * log holds their calls.
 */
#pragma once
// Receivers that keep every call and every message object they were handed (taking over the
// object's reference, as a real receiver does), and register themselves while they live.
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "net/protocol/room/ReceiverRegistry.h"

namespace testsupport {

// One call as it arrived. A field the call had no use for stays empty, so a test can also check
// that nothing was passed.
struct ReceivedCall {
    std::string name;
    engine::RefPtr<engine::Ref> object;  // the message object, when there is one
    std::vector<int64_t> values;         // plain arguments
    // Filled only by LogInGameRoomFailed, with the text that came with the error code.
    std::string text;
};

// Holds the calls in order of arrival and owns one reference to each object in them. It has no
// lock, so calls and checks belong on the same thread.
class CallLog {
public:
    void add(std::string name, engine::Ref* adopted = nullptr, std::vector<int64_t> values = {}, std::string text = {});
    // Refers to the live list: a later add may move the entries, so references to single calls
    // should not be kept across one.
    const std::vector<ReceivedCall>& calls() const { return calls_; }
    std::vector<std::string> names() const;
    // Looks from the newest call back and stops at the first with this name. The result is null
    // when there is no such call, when it had no object, or when the object is not a T; an older
    // call that would fit is not tried. The pointer is borrowed from the log and adds no
    // reference.
    template <typename T>
    T* last(const std::string& name) const {
        for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
            if (it->name == name) return dynamic_cast<T*>(it->object.get());
        }
        return nullptr;
    }
    // Also gives back the references to the objects, so pointers obtained from last() may dangle
    // afterwards.
    void clear() { calls_.clear(); }

private:
    std::vector<ReceivedCall> calls_;
};

// Combines three interfaces in one object, so that room messages, request answers and the release
// of the socket appear in a single sequence.
class RecordingRoomReceiver : public RoomMessageReceiver, public RoomRequestReceiver, public RoomConnectionOwner {
public:
    explicit RecordingRoomReceiver(CallLog& log);
    ~RecordingRoomReceiver() override;

    void LogInGameRoomFinish() override;
    void LogInGameRoomFailed(int32_t errorCode, const std::string& text) override;
    void PlayerComeToRoom(GlobalUserData* user) override;
    void updateUserStatusByID(uint32_t userID, uint16_t tableID, uint16_t chairID, uint8_t status) override;
    void updateUserScore(GlobalUserData* user) override;
    void userSitFailed(GameSitFailed* failure) override;
    void RoomSystemMessage(GameMessage* message) override;
    void OnGetRoomRequest(ServerLogoInfo* answer) override;
    void ReleaseSocket() override;

private:
    // Held by reference, so the log must be declared before the receiver and destroyed after it.
    CallLog& log_;
};

// Overrides the table callbacks with plain recording and gives no answer to any of them, so a test
// sees just what the handler delivered.
class RecordingTableReceiver : public TableSceneReceiver {
public:
    explicit RecordingTableReceiver(CallLog& log);
    ~RecordingTableReceiver() override;

    void WeChatGameUpDataUserRoomCard(GameUserProps* props) override;
    void GameStartEvent(GameStartInfo* start) override;
    void OutCardEvent(GameOutCard* outCard) override;
    void SendCardEvent(GameSendCard* sendCard) override;
    void OperateNotifyEvent(GameOperateNotify* notify) override;
    void OperateNotifyResultEvent(GameOperateNotifyResult* result) override;
    void GameEndEvent(GameEndInfo* end) override;
    void OnQuyuCallback(GameFunnySound* phrase) override;
    void WeChatSingleBureauReady(TAVU_SingleBureauReady* ready) override;
    void WeChatGameTagUserInfo(TAVU_GameTableUserInfo* info) override;
    void WeChatOnUserReqDismiss(TAVU_GameDissmissInfo* dismiss) override;
    void OnGameBuyChip(GameChip* chip) override;
    void OnGameBuyChipResult(GameChipResult* result) override;
    void OperateNotifyListenEvent(uint16_t chairID) override;
    void onUserVoiceChat(TAVU_GameVoiceChat* voice) override;
    void GameSceneOfStatusFree(GameStatusFree* status) override;
    void GameSceneOfStatusChip(GameStatusChip* status) override;
    void GameSceneOfStatusPlay(GameStatusPlay* status) override;
    void GameSceneOfStatusGameEnd(GameStatusEnd* status) override;
    void OnChatCallback(GameUserChat* chat) override;
    void TabaleSystemMessage(GameMessage* message) override;
    void UserEnterTable(GlobalUserData* user) override;
    void UserExitTable(uint16_t chairID) override;
    void UserStatueUpdate(uint16_t chairID, uint8_t status) override;
    void OnEnterForegroundGameEnd() override;
    void ServerReConnectSuccese() override;

private:
    CallLog& log_;
};

}  // namespace testsupport
