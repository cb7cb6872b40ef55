/*
 * Writes the calls made on three test doubles into one CallLog, so a scenario can check their
 * order across screens, session and commands. The screens and the session enter ReceiverRegistry
 * on construction and are cleared from it on destruction. Some calls also change a field, so a
 * later getter answers with what an earlier call set.
 */
#include "tests/net_protocol/RoomFixtures.h"

#include "net/protocol/room/ReceiverRegistry.h"

namespace testsupport {

RecordingScreens::RecordingScreens(CallLog& log) : log_(log) { ReceiverRegistry::instance().setScreens(this); }
RecordingScreens::~RecordingScreens() { ReceiverRegistry::instance().clearScreens(this); }

void RecordingScreens::showLoadingOverlay(int type) {
    overlayType = type;
    log_.add("showLoadingOverlay", nullptr, {type});
}
// Puts back the initial value, so after showLoadingOverlay(3) and this call
// getLoadingOverlayType() gives 0 again.
void RecordingScreens::removeLoadingOverlay() {
    overlayType = 0;
    log_.add("removeLoadingOverlay");
}
void RecordingScreens::closeNativeProgressDialog() { log_.add("closeNativeProgressDialog"); }
// The action joins the entry's name: action "quit" is logged as "showPrompt:quit", with the text
// as a separate argument.
void RecordingScreens::showPrompt(const std::string& text, const std::string& action) {
    log_.add("showPrompt:" + action, nullptr, {}, text);
}
// Logs first, so the entry precedes whatever the new receiver logs. If a receiver is already held,
// it is destroyed only after the new one is built.
void RecordingScreens::createTableScene(TableControl*, bool replaceRunningScene) {
    log_.add(replaceRunningScene ? "createTableScene:replace" : "createTableScene:push");
    tableScene = std::make_unique<RecordingTableReceiver>(log_);
}
void RecordingScreens::popTableScene() {
    log_.add("popTableScene");
    tableScene.reset();
}
void RecordingScreens::replaceWithRoomLoader(GameServerInfo*, uint32_t tableID) {
    log_.add("replaceWithRoomLoader", nullptr, {tableID});
}

RecordingSession::RecordingSession(CallLog& log) : log_(log) { ReceiverRegistry::instance().setSession(this); }
RecordingSession::~RecordingSession() { ReceiverRegistry::instance().clearSession(this); }
void RecordingSession::SetGameEnterMode(int mode) {
    enterMode = mode;
    log_.add("SetGameEnterMode", nullptr, {mode});
}
void RecordingSession::setReadyForMWSDK(int ready) { log_.add("setReadyForMWSDK", nullptr, {ready}); }

void RecordingCommands::SendSitDownPacketTable(uint16_t tableID, uint16_t chairID, const std::string& password) {
    log_.add("SendSitDownPacketTable", nullptr, {tableID, chairID}, password);
}
void RecordingCommands::SendEnterTableOK() { log_.add("SendEnterTableOK"); }
void RecordingCommands::WeChatJoinGame(uint32_t tableID) { log_.add("WeChatJoinGame", nullptr, {tableID}); }
// Logs three fields of the rule; a difference in another field does not show in the log.
void RecordingCommands::WeChatCreateRoom(const CMD_GF_CreateTable_QE& rule) {
    log_.add("WeChatCreateRoom", nullptr, {rule.wGameCity, rule.wPlayCount, rule.wGameType});
}
void RecordingCommands::setIsConnect(bool value) {
    connected = value;
    log_.add("setIsConnect", nullptr, {value});
}
void RecordingCommands::socketClientDidConnectionSuccess() { log_.add("socketClientDidConnectionSuccess"); }
void RecordingCommands::disConnection() { log_.add("disConnection"); }

}  // namespace testsupport
