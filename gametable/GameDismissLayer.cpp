/*
 * Shows a running vote on dismissing the table and sends the local player's answer. init finds the
 * widgets in the loaded layout; after that setUserDismissStatus drives the dialog, drawing the
 * seats through showSeat and then starting one of two one-second timers. With no refusal it counts
 * down the vote, and once a seat has refused it counts down to closeView. A vote leaves through
 * tableRequests(), and the pictures change when the next vote state is passed in. The seat nodes
 * carry their user's id as tag, which lets resetUserHeadIcon find the seat for a late head
 * picture.
 */
#include "gametable/GameDismissLayer.h"

#include <string>

#include "app/AppData.h"
#include "app/GlobalUserData.h"
#include "app/ButtonFeedback.h"
#include "app/TouchSwallow.h"
#include "app/Utf8Text.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "gametable/GameTableRequests.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TableSession.h"
#include "gametable/UserFaceInfo.h"
#include "net/protocol/LocalSession.h"
#include "net/protocol/messages/TextMessages.h"

namespace {

constexpr int kNameBudget = 12;
// The two countdowns have separate keys, so either can be stopped without touching the other.
constexpr const char* kVoteKey = "dismissVoteCountdown";
constexpr const char* kCloseKey = "dismissCloseCountdown";
// Where the seats of a table with fewer than four players sit.
constexpr float kThreeSeatX[3] = {400, 640, 880};

std::string voteText(int seconds) { return std::to_string(seconds) + "秒后未操作的玩家默认同意解散"; }
std::string closeText(int seconds) { return std::to_string(seconds) + "秒后界面自动关闭"; }

}  // namespace

GameDismissLayer* GameDismissLayer::create() {
    return engine::autoreleasedIfInitialised(new GameDismissLayer());
}

// A status outside the four named ones, 0 for example, gets the waiting picture.
const char* GameDismissLayer::statusPicture(uint8_t status) {
    switch (status) {
        case kAgreed: return "QELA_Dismiss/qela_dismiss_status_agree.png";
        case kRefused: return "QELA_Dismiss/qela_dismiss_status_refuse.png";
        case kApplied: return "QELA_Dismiss/qela_dismiss_status_apply.png";
        case kOffline: return "QELA_Dismiss/qela_dismiss_status_offline.png";
        default: return "QELA_Dismiss/qela_dismiss_status_wait.png";
    }
}

bool GameDismissLayer::init() {
    if (!Layer::init()) return false;
    setName(kName);
    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    addChild(root);
    screens::swallowAllTouches(this);
    panel_ = engine::ui::Helper::seekByName(root, "AnimaPanel");
    agreeButton_ = dynamic_cast<engine::ui::Widget*>(engine::ui::Helper::seekByName(root, "agreeButton"));
    refuseButton_ = dynamic_cast<engine::ui::Widget*>(engine::ui::Helper::seekByName(root, "jujueButton"));
    countdownLabel_ = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(root, "daojishiLabel"));
    autoCloseLabel_ = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(root, "autoCloseLabel"));
    if (engine::Node* room = engine::ui::Helper::seekByName(root, "fangjianhaoLabel")) room->setVisible(false);
    screens::wireButton(agreeButton_, [this] { sendVote(true); });
    screens::wireButton(refuseButton_, [this] { sendVote(false); });
    // The other methods use these five widgets without null checks, so init fails if one is
    // missing or has another type.
    return panel_ && agreeButton_ && refuseButton_ && countdownLabel_ && autoCloseLabel_;
}

// Hides both buttons right after sending, so the player can't vote twice; the next vote state
// decides in showSeat whether they come back.
void GameDismissLayer::sendVote(bool agree) {
    tableRequests().WeChatUserDismissComfirm(agree);
    setOperatorButtonStatus(false);
}

void GameDismissLayer::setOperatorButtonStatus(bool show) {
    agreeButton_->setVisible(show);
    refuseButton_->setVisible(show);
}

void GameDismissLayer::setUserDismissStatus(const TAVU_GameDissmissInfo* info) {
    voteSeconds_ = static_cast<int32_t>(info->dwLeftSeconds);
    countdownLabel_->setString(voteText(voteSeconds_));
    refused_ = false;
    // Keeps the seat count between 1 and GAME_PLAYER, so a rule value of 0 still shows one seat
    // and a too large one can't run past the last seat.
    const int seats = std::min(std::max(tableSession().getPlayerNumRule(), 1), GAME_PLAYER);
    const uint32_t localUser = protocol::localUser()->dwUserID;
    for (int seat = 0; seat < GAME_PLAYER; ++seat) {
        engine::Node* node = engine::ui::Helper::seekByName(panel_, "UserNode_" + std::to_string(seat));
        if (!node) continue;
        node->setVisible(seat < seats);
        if (seat >= seats) continue;
        // The seat < 3 test guards the three-entry table. With two players the seats go to x 400
        // and 640, and a full table keeps the layout's own positions.
        if (seats < GAME_PLAYER && seat < 3) node->setPositionX(kThreeSeatX[seat]);
        showSeat(seat, info, info->dwUserID[seat] == localUser);
        if (info->cbVoteStatus[seat] == kRefused) refused_ = true;
    }
    // Stops the countdown of the previous state first: a refusal must leave it stopped, and
    // otherwise it starts afresh from the new seconds.
    unschedule(kVoteKey);
    if (refused_) {
        countdownLabel_->setVisible(false);
        // Must come after the seat loop, because showSeat may just have shown the buttons for a
        // local player who hasn't voted yet.
        setOperatorButtonStatus(false);
        autoCloseLabel_->setVisible(true);
        autoCloseLabel_->setString(closeText(kCloseSeconds));
        // The first tick comes a second later, so the text above already shows 3; the ticks then
        // show 2, 1 and 0, and the one reaching 0 closes the dialog.
        closeSeconds_ = kCloseSeconds;
        unschedule(kCloseKey);
        schedule([this](float dt) { setCloseCountdown(dt); }, 1.0f, kCloseKey);
    } else {
        schedule([this](float dt) { setDismissCountdown(dt); }, 1.0f, kVoteKey);
    }
}

// The seat's node must exist, which the caller has checked; the parts inside it are optional and
// skipped when absent.
void GameDismissLayer::showSeat(int seat, const TAVU_GameDissmissInfo* info, bool localSeat) {
    engine::Node* node = engine::ui::Helper::seekByName(panel_, "UserNode_" + std::to_string(seat));
    node->setTag(static_cast<int>(info->dwUserID[seat]));
    if (engine::Node* holder = engine::ui::Helper::seekByName(node, "userHeadSprite")) showHead(holder, info->dwUserID[seat]);
    if (auto* name = dynamic_cast<engine::ui::Text*>(engine::ui::Helper::seekByName(node, "userNameLabel"))) {
        name->setString(subTextStringForLenUTF8(info->szNickName[seat], kNameBudget));
    }
    const uint8_t status = info->cbVoteStatus[seat];
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(engine::ui::Helper::seekByName(node, "ImgStatus"))) {
        image->loadTexture(statusPicture(status), engine::TextureResType::PLIST);
    }
    // Other players' seats have no say over the buttons, and an offline status for the local seat
    // leaves them as they were.
    if (!localSeat || status == kOffline) return;
    setOperatorButtonStatus(status != kAgreed && status != kRefused && status != kApplied);
}

// Empties the holder first so that repeated states don't stack pictures. Without a cached picture
// the holder stays empty until resetUserHeadIcon is called for that user.
void GameDismissLayer::showHead(engine::Node* holder, uint32_t userId) {
    holder->removeAllChildren();
    if (AppData::GetInstance()->getLogonKind() != 1) return;
    if (engine::Sprite* head = UserFaceInfo::cachedHeadSprite(userId)) holder->addChild(head);
}

void GameDismissLayer::resetUserHeadIcon(uint32_t userId) {
    for (int seat = 0; seat < GAME_PLAYER; ++seat) {
        engine::Node* node = engine::ui::Helper::seekByName(panel_, "UserNode_" + std::to_string(seat));
        // Compares as int because showSeat stored the id with the same cast, so ids too large for
        // a positive int still match.
        if (!node || node->getTag() != static_cast<int>(userId)) continue;
        if (engine::Node* holder = engine::ui::Helper::seekByName(node, "userHeadSprite")) showHead(holder, userId);
    }
}

// Reaching 0 neither closes the dialog nor sends a vote. From 2 the ticks show 1 and 0, and the
// third one just stops the timer.
void GameDismissLayer::setDismissCountdown(float) {
    if (voteSeconds_ < 1) {
        unschedule(kVoteKey);
        return;
    }
    --voteSeconds_;
    countdownLabel_->setString(voteText(voteSeconds_));
}

void GameDismissLayer::setCloseCountdown(float) {
    if (closeSeconds_ > 0) {
        --closeSeconds_;
        autoCloseLabel_->setString(closeText(closeSeconds_));
    }
    // Tested after the decrement, not as its else branch, so the tick that shows 0 also closes.
    // closeView comes last because the layer may be gone afterwards.
    if (closeSeconds_ <= 0) {
        unschedule(kCloseKey);
        closeView();
    }
}

void GameDismissLayer::closeView() {
    if (NetworkProcessCenter* table = NetworkProcessCenter::GetInstance()) {
        // The table has to drop its pointer before the removal below, which may destroy this
        // layer.
        table->forgetDismissLayer(this);
    }
    removeFromParent();
}
