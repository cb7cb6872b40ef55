// The table's corner menu, the quick-chat panel and what players say, and the style panel.
#include "app/GlobalUserData.h"
#include "gametable/ChatLayer.h"
#include "gametable/GameSetLayer.h"
#include "gametable/MenuListLayer.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/UserFaceInfo.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"

// Manages three panels over the table and shows incoming phrases and chat lines at the seats. The
// menu is built once by buildMenus, the chat panel on its first showing and then reused, while the
// style panel is kept in no member and is found by its node name. Both message handlers look up a
// seat panel, pass it the content and release the message last.
void NetworkProcessCenter::buildMenus() {
    menuList_ = MenuListLayer::create();
    addChild(menuList_, kMenuZOrder, MenuListLayer::kName);
}

void NetworkProcessCenter::showQuyuView() {
    if (!chatLayer_) {
        chatLayer_ = ChatLayer::create();
        addChild(chatLayer_, kChatZOrder, ChatLayer::kName);
    }
    chatLayer_->showChatAnimation();
}

void NetworkProcessCenter::hideQuyuView() {
    if (chatLayer_) chatLayer_->hideChatAnimation();
}

void NetworkProcessCenter::showChangeColorLayer() {
    // The child's name is the only record of an open panel, so a second request adds no duplicate.
    if (getChildByName(GameSetLayer::kName)) return;
    if (GameSetLayer* panel = GameSetLayer::create()) addChild(panel, kStyleZOrder, GameSetLayer::kName);
}

void NetworkProcessCenter::hideChangeColorLayer() {
    if (auto* panel = dynamic_cast<GameSetLayer*>(getChildByName(GameSetLayer::kName))) panel->setLayerCloseAnima();
}

void NetworkProcessCenter::QuYuCD() {
    if (menuList_) menuList_->startCD();
}

void NetworkProcessCenter::OnQuyuCallback(GameFunnySound* phrase) {
    if (UserFaceInfo* panel = getUserFace(phrase->wChairID)) panel->showUserChatOfQuyu(phrase->cbQuYuIndex);
    phrase->release();
}

void NetworkProcessCenter::OnChatCallback(GameUserChat* chat) {
    for (uint16_t chair = 0; chair < 4; ++chair) {
        UserFaceInfo* panel = getUserFace(chair);
        // Chat carries a user ID rather than a chair, so the four chairs are searched; empty ones
        // give null.
        if (panel && panel->GetUserData()->dwUserID == chat->dwSendUserID) {
            panel->showUserChatContent(chat->szChatMessage);
            break;
        }
    }
    chat->release();
}
