/*
 * Keeps the record of each room user and turns server reports about them into seat changes, scene
 * changes and connection steps. Reports arrive through the ReceiverRegistry; the local player's
 * arrival leads to UserEnterRoom, which sits down, joins or creates a table, and a later sit-down
 * status leads to changeToGameScene. The users map and the TableControl hold separate references
 * to the same user objects, so a status written here is also seen at the table. Leaving goes
 * through disConnectionSocket, which empties both.
 */
#include "net/protocol/room/RoomControl.h"

#include "app/AppData.h"
#include "app/GlobalUserData.h"
#include "engine/system/UserDefault.h"
#include "net/protocol/LocalSession.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/room/RoomClientRequest.h"
#include "net/protocol/room/TableControl.h"

using namespace protocol::room;

namespace {

RoomControl* gInstance = nullptr;

// The logon error code whose prompt ends the application when it is closed.
constexpr int32_t kErrorEndApplication = 100;
constexpr int32_t kRechargeGoldThreshold = 1000;

ReceiverRegistry& registry() { return ReceiverRegistry::instance(); }
// Null while no table scene exists, which the methods below use as the test for whether the player
// is looking at a table.
TableSceneReceiver* tableScene() { return registry().getTableReceiver(); }

void prompt(const std::string& text, const std::string& action) {
    if (RoomScreens* screens = registry().getScreens()) {
        screens->showPrompt(text, action);
    }
}

// Compares ids rather than pointers, because an arriving message is a different object from the
// local user's own record.
bool isLocal(const GlobalUserData* user) { return user->dwUserID == protocol::localUser()->dwUserID; }

void copyScores(GlobalUserData* to, const GlobalUserData* from) {
    to->lGameGold = from->lGameGold;
    for (int i = 0; i < 10; ++i) to->lScoreData[i] = from->lScoreData[i];
}

}  // namespace

RoomControl* RoomControl::createWithNoAutoRelease(RoomCommands* commands) {
    auto* room = new RoomControl(commands != nullptr ? commands : RoomClientRequest::GetInstance());
    room->init();
    room->onEnter();  // never attached to a scene: started by hand
    return room;
}

RoomControl* RoomControl::GetInstance() { return gInstance; }

// The newest instance takes over both the global pointer and the registry entry.
RoomControl::RoomControl(RoomCommands* commands)
    : commands_(commands), table_(TableControl::createWithNoAutoRelease()) {
    gInstance = this;
    registry().setRoomReceiver(this);
}

RoomControl::~RoomControl() {
    if (isRunning()) onExit();
    registry().clearRoomReceiver(this);
    // The pointer is cleared only if it still names this object, so destroying an older instance
    // leaves a newer one reachable.
    if (gInstance == this) gInstance = nullptr;
    for (auto& entry : users_) entry.second->release();
    table_->release();
}

GlobalUserData* RoomControl::findUser(uint32_t userID) const {
    auto found = users_.find(userID);
    return found == users_.end() ? nullptr : found->second;
}

// Retains before it releases the old entry: when the same object is stored again, releasing first
// could drop its last reference.
void RoomControl::putUser(GlobalUserData* user) {
    user->retain();
    auto& slot = users_[user->dwUserID];
    if (slot != nullptr) slot->release();
    slot = user;
}

void RoomControl::removeUser(uint32_t userID) {
    auto found = users_.find(userID);
    if (found != users_.end()) {
        found->second->release();
        users_.erase(found);
    }
}

void RoomControl::PlayerComeToRoom(GlobalUserData* user) {
    // Takes over the message's single reference, so every return below releases it; putUser adds a
    // reference of its own for a user who stays.
    engine::RefPtr<GlobalUserData> arriving = engine::RefPtr<GlobalUserData>::adopt(user);
    if (user->cbUserStatus == US_LOOKON) {
        return;
    }
    // The map stores the shared local user object, not the message, so later status and score
    // reports change the record the rest of the client reads. The message's fields are copied
    // across before UserEnterRoom, which decides by the table id.
    if (isLocal(user)) {
        GlobalUserData* local = protocol::localUser();
        putUser(local);
        local->wChairID = user->wChairID;
        local->wTableID = user->wTableID;
        local->cbUserStatus = user->cbUserStatus;
        copyScores(local, user);
        local->cbGender = user->cbGender;
        local->wFaceID = user->wFaceID;
        local->dwClientIP = user->dwClientIP;
        UserEnterRoom();
        return;
    }
    putUser(user);
    if (user->wTableID != protocol::INVALID_TABLE) {
        table_->setTableID(user->wTableID);
        table_->userEnterTableWithUser(user);
    }
}

void RoomControl::UserEnterRoom() {
    GlobalUserData* local = protocol::localUser();
    if (local->wTableID != protocol::INVALID_TABLE) {
        // Already seated, as after a reconnect.
        table_->setIsTableLeft(false);
        table_->userEnterTableWithUser(local);
        changeToGameScene();
        return;
    }
    // A table scene is still up but the server reports no table, so the game it shows has ended:
    // the scene is told and the connection closed instead of a new table being requested.
    if (TableSceneReceiver* scene = tableScene()) {
        scene->OnEnterForegroundGameEnd();
        disConnectionSocket();
        return;
    }
    // Must be cleared before a table is requested, since reSetTable leaves it set and a sit-down
    // report then would not open the table scene.
    table_->setIsTableLeft(false);
    RoomSession* session = registry().getSession();
    if (session == nullptr || session->GetGameMode() == 0) {
        commands_->SendSitDownPacketTable(protocol::INVALID_TABLE, protocol::INVALID_CHAIR, "");
    } else if (session->GetGameEnterMode() != 0) {
        commands_->WeChatJoinGame(session->getJoinGameTableId());
    } else if (session->getCurRoomID() == 0) {
        commands_->WeChatCreateRoom(session->GetCreateTableRule());
    } else {
        // Create mode with a room already known joins that room instead of creating a second one.
        // The mode becomes 1 first, so the session reports a join from here on.
        session->SetGameEnterMode(1);
        commands_->WeChatJoinGame(session->getCurRoomID());
    }
}

void RoomControl::changeToGameScene() {
    RoomScreens* screens = registry().getScreens();
    if (screens != nullptr) {
        screens->removeLoadingOverlay();
    }
    if (protocol::localUser()->wTableID == protocol::INVALID_TABLE) {
        return;
    }
    // With the scene already up the server is only told that the table is ready; no second scene
    // is created.
    if (tableScene() != nullptr) {
        commands_->SendEnterTableOK();
        return;
    }
    if (screens != nullptr) {
        // The flag serves one scene: it is read and cleared here, so the next table scene is
        // pushed over the running one unless the flag is set again.
        bool replace = enteredByWeChat_;
        enteredByWeChat_ = false;
        screens->createTableScene(table_, replace);
    }
}

void RoomControl::updateUserStatusByID(uint32_t userID, uint16_t tableID, uint16_t chairID, uint8_t status) {
    engine::RefPtr<GlobalUserData> user = findUser(userID);  // kept alive through its removal
    if (!user) {
        return;
    }
    // Saved before the record is overwritten, because the seat to empty is the old one: a user in
    // chair 2 whose report carries another chair must still be taken out of chair 2.
    const uint16_t previousChair = user->wChairID;
    const uint8_t previousStatus = user->cbUserStatus;
    user->wTableID = tableID;
    user->wChairID = chairID;
    user->cbUserStatus = status;
    const bool local = isLocal(user.get());
    switch (status) {
        case US_NULL:
            removeUser(userID);
            break;
        case US_FREE:
            // An onlooker who becomes free held no seat, so neither the table nor the connection
            // is touched.
            if (previousStatus == US_LOOKON) {
                break;
            }
            removeUser(userID);
            table_->userExitTableWithChairID(previousChair);
            if (local) {
                if (tableScene() != nullptr) {
                    if (RoomScreens* screens = registry().getScreens()) screens->popTableScene();
                }
                // Leaving a seat to change tables keeps the connection. The mark covers one
                // departure; the next one disconnects.
                if (changingTable_ != 0) {
                    changingTable_ = 0;
                } else {
                    disConnectionSocket();
                }
            }
            break;
        case US_SIT:
            table_->setTableID(tableID);
            table_->userStatueUpdate(chairID, status, user.get());
            // A second sit-down report while the table scene is shown re-sends the table-ready
            // command (changeToGameScene decides which).
            if (local && !table_->getIsTableLeft()) {
                changeToGameScene();
            }
            break;
        case US_READY:
        case US_PLAYING:
        case US_OFFLINE:
            table_->userStatueUpdate(chairID, status, user.get());
            break;
        default:
            break;
    }
}

void RoomControl::updateUserScore(GlobalUserData* score) {
    engine::RefPtr<GlobalUserData> message = engine::RefPtr<GlobalUserData>::adopt(score);
    GlobalUserData* user = findUser(score->dwUserID);
    if (user == nullptr || user->cbUserStatus == US_LOOKON) {
        return;
    }
    copyScores(user, score);
    // The seat can hold a different object from the map's, so the scores are copied there too. An
    // empty chair gives null and is skipped.
    if (table_->getForwardToTable()) {
        if (GlobalUserData* seated = table_->getUserDataWithIndex(user->wChairID)) {
            copyScores(seated, score);
        }
    }
    if (isLocal(user)) {
        copyScores(protocol::localUser(), score);
        AppData::GetInstance()->onRefreshUserGold();
        engine::UserDefault::getInstance()->setIntegerForKey("gameGold", score->lGameGold);
    }
}

void RoomControl::userSitFailed(GameSitFailed* failure) {
    engine::RefPtr<GameSitFailed> message = engine::RefPtr<GameSitFailed>::adopt(failure);
    RoomSession* session = registry().getSession();
    const bool privateTables = session != nullptr && session->GetGameMode() != 0;
    // At private tables a failure with a nonzero code ends the visit; in ordinary rooms the player
    // stays connected and gets only the prompt.
    if (failure->cbFailureCode != 0 && privateTables) {
        prompt(failure->szDescribeString, "");
        disConnectionSocket();
        return;
    }
    std::string action;
    if (failure->cbFailureCode != 0) {
        // With 1000 gold the prompt leads to recharging, with 999 to the free gold. A zero failure
        // code leaves the action empty.
        action = protocol::localUser()->lGameGold >= kRechargeGoldThreshold ? protocol::kActionRecharge
                                                                             : protocol::kActionFreeGold;
    }
    prompt(failure->szDescribeString, action);
}

void RoomControl::RoomSystemMessage(GameMessage* message) {
    engine::RefPtr<GameMessage> held = engine::RefPtr<GameMessage>::adopt(message);
    const uint16_t type = message->wMessageType;
    // The type is a set of bits tested in order of weight: a message with both a close bit and the
    // recharge bit closes the room and shows only the close prompt. One with none of these bits
    // shows nothing.
    if ((type & (SMT_CLOSE_GAME | SMT_CLOSE_ROOM)) != 0) {
        disConnectionSocket();
        prompt(message->szContent, tableScene() != nullptr ? protocol::kActionPopGameScene : "");
        if (RoomSession* session = registry().getSession()) session->setReadyForMWSDK(1);
        protocol::clearUrlScheme();
    } else if ((type & SMT_SHOW_RECHARGE) != 0) {
        prompt(message->szContent, protocol::kActionRecharge);
    } else if ((type & SMT_EJECT) != 0) {
        prompt(message->szContent, "");
    }
}

void RoomControl::LogInGameRoomFailed(int32_t errorCode, const std::string& text) {
    if (RoomScreens* screens = registry().getScreens()) screens->removeLoadingOverlay();
    prompt(text, errorCode == kErrorEndApplication ? protocol::kActionEndApplication : "");
}

void RoomControl::LogInGameRoomFinish() {
    commands_->setIsConnect(true);
    commands_->socketClientDidConnectionSuccess();
}

// The reconnect check comes first so that the users and seats survive an automatic reconnect.
// Otherwise the map drops its references and reSetTable drops the seats' own.
void RoomControl::disConnectionSocket() {
    if (commands_->IsReconnecting()) {
        return;
    }
    commands_->setIsConnect(false);
    commands_->disConnection();
    for (auto& entry : users_) entry.second->release();
    users_.clear();
    table_->reSetTable();
}

void RoomControl::WeChatReconnect() {
    // Makes the next table scene created by this object replace the running scene instead of being
    // pushed over it.
    enteredByWeChat_ = true;
    if (RoomScreens* screens = registry().getScreens()) {
        RoomSession* session = registry().getSession();
        screens->replaceWithRoomLoader(server_, session != nullptr ? session->getJoinGameTableId() : 0);
    }
}
