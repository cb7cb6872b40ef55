// What the owner of a private room has at the free table before the first round: the dissolve
// button (no room card is charged) and the invite button, which shares the room to WeChat with a
// link that brings a friend straight into it.
#include "app/ButtonFeedback.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "gametable/GameControl.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TableSession.h"
#include "net/protocol/messages/TableMessages.h"
#include "share/RoomInvitation.h"

namespace {

// Gives the free table its two owner buttons, takes them away again, and puts together the room
// invitation. Both the showing and the removal act only in game mode 1. The invite button stores a
// share type and then builds the invitation from the room's share texts and tableInfo_, while the
// dissolve button only asks a question tied to an event.
constexpr const char* kInvitePicture = "QELA_Game/qela_game_btn_yaoqing.png";
constexpr const char* kDissolvePicture = "QELA_Game/qela_game_btn_jiesan.png";
constexpr float kOwnerButtonOffset = 190;
constexpr float kOwnerButtonY = 250;
constexpr int kOwnerButtonZOrder = 9;

}  // namespace

void NetworkProcessCenter::ShowRoomOwnerBtn() {
    // inviteButton_ stands for the pair, so repeated calls add no second set.
    if (tableSession().GetGameMode() != 1 || inviteButton_ != nullptr) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    inviteButton_ = screens::createFrameButton(kInvitePicture, kInviteButtonName);
    inviteButton_->setPosition(engine::Vec2(visible.width / 2 + kOwnerButtonOffset, kOwnerButtonY));
    screens::wireButton(inviteButton_, [this] { InviteFriendsCallback(); });
    addChild(inviteButton_, kOwnerButtonZOrder);
    dissolveButton_ = screens::createFrameButton(kDissolvePicture, kDissolveButtonName);
    // The buttons mirror each other about the centre: at a visible width of 1280 they sit at x 450
    // and 830.
    dissolveButton_->setPosition(engine::Vec2(visible.width / 2 - kOwnerButtonOffset, kOwnerButtonY));
    screens::wireButton(dissolveButton_, [] { tableSession().askQuestion(kAskDissolveText, kDissolveRoomEvent); });
    addChild(dissolveButton_, kOwnerButtonZOrder);
}

void NetworkProcessCenter::RemoveWeChatBtn() {
    if (tableSession().GetGameMode() != 1) return;
    ClearGameStatsText();
    // Pointers to the members are used so that the reset reaches them; a stale inviteButton_ would
    // keep ShowRoomOwnerBtn from building the buttons again.
    for (engine::ui::Button** button : {&inviteButton_, &dissolveButton_}) {
        if (*button == nullptr) continue;
        (*button)->removeFromParent();
        *button = nullptr;
    }
}

void NetworkProcessCenter::InviteFriendsCallback() {
    // Must come first, as CommonInviteFunctions reads the share type back from GameControl.
    GameControl::GetInstance()->setShareType(kShareTypeWeChat);
    CommonInviteFunctions();
}

void NetworkProcessCenter::CommonInviteFunctions() {
    if (!tableInfo_) return;
    GameControl* control = GameControl::GetInstance();
    const ShareTexts& room = control->getRoomShareTexts();
    const CMD_GF_CreateTable_QE& rule = tableInfo_->TableRule;
    // The values are matched by position, so their order must follow InvitationRule.
    const InvitationRule words{rule.wGameCity, rule.wPlayCount, rule.wGameType, rule.wQueMen,
                               rule.wKaZi,     rule.wDaJiangMo, rule.wLianJiu,  rule.wBanBanGao};
    shareRoomInvitation(makeRoomInvitation({room.title, room.detail, room.image, room.link}, tableInfo_->dwTableID,
                                           words, control->getShareType()));
}
