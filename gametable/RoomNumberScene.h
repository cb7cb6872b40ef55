#pragma once
// The scene a room entry ends in until the table scene exists: the desk, the room number and the
// rule the game server keeps for the room. It is a full table-scene receiver, so the game server's
// messages are taken and released, and it asks for the table's state when it is shown.
#include <cstdint>

#include "engine/scene/Scene.h"
#include "gametable/TableSceneControl.h"
#include "net/protocol/messages/GameOperateNotify.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/room/RoomReceivers.h"

namespace engine {
class Label;
}
class TableControl;

class RoomNumberScene final : public engine::Scene, public TableSceneReceiver, public TableSceneControl {
public:
    static constexpr const char* kRoomNumberName = "TxtRoomNumber";
    static constexpr const char* kRoomRuleName = "TxtRoomRule";

    static RoomNumberScene* create(TableControl* table);
    bool init() override;
    TableControl* getTableControl() const { return table_; }
    void onEnter() override;
    void onExit() override;

    // The table's state: the room number and its rule.
    void WeChatGameTagUserInfo(TAVU_GameTableUserInfo* info) override;

    // Everything else the game server sends is taken and released.
    void WeChatGameUpDataUserRoomCard(GameUserProps* m) override { drop(m); }
    void GameStartEvent(GameStartInfo* m) override { drop(m); }
    void OutCardEvent(GameOutCard* m) override { drop(m); }
    void SendCardEvent(GameSendCard* m) override { drop(m); }
    void OperateNotifyEvent(GameOperateNotify* m) override { drop(m); }
    void OperateNotifyResultEvent(GameOperateNotifyResult* m) override { drop(m); }
    void GameEndEvent(GameEndInfo* m) override { drop(m); }
    void OnQuyuCallback(GameFunnySound* m) override { drop(m); }
    void WeChatSingleBureauReady(TAVU_SingleBureauReady* m) override { drop(m); }
    void WeChatOnUserReqDismiss(TAVU_GameDissmissInfo* m) override { drop(m); }
    void OnGameBuyChip(GameChip* m) override { drop(m); }
    void OnGameBuyChipResult(GameChipResult* m) override { drop(m); }
    void OperateNotifyListenEvent(uint16_t) override {}
    void onUserVoiceChat(TAVU_GameVoiceChat* m) override { drop(m); }
    void GameSceneOfStatusFree(GameStatusFree* m) override { drop(m); }
    void GameSceneOfStatusChip(GameStatusChip* m) override { drop(m); }
    void GameSceneOfStatusPlay(GameStatusPlay* m) override { drop(m); }
    void GameSceneOfStatusGameEnd(GameStatusEnd* m) override { drop(m); }
    void OnChatCallback(GameUserChat* m) override { drop(m); }
    void TabaleSystemMessage(GameMessage* m) override { drop(m); }
    void UserEnterTable(GlobalUserData*) override {}
    void UserExitTable(uint16_t) override {}
    void UserStatueUpdate(uint16_t, uint8_t) override {}
    void OnEnterForegroundGameEnd() override {}
    void ServerReConnectSuccese() override {}

    // No round is ever played here.
    bool isMatchStarted() const override { return false; }
    bool isMatchOver() const override { return false; }
    bool isRoundInProgress() const override { return false; }
    void onServerDropped() override;
    void quitTable() override { leaveTableScene(); }
    void leaveTableScene() override;
    void refreshTileStyle() override {}
    void refreshDeskBackground() override {}

private:
    explicit RoomNumberScene(TableControl* table) : table_(table) {}
    template <typename Message>
    static void drop(Message* message) {
        if (message != nullptr) message->release();
    }

    TableControl* table_;  // not owned; the room layer's
    engine::Label* roomNumber_ = nullptr;
    engine::Label* roomRule_ = nullptr;
};
