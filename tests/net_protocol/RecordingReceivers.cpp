/*
 * Writes every call a receiver gets into a CallLog, where tests read back the names, plain
 * arguments and message objects in the order they came. The receivers enter themselves in the
 * ReceiverRegistry on construction and withdraw in their destructors, so a test only has to keep
 * them in scope. Message objects go to the log as raw pointers, and the log takes over the
 * reference that came with the call. The one object passed without such a reference is retained
 * first. The log belongs to the test and has to outlive the receivers that write to it.
 */
#include "tests/net_protocol/RecordingReceivers.h"

#include "app/GlobalUserData.h"
#include "net/protocol/messages/GameOperateNotify.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"

namespace testsupport {

// Takes over one reference to the object without adding its own, so the caller must have one to
// give away. Calls without an object pass null. The order of the braces follows the fields of
// ReceivedCall.
void CallLog::add(std::string name, engine::Ref* adopted, std::vector<int64_t> values, std::string text) {
    calls_.push_back({std::move(name), engine::RefPtr<engine::Ref>::adopt(adopted), std::move(values), std::move(text)});
}

// Returns copies in call order with repeats kept, so a test can compare the whole sequence with
// one expected list.
std::vector<std::string> CallLog::names() const {
    std::vector<std::string> out;
    for (const auto& call : calls_) out.push_back(call.name);
    return out;
}

// One object fills three roles, and each is registered separately; a role left out here would
// never reach the log.
RecordingRoomReceiver::RecordingRoomReceiver(CallLog& log) : log_(log) {
    auto& registry = ReceiverRegistry::instance();
    registry.setRoomReceiver(this);
    registry.setRoomRequestReceiver(this);
    registry.setConnectionOwner(this);
}

// Clears the same three roles, so that the registry does not go on pointing to a destroyed
// receiver. A role added to the constructor needs its counterpart here.
RecordingRoomReceiver::~RecordingRoomReceiver() {
    auto& registry = ReceiverRegistry::instance();
    registry.clearRoomReceiver(this);
    registry.clearRoomRequestReceiver(this);
    registry.clearConnectionOwner(this);
}

void RecordingRoomReceiver::LogInGameRoomFinish() { log_.add("LogInGameRoomFinish"); }
void RecordingRoomReceiver::LogInGameRoomFailed(int32_t errorCode, const std::string& text) {
    // The null stands in for the missing object, so that the code and the text reach their own
    // parameters.
    log_.add("LogInGameRoomFailed", nullptr, {errorCode}, text);
}
// The user object is handed over with its reference, as the messages are, so it is not retained
// here.
void RecordingRoomReceiver::PlayerComeToRoom(GlobalUserData* user) { log_.add("PlayerComeToRoom", user); }
void RecordingRoomReceiver::updateUserStatusByID(uint32_t userID, uint16_t tableID, uint16_t chairID, uint8_t status) {
    // Tests find the values by position: user, table, chair, status. They are widened to 64 bits
    // without change, so a table of 0xFFFF reads as 65535 and not as -1.
    log_.add("updateUserStatusByID", nullptr, {userID, tableID, chairID, status});
}
void RecordingRoomReceiver::updateUserScore(GlobalUserData* user) { log_.add("updateUserScore", user); }
void RecordingRoomReceiver::userSitFailed(GameSitFailed* failure) { log_.add("userSitFailed", failure); }
void RecordingRoomReceiver::RoomSystemMessage(GameMessage* message) { log_.add("RoomSystemMessage", message); }
void RecordingRoomReceiver::OnGetRoomRequest(ServerLogoInfo* answer) { log_.add("OnGetRoomRequest", answer); }
void RecordingRoomReceiver::ReleaseSocket() { log_.add("ReleaseSocket"); }

// Registers for the table only, so it can live beside a room receiver and share its log, which
// then shows the order of calls across both.
RecordingTableReceiver::RecordingTableReceiver(CallLog& log) : log_(log) {
    ReceiverRegistry::instance().setTableReceiver(this);
}

RecordingTableReceiver::~RecordingTableReceiver() { ReceiverRegistry::instance().clearTableReceiver(this); }

// This and the similar methods below convert the message to engine::Ref, which needs the full
// class and not just a forward declaration; hence the message headers included above.
void RecordingTableReceiver::WeChatGameUpDataUserRoomCard(GameUserProps* o) { log_.add("WeChatGameUpDataUserRoomCard", o); }
void RecordingTableReceiver::GameStartEvent(GameStartInfo* o) { log_.add("GameStartEvent", o); }
void RecordingTableReceiver::OutCardEvent(GameOutCard* o) { log_.add("OutCardEvent", o); }
void RecordingTableReceiver::SendCardEvent(GameSendCard* o) { log_.add("SendCardEvent", o); }
void RecordingTableReceiver::OperateNotifyEvent(GameOperateNotify* o) { log_.add("OperateNotifyEvent", o); }
void RecordingTableReceiver::OperateNotifyResultEvent(GameOperateNotifyResult* o) { log_.add("OperateNotifyResultEvent", o); }
void RecordingTableReceiver::GameEndEvent(GameEndInfo* o) { log_.add("GameEndEvent", o); }
void RecordingTableReceiver::OnQuyuCallback(GameFunnySound* o) { log_.add("OnQuyuCallback", o); }
void RecordingTableReceiver::WeChatSingleBureauReady(TAVU_SingleBureauReady* o) { log_.add("WeChatSingleBureauReady", o); }
void RecordingTableReceiver::WeChatGameTagUserInfo(TAVU_GameTableUserInfo* o) { log_.add("WeChatGameTagUserInfo", o); }
void RecordingTableReceiver::WeChatOnUserReqDismiss(TAVU_GameDissmissInfo* o) { log_.add("WeChatOnUserReqDismiss", o); }
void RecordingTableReceiver::OnGameBuyChip(GameChip* o) { log_.add("OnGameBuyChip", o); }
void RecordingTableReceiver::OnGameBuyChipResult(GameChipResult* o) { log_.add("OnGameBuyChipResult", o); }
// Carries just a chair number, so there is no object to adopt and the number becomes values[0].
void RecordingTableReceiver::OperateNotifyListenEvent(uint16_t chairID) {
    log_.add("OperateNotifyListenEvent", nullptr, {chairID});
}
void RecordingTableReceiver::onUserVoiceChat(TAVU_GameVoiceChat* o) { log_.add("onUserVoiceChat", o); }
void RecordingTableReceiver::GameSceneOfStatusFree(GameStatusFree* o) { log_.add("GameSceneOfStatusFree", o); }
void RecordingTableReceiver::GameSceneOfStatusChip(GameStatusChip* o) { log_.add("GameSceneOfStatusChip", o); }
void RecordingTableReceiver::GameSceneOfStatusPlay(GameStatusPlay* o) { log_.add("GameSceneOfStatusPlay", o); }
void RecordingTableReceiver::GameSceneOfStatusGameEnd(GameStatusEnd* o) { log_.add("GameSceneOfStatusGameEnd", o); }
void RecordingTableReceiver::OnChatCallback(GameUserChat* o) { log_.add("OnChatCallback", o); }
void RecordingTableReceiver::TabaleSystemMessage(GameMessage* o) { log_.add("TabaleSystemMessage", o); }
// The added reference balances the one the log gives back when the call is cleared. Without it the
// log would release a reference that belongs to the owner of the record.
void RecordingTableReceiver::UserEnterTable(GlobalUserData* user) {
    user->retain();  // not a message object: the table only looks at the seat's record
    log_.add("UserEnterTable", user);
}
void RecordingTableReceiver::UserExitTable(uint16_t chairID) { log_.add("UserExitTable", nullptr, {chairID}); }
// The chair is values[0] and the status values[1].
void RecordingTableReceiver::UserStatueUpdate(uint16_t chairID, uint8_t status) {
    log_.add("UserStatueUpdate", nullptr, {chairID, status});
}
void RecordingTableReceiver::OnEnterForegroundGameEnd() { log_.add("OnEnterForegroundGameEnd"); }
void RecordingTableReceiver::ServerReConnectSuccese() { log_.add("ServerReConnectSuccese"); }

}  // namespace testsupport
