// The table scene's seats and the state the game server reports outside the round flow: the
// status messages on entering a table, players sitting down, leaving and getting ready, the
// table information, the table's system messages, and where the seat panels sit.
#include <algorithm>
#include <limits>

#include "app/AppData.h"
#include "app/GlobalUserData.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"
#include "gametable/GameTableRequests.h"
#include "gametable/GameTypeSelectLayer.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/OperateNofifyControl.h"
#include "gametable/SparrowCardLayer.h"
#include "gametable/TableSession.h"
#include "gametable/TimerBackLayer.h"
#include "gametable/TAVU_NoticeLayer.h"
#include "gametable/UserFaceInfo.h"
#include "gametable/WeChat_PromptLayer.h"
#include "net/protocol/LocalSession.h"
#include "net/protocol/messages/GameOperateNotify.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/room/ReceiverRegistry.h"
#include "net/protocol/room/TableControl.h"
#include "rules/TileCodes.h"

namespace {

constexpr uint8_t kStatusFree = 2;
constexpr uint8_t kStatusReady = 3;
constexpr uint8_t kStatusPlaying = 4;
constexpr uint8_t kStatusLookOn = 5;
constexpr uint8_t kStatusOffline = 6;

}  // namespace

// The argument is a view seat, not a server chair; viewSeatOf turns one into the other. Seat 1 has
// no case of its own and shares the default with any other value.
engine::Vec2 NetworkProcessCenter::seatPanelPosition(int viewSeat) {
    // Beside each seat's hand, clear of every seat's tiles.
    switch (viewSeat) {
        case 0: return engine::Vec2(1226, 450);
        case 2: return engine::Vec2(54, 450);
        case 3: return engine::Vec2(313, 672);
        default: return engine::Vec2(104, 200);
    }
}

// --- status messages --------------------------------------------------------------------------

void NetworkProcessCenter::GameSceneOfStatusFree(GameStatusFree* status) {
    roundInProgress_ = false;
    // The panels are rebuilt first, because the owner icons below are set on the panels that
    // getUserFace finds.
    rebuildSeatPanels();
    refreshUserScore();
    ShowGameStatsText(0);
    ClearMagicCardInfo();
    if (tableInfo_) {
        for (uint16_t chair = 0; chair < 4; ++chair) {
            if (UserFaceInfo* panel = getUserFace(chair)) {
                panel->showRoomOwnerIcon(panel->GetUserData()->dwUserID == tableInfo_->dwOwnerUserID);
            }
        }
        // The owner's buttons need tableInfo_. When it arrives after this status,
        // WeChatGameTagUserInfo shows them instead, so both places check the owner and whether the
        // match has started.
        if (tableSession().GetGameMode() == 1 && tableInfo_->dwOwnerUserID == protocol::localUser()->dwUserID) {
            tableSession().SetCreateTableRule(tableInfo_->TableRule);
            if (!matchStarted_) ShowRoomOwnerBtn();
        }
    }
    showPlayerIpConflictTips();
    tableRequests().SendUserReady();
    status->release();
}

void NetworkProcessCenter::GameSceneOfStatusChip(GameStatusChip* status) {
    // Stops the scene's running sequences before clearRound, so a dice, deal or result step
    // scheduled earlier cannot fire into the state restored here.
    stopAllActions();
    clearRound();
    roundInProgress_ = true;
    markMatchRunning();
    cardLast_ = getGameType() == 0 ? kWallTiles : kWallTiles - 1;
    timerLayer_->SetLastCardsNum(cardLast_);
    rebuildSeatPanels();
    for (uint16_t chair = 0; chair < 4; ++chair) {
        UserFaceInfo* panel = getUserFace(chair);
        // Pao shows just for seats that have chosen, so a choice of 0 is told apart from no choice
        // yet.
        if (panel && status->cbPaoChosen[chair] != 0) {
            panel->showPaoType(true, status->cbFirstPao[chair], status->cbSecondPao[chair], getGameType(),
                               tableSession().getGameCity());
        }
    }
    captureUserList();
    refreshUserScore();
    hidePlayerIpConflictTips();
    bankerUser_ = status->wBankerUser;
    showBankerMark(bankerUser_);
    cardLayer_->setBankerUser(bankerUser_);
    uint16_t local = getLocalChair();
    // The range check comes before the index, as a local chair above 3 has no entry. A player who
    // chose before coming back waits with text 3, as after SendChip; otherwise the choice opens.
    if (local <= 3 && status->cbPaoChosen[local] != 0) {
        ShowGameStatsText(3);
        cardLayer_->setGameStage(STAGE_IDLE);
    } else {
        if (!paoLayer_) {
            paoLayer_ = GameTypeSelectLayer::create();
            addChild(paoLayer_, 100);
        }
        cardLayer_->setGameStage(STAGE_CHOOSE_PAO);
        paoLayer_->showXiaPaoViewState(true);
    }
    status->release();
}

// Rebuilds a round in progress from one record: seats and banker, then seen tiles, then melds,
// rivers and hands, then the turn, ting and any open offer. The order matters, because the ting
// check and presentNotice count the tiles of the hand already laid out.
void NetworkProcessCenter::GameSceneOfStatusPlay(GameStatusPlay* status) {
    stopAllActions();
    clearRound();
    roundInProgress_ = true;
    markMatchRunning();
    const uint16_t local = getLocalChair();
    const uint16_t current = status->wCurrentUser;
    cardLast_ = status->cbLeftCardCount;
    magicCard_ = status->cbMagicCard;
    cardLayer_->setMagicCard(magicCard_);
    timerLayer_->SetLastCardsNum(cardLast_);
    rebuildSeatPanels();
    captureUserList();
    refreshUserScore();
    hidePlayerIpConflictTips();
    UpdateMagicCardInfo(magicCard_);
    bankerUser_ = status->wBankerUser;
    showBankerMark(bankerUser_);
    cardLayer_->setBankerUser(bankerUser_);
    timerLayer_->showTimeClockWithChair(current);

    bool showsDiscard = status->cbOutCardData != 0 && status->wOutCardUser <= 3;
    if (local <= 3) seenTiles_.CutCards(status->cbCardData[local], status->cbCardCount[local]);
    for (uint16_t chair = 0; chair < 4; ++chair) {
        seenTiles_.CutCards(status->cbDiscardCard[chair], status->cbDiscardCount[chair]);
        for (int m = 0; m < std::min<int>(status->cbWeaveCount[chair], rules::MAX_WEAVE); ++m) {
            const tagWeaveItem& weave = status->WeaveItemArray[chair][m];
            // A peng accounts for 3 copies of its tile, any other meld here for 4.
            seenTiles_.CutPengCards(weave.cbCenterCard, weave.wKindOfWeave == rules::ACT_PENG ? 3 : 4);
        }
    }
    if (current == local) seenTiles_.CutCard(status->cbSendCardData);
    // Counted on its own while it still lies in the middle with no tile drawn since; with a drawn
    // tile the sprite is removed below.
    if (showsDiscard && status->cbSendCardData == 0) seenTiles_.CutCard(status->cbOutCardData);

    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (status->cbListenStatus[chair] == 0) continue;
        if (UserFaceInfo* panel = getUserFace(chair)) panel->ShowTingCardSprite(true);
        cardLayer_->SetListenUser(chair, true);
    }
    for (uint16_t chair = 0; chair < 4; ++chair) {
        SparrowCardControl* control = cardLayer_->controlOfChair(chair);
        if (!control) continue;
        control->OffLineDisplayPengCardFromRecord(status->WeaveItemArray[chair], status->cbWeaveCount[chair]);
        // The counts come from the message, so they are capped at the array sizes before the
        // controls get them.
        control->OffLineDisplayOutCard(status->cbDiscardCard[chair],
                                       std::min<int>(status->cbDiscardCount[chair], static_cast<int>(sizeof status->cbDiscardCard[chair])));
        control->OffLineDisplayHandCard(status->cbCardData[chair],
                                        std::min<int>(status->cbCardCount[chair], static_cast<int>(sizeof status->cbCardData[chair])),
                                        false);
    }
    if (showsDiscard) showDiscardInMiddle(status->wOutCardUser, status->cbOutCardData);
    if (current <= 3) {
        if (status->cbSendCardData != 0) {
            removeShownDiscard();
            cardLayer_->OnSendCard(current, current == local ? status->cbSendCardData : 0);
        } else {
            cardLayer_->SetLastHandCardPos(current);
        }
    }
    SparrowCardControl* localSeat = cardLayer_->getLocalControl();
    uint8_t mask = static_cast<uint8_t>(status->wActionMask & 0xFF);
    // Two steps of ting: listening means declared, finished means that the discard after it was
    // made as well. Listening without finished can still be cancelled.
    bool listening = local <= 3 && status->cbListenStatus[local] != 0;
    bool finished = local <= 3 && status->cbListenFinish[local] != 0;
    if (current == local) {
        removeShownDiscard();
        isOutCard_ = true;
        cardLayer_->setGameStage(STAGE_DISCARD);
        if (status->cbSendCardData == 0) cardLayer_->GameStartAnalyseTingCard();
        if (listening && !finished) {
            // The server's mask is put away for CancelBaotingStatue, with the ting bit added so
            // that ting can be chosen again. Clearing mask then keeps the offer at the end from
            // showing while the ting is still open.
            setTingBackup(static_cast<uint8_t>(mask | rules::ACT_LISTEN), status->cbActionCard);
            mask = 0;
            cardLayer_->SetBaoTingStatue();
            cancelTingButton_->setVisible(true);
        }
    } else if (current <= 3) {
        isOutCard_ = false;
        cardLayer_->setGameStage(STAGE_WAIT);
    }
    isNeedAutoOutCard_ = true;
    if (finished) {
        isNeedAutoOutCard_ = false;
        localSeat->FinishBaoTingStatue();
        if (current == local) {
            RefreshHuCardPrompt(status->cbSendCardData);
            bool win = (mask & rules::ACT_CHI_HU) != 0;
            if (win) isOutCard_ = false;
            // With a drawn tile the finished hand plays itself: after kAutoKongDelay when the mask
            // holds a kong, after 1.5 otherwise, a win included. Without a drawn tile no automatic
            // step is scheduled.
            if (status->cbSendCardData != 0) {
                if (win) cardLayer_->setGameStage(STAGE_WIN_PENDING);
                scheduleAutoPlay((mask & rules::ACT_GANG) ? kAutoKongDelay : 1.5f, [this] { TrusteeshipOutCard(); });
            }
        } else {
            RefreshHuCardPrompt(0);
        }
    } else if (isOutCard_ && cardLayer_->getGameStage() == STAGE_DISCARD) {
        // An open ting keeps its state from above; a hand that has not declared may get the ting
        // bit here, which the offer below then shows.
        if (!listening) {
            addListenAction(mask);
            RefreshHuCardPrompt(status->cbSendCardData);
        }
    } else {
        isNeedAutoOutCard_ = false;
        cardLayer_->CheckTingCard();
        RefreshHuCardPrompt(0);
    }
    if (mask != 0) {
        GameOperateNotify* notice = GameOperateNotify::createWithNoAutoRelease();
        notice->wActionMask = mask;
        notice->wTargetUser = local;
        notice->setOperateNotifyCard(status->cbActionCard);
        notice->setGangActionCard(status->cbActionCard);
        // On the player's own turn the notice lets presentNotice look for kongs in the hand; on
        // another's turn it stands for a claim. presentNotice releases it.
        notice->setIsForMe(current == local);
        presentNotice(notice);
    }
    status->release();
}

void NetworkProcessCenter::GameSceneOfStatusGameEnd(GameStatusEnd* status) {
    stopAllActions();
    // Automatic steps run on actionNode_, so they are stopped there, apart from the scene's own
    // actions. This status does not go through clearRound, which would stop them otherwise.
    actionNode_->stopAllActions();
    cardLayer_->ClearRoundStatusWithRetention();
    CloseNotifyControl();
    roundInProgress_ = false;
    magicCard_ = status->cbMagicCard;
    cardLayer_->setMagicCard(magicCard_);
    bankerUser_ = status->wBankerUser;
    markMatchRunning();
    rebuildSeatPanels();
    captureUserList();
    refreshUserScore();
    hidePlayerIpConflictTips();
    UpdateMagicCardInfo(magicCard_);
    showBankerMark(bankerUser_);
    cardLayer_->setBankerUser(bankerUser_);
    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (UserFaceInfo* panel = getUserFace(chair)) {
            panel->showPaoType(true, status->cbFirstPao[chair], status->cbSecondPao[chair], getGameType(),
                               tableSession().getGameCity());
        }
    }
    cardLayer_->setGameStage(STAGE_IDLE);
    status->release();
}

// --- seats ------------------------------------------------------------------------------------

void NetworkProcessCenter::UserEnterTable(GlobalUserData* user) {
    if (!user || user->wChairID > 3) return;
    // An existing panel for the chair is kept, so a repeated enter message does not stack a second
    // one.
    if (!getUserFace(user->wChairID)) addSeatPanel(user);
    if (!roundInProgress_) showPlayerIpConflictTips();
}

void NetworkProcessCenter::UserExitTable(uint16_t chairID) {
    if (chairID > 3) return;
    removeChildByTag(UserFaceInfo::kTagBase + chairID);
    // The tips are refreshed outside a round; once the match is over, players leaving no longer
    // bring them up.
    if (!roundInProgress_ && !matchOver_) showPlayerIpConflictTips();
}

void NetworkProcessCenter::UserStatueUpdate(uint16_t chairID, uint8_t status) {
    UserFaceInfo* panel = getUserFace(chairID);
    if (!panel) return;
    // Ready and the free states also clear the offline mark, while going offline leaves the ready
    // mark as it was.
    switch (status) {
        case kStatusReady:
            panel->showUserReady(true);
            panel->showUserOffLine(false);
            break;
        case kStatusFree:
        case kStatusLookOn:
            panel->showUserReady(false);
            panel->showUserOffLine(false);
            break;
        case kStatusOffline: panel->showUserOffLine(true); break;
        case kStatusPlaying:
        default: break;
    }
}

void NetworkProcessCenter::WeChatSingleBureauReady(TAVU_SingleBureauReady* ready) {
    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (UserFaceInfo* panel = getUserFace(chair)) panel->showUserReady(ready->cbReady[chair] != 0);
    }
    ready->release();
}

void NetworkProcessCenter::WeChatGameUpDataUserRoomCard(GameUserProps* props) {
    GlobalUserData* local = protocol::localUser();
    // The room card count is stored when the message is about the local user and the logon kind is
    // 1; otherwise the message is just released.
    if (props->dwUserID == local->dwUserID && AppData::GetInstance()->getLogonKind() == 1) {
        AppData::GetInstance()->setRoomCard(static_cast<int32_t>(props->dwRoomCard));
    }
    props->release();
}

void NetworkProcessCenter::WeChatGameTagUserInfo(TAVU_GameTableUserInfo* info) {
    // The new message becomes tableInfo_ and is not released at the end of this method. The
    // previous one is released here, so pointers into it must not be kept across a call.
    if (tableInfo_) tableInfo_->release();
    tableInfo_ = info;  // kept as the current table information
    matchStarted_ = info->wPlayedCount != 0;
    // This clears matchOver_ but does not set it: at 3 of 8 rounds it goes false, at 8 of 8 it
    // stays as it was.
    if (info->wPlayedCount != info->TableRule.wPlayCount) matchOver_ = false;
    TableSession& session = tableSession();
    session.rememberRoom(info->dwTableID);
    const CMD_GF_CreateTable_QE& rule = info->TableRule;
    session.setGameType(rule.wGameType != 0 ? 1 : 0);
    session.setGameCity(rule.wGameCity != 0 ? 1 : 0);
    // The position in the array says which rule a word is, so the order must stay. The card layer
    // gets the member copy, not this local array, which ends with the method.
    const uint16_t words[rules::TABLE_RULE_WORDS] = {rule.wGameCity, rule.wPlayCount, rule.wGameType, rule.wQueMen,
                                                     rule.wKaZi,     rule.wDaJiangMo, rule.wLianJiu,  rule.wBanBanGao};
    std::copy(std::begin(words), std::end(words), tableRule_.begin());
    cardLayer_->setTableRule(tableRule_.data());
    SetRoomNumAndPlayCount();
    setWanfaType();
    if (matchStarted_) {
        RemoveWeChatBtn();
    } else if (!roundInProgress_ && info->dwOwnerUserID == protocol::localUser()->dwUserID) {
        // The information may come after the free table's status.
        ShowRoomOwnerBtn();
    }
    refreshUserScore();
    for (uint16_t chair = 0; chair < 4; ++chair) {
        if (UserFaceInfo* panel = getUserFace(chair)) {
            panel->showRoomOwnerIcon(panel->GetUserData()->dwUserID == info->dwOwnerUserID);
        }
    }
    if (info->dwCountdown != 0) {
        // Capped before the cast to int: 3000000000 would not fit and becomes 2147483647. A
        // countdown of 0 takes the prompt away instead.
        const uint32_t seconds = std::min<uint32_t>(info->dwCountdown, std::numeric_limits<int>::max());
        WeChat_PromptLayer::createToLayer(static_cast<int>(seconds), this);
    } else {
        WeChat_PromptLayer::removeFromLayer(this);
    }
}

// --- messages ---------------------------------------------------------------------------------

void NetworkProcessCenter::TabaleSystemMessage(GameMessage* message) {
    RoomScreens* screens = ReceiverRegistry::instance().getScreens();
    // The message type is a set of bits: close is tested before eject, and the info bit is looked
    // at separately, so one message can both close the table and add a notice.
    if (message->wMessageType & protocol::room::SMT_CLOSE_GAME) {
        if (table_) table_->setIsTableLeft(true);
        const bool dissolvedByOwner = ownerDissolving_ && !matchStarted_;
        // With matchOver_ set, a connection that drops from here on leads out of the table, not to
        // a reconnect.
        matchOver_ = true;
        if (tableSession().GetGameMode() != 1) {
            tableRequests().sendLeftGamePacket();
        } else if (dissolvedByOwner) {
            // The owner asked for it: no notice, straight back.
            message->release();
            // The message is released before the scene goes away, and the return keeps the release
            // at the end from running a second time.
            leaveTableScene();
            return;
        }
        if (screens) screens->showPrompt(message->szContent, protocol::kActionPopGameScene);
    } else if ((message->wMessageType & protocol::room::SMT_EJECT) && screens) {
        screens->showPrompt(message->szContent, "");
    }
    if (message->wMessageType & protocol::room::SMT_INFO) showTableNotice(message->szContent);
    message->release();
}

void NetworkProcessCenter::showTableNotice(const std::string& text) {
    // The server greets whoever sits down or looks on; those lines are not worth the strip.
    if (text.empty() || text.find("欢迎你") != std::string::npos || text.find("观看您游戏") != std::string::npos) return;
    if (!noticeStrip_) {
        noticeStrip_ = TAVU_NoticeLayer::create();
        addChild(noticeStrip_, kNoticeZOrder, TAVU_NoticeLayer::kName);
    }
    noticeStrip_->setVisible(true);
    noticeStrip_->addMessage(text);
}

void NetworkProcessCenter::OnEnterForegroundGameEnd() {
    roundInProgress_ = false;
    if (tableSession().GetGameMode() == 1) matchOver_ = true;
    if (RoomScreens* screens = ReceiverRegistry::instance().getScreens()) {
        screens->showPrompt("本局已经结束，请退出房间后重新进入", protocol::kActionPopGameScene);
    }
}

// During a match, onServerDropped starts a reconnect when the count is 0; at 1, with none under
// way, it goes to socketReconnetTimeOut instead. Resetting the count gives the next drop a full
// reconnect again.
void NetworkProcessCenter::ServerReConnectSuccese() { reconnectAttempts_ = 0; }
