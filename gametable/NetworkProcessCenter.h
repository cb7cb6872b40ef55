#pragma once
// The controller of the table scene. The game-server client hands it every game command as a
// message object (it releases each one); it drives the tile layer with the local hand, the seat
// panels, the operation buttons and the turn indicator through one round after another, and sends
// the player's choices back. One instance exists while the player sits at a table (GetInstance).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "gametable/SeenTileCounter.h"
#include "gametable/TableSceneControl.h"
#include "gametable/TableStage.h"
#include "net/protocol/room/RoomReceivers.h"
#include "rules/RuleRecords.h"
#include "rules/TableSetup.h"

namespace engine {
class EventListenerCustom;
class Label;
class Node;
class Scene;
class Sprite;
namespace ui {
class Button;
}
namespace armature {
class Armature;
}
}  // namespace engine

class ActionSpriteCard;
class ChatLayer;
class GameDismissLayer;
class GameTypeSelectLayer;
class MenuListLayer;
class TableVoice;
class HupaiPromptLayer;
class OperateNofifyControl;
class SparrowCardLayer;
class TAVU_NoticeLayer;
class TableControl;
class TimerBackLayer;
class UserFaceInfo;

class NetworkProcessCenter : public engine::Layer, public TableSceneReceiver, public TableSceneControl {
public:
    // Timings of the round flow, in seconds.
    static constexpr float kDiceDelay = 1.0f;
    static constexpr float kDealDelay = 1.0f;
    static constexpr float kDiceShown = 2.0f;
    static constexpr float kRoundResultDelay = 2.0f;
    static constexpr float kAutoDiscardDelay = 0.5f;
    static constexpr float kAutoWinDelay = 1.0f;
    static constexpr float kAutoKongDelay = 5.0f;
    static constexpr float kIpFrameHideDelay = 3.0f;
    static constexpr int kWallTiles = 136;
    static constexpr uint16_t kNoChair = 0xFFFF;
    static constexpr const char* kInviteButtonName = "yaoqingButton";
    static constexpr const char* kDissolveButtonName = "jiesuanButton";
    static constexpr const char* kRoundResultName = "GameOneEndLayer";
    static constexpr int kRoundResultZOrder = 100;

    // The round result at the end of a round, installed by the results screens: it gets the end
    // message (not retained) and returns a node.
    using RoundResultFactory = std::function<engine::Node*(const class GameEndInfo& end)>;
    static void setRoundResultFactory(RoundResultFactory factory);
    // The match result after the last round (or a dismissal), opened from the round result; none
    // until the results screens install theirs.
    static constexpr const char* kMatchResultName = "GameAllEndLayer";
    // Over every table control and dialog (the corner menu, the chat panel and the dismiss vote
    // lie higher than 20): the match is over and this is what the player acts on.
    static constexpr int kMatchResultZOrder = 102;
    using MatchResultFactory = std::function<engine::Node*()>;
    static void setMatchResultFactory(MatchResultFactory factory);
    void showGameAllEndLayer();

    // The table scene: an engine scene holding one NetworkProcessCenter layer.
    static engine::Scene* createScene(TableControl* table);
    static NetworkProcessCenter* create(TableControl* table);
    static NetworkProcessCenter* GetInstance() { return instance_; }
    bool initWithTable(TableControl* table);
    ~NetworkProcessCenter() override;
    void onEnter() override;
    void onExit() override;

    // --- TableSceneReceiver: game commands -----------------------------------------------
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
    // The room closed, a one-button prompt, or a line for the notice strip.
    void TabaleSystemMessage(GameMessage* message) override;
    void UserEnterTable(GlobalUserData* user) override;
    void UserExitTable(uint16_t chairID) override;
    void UserStatueUpdate(uint16_t chairID, uint8_t status) override;
    void OnEnterForegroundGameEnd() override;
    void ServerReConnectSuccese() override;

    // --- TableSceneControl: what the session controller asks of the table ------------------
    bool isMatchStarted() const override { return matchStarted_; }
    bool isMatchOver() const override { return matchOver_; }
    bool isRoundInProgress() const override { return roundInProgress_; }
    void onServerDropped() override;
    void quitTable() override { quitGame(); }
    void leaveTableScene() override;
    void refreshTileStyle() override;
    void refreshDeskBackground() override;

    // --- room information --------------------------------------------------------------------
    // The room number and the rounds played, and the rule text (once per scene).
    // The owner's dissolve and invite buttons at the free table ("jiesuanButton", "yaoqingButton");
    // they go when the match starts (NetworkProcessCenterOwner.cpp).
    void ShowRoomOwnerBtn();
    void RemoveWeChatBtn();
    void InviteFriendsCallback();
    void CommonInviteFunctions();
    void SetRoomNumAndPlayCount();
    void setWanfaType();

    // --- player actions --------------------------------------------------------------------
    void SendChip(uint8_t firstPao, uint8_t secondPao);
    void continueGame();
    // Leaving the table: standing up after the match, asking for a dismiss vote once it has
    // started, the owner dissolving the room or another player leaving it before that.
    void quitGame();
    // The cancel-ting button.
    void CancelBaotingStatue();
    void sendOutCard(uint8_t card);
    void sendOperate(uint8_t card, uint16_t code);

    // --- services to the table's parts -----------------------------------------------------
    int32_t GetCardLeft(uint8_t cardIndex) const { return seenTiles_.GetCardLeft(cardIndex); }
    void ShowHuCardPrompt(const rules::tagTingCardResult& result);
    void RefreshHuCardPrompt(uint8_t card);
    void CloseHuCardPrompt();
    bool isHuCardPromptShown() const;
    void ShowGameStatsText(int kind);
    void ClearGameStatsText();
    void ChangeGameStage(int stage);
    void RemoveTingCardFlag();
    // The kong button with several choices: the hand offers only the kong tiles.
    void SelectGangCardAtMutable();
    // Cancels the pending automatic play.
    void TrusteeshipOutCardFinish();
    void CloseNotifyControl();
    const uint16_t* GetGameRule() const { return tableRule_.data(); }
    void ShowAnimation(int viewSeat, const std::string& movement);
    // A table notice runs in the strip over the table (made on first use); greetings are dropped.
    static constexpr int kNoticeZOrder = 100;
    void showTableNotice(const std::string& text);
    // Offer buttons coming up cut short any effect still playing.
    void endClaimEffects();
    // The ting discard was made: the hand stays locked, the cancel button goes.
    void onTingDiscardMade();
    // The pass button was pressed: a hand locked by ting still discards its drawn tile.
    void onOwnOfferPassed() { afterOwnOfferPassed(); }
    // The offer that was pending when ting was chosen, offered again if the ting is cancelled.
    void setTingBackup(uint8_t mask, uint8_t card) {
        actionMaskBackUp_ = mask;
        operateCardBackup_ = card;
    }
    void reduceCardLast(int tiles);
    void showUserIpFrame();
    void addDelayIpFrame();
    void showPlayerIpConflictTips();
    void hidePlayerIpConflictTips();
    void refreshUserScore();
    // Styles chosen while the table is shown.
    void ChangeCardRes(int resType);
    void ChangeDeskRes(int deskType);

    // --- leaving and the dismiss vote (NetworkProcessCenterDismiss.cpp) ----------------------
    static constexpr const char* kDismissOrderEvent = "QELA_EVENT_DISMISSGAME_ORDER";
    static constexpr const char* kDissolveRoomEvent = "TAVU_WECHAT_DISSOLVE_ROOM";
    static constexpr const char* kAgreeEndEvent = "TAVU_EVENT_USER_AGREE_END";
    static constexpr const char* kRefuseEndEvent = "TAVU_EVENT_USER_NOTAGREE_END";
    static constexpr const char* kAskDismissText = "确定要解散游戏吗";
    static constexpr const char* kAskDissolveText = "牌局开始前房主解散房间，不扣除房卡";
    static constexpr int kDismissZOrder = 101;
    void SendDismissGameOrder();
    void EventDissolveGameRoom();
    void SendUserAgreeToEndGame();
    void SendUserNotAgreeToEndGame();
    GameDismissLayer* getDismissLayer() const { return dismissLayer_; }
    // The dialog is going away (it closes itself after a refusal).
    void forgetDismissLayer(GameDismissLayer* layer);
    // A head picture arrived: shown in the dismiss dialog too.
    void setTrusteeUserHeadIcon(uint32_t userId);

    // --- menu, quick chat and styles (NetworkProcessCenterChat.cpp) ---------------------------
    static constexpr int kChatZOrder = 100;
    static constexpr int kMenuZOrder = 90;
    static constexpr int kStyleZOrder = 20;
    void showQuyuView();
    void hideQuyuView();
    void showChangeColorLayer();
    void hideChangeColorLayer();
    void QuYuCD();
    MenuListLayer* getMenuList() const { return menuList_; }

    // --- voice messages (NetworkProcessCenterVoice.cpp) ---------------------------------------
    // The seat of the player on the chair shows (or stops) the horn.
    void UserSpeak(uint16_t chair);
    void UserSpeakFinish(uint16_t chair);
    TableVoice* getVoice() const { return voice_.get(); }

    // --- state -----------------------------------------------------------------------------
    bool getIsOutCard() const { return isOutCard_; }
    void setIsOutCard(bool may) { isOutCard_ = may; }
    bool getIsNeedAutoOutCard() const { return isNeedAutoOutCard_; }
    void setIsNeedAutoOutCard(bool need) { isNeedAutoOutCard_ = need; }
    int getCardLast() const { return cardLast_; }
    uint16_t getBankerUser() const { return bankerUser_; }
    // The latest table information (room, rounds, rule, match statistics), or null.
    const TAVU_GameTableUserInfo* getTableInfo() const { return tableInfo_; }
    uint8_t getMagicCard() const { return magicCard_; }
    bool getIsRoundInProgress() const { return roundInProgress_; }
    bool getIsMatchStarted() const { return matchStarted_; }
    bool getIsMatchOver() const { return matchOver_; }
    int getGameType() const;
    bool isTingAllowed() const;
    const uint8_t* getKongChoices() const { return kongChoices_.data(); }
    uint16_t getLocalChair() const;
    uint16_t viewSeatOf(uint16_t chair) const;
    // Where a view seat's panel sits (the replay seats its panels the same way).
    static engine::Vec2 seatPanelPosition(int viewSeat);

    SparrowCardLayer* getCardLayer() const { return cardLayer_; }
    OperateNofifyControl* getNotifyControl() const { return notifyControl_; }
    TimerBackLayer* getTimerLayer() const { return timerLayer_; }
    UserFaceInfo* getUserFace(uint16_t chair) const;
    engine::Node* getActionNode() const { return actionNode_; }
    ActionSpriteCard* getShownDiscard() const { return shownDiscard_; }

private:
    NetworkProcessCenter();
    static NetworkProcessCenter* instance_;

    // the table's own events, listened to while it is on screen
    void addTableEventListeners();
    void removeTableEventListeners();
    void buildMenus();
    void startVoice();
    void stopVoice();
    void closeRoomAfterNotice(GameMessage* message);

    // scene building
    void addSeatPanel(GlobalUserData* user);
    void rebuildSeatPanels();
    void captureUserList();
    std::vector<GlobalUserData*> seatedUsers() const;
    void syncCardLayerSettings();
    // round flow
    void clearRound();
    void showDice(uint16_t first, uint16_t second);
    void dealCards();
    void onSendCardFinish();
    void offerOwnNotice(uint8_t mask, uint8_t card);
    void presentNotice(GameOperateNotify* notify);
    void moveShownDiscardToRiver();
    void showDiscardInMiddle(uint16_t chair, uint8_t card);
    // A round of the private room is under way: the match has started and is not over.
    void markMatchRunning();
    void removeShownDiscard();
    void scheduleAutoPlay(float delay, std::function<void()> step);
    void TrusteeshipOutCard();
    void ShowGameEnd();
    void logRoundEnd(const GameEndInfo& end) const;
    static engine::Node* showRoundResult(const GameEndInfo& end);
    void showBankerMark(uint16_t banker);
    void playTileVoice(uint16_t chair, uint8_t card);
    int genderOf(uint16_t chair) const;
    void UpdateMagicCardInfo(uint8_t card);
    void ClearMagicCardInfo();
    void addListenAction(uint8_t& mask) const;
    // Round messages that arrive while the deal is still being shown wait for its end, so that
    // no draw or discard lands on a hand that is not dealt yet.
    bool deferWhileDealing(engine::Ref* message, std::function<void()> handler);
    void runDeferred();
    void afterOwnOfferPassed();

    TableControl* table_ = nullptr;  // the room layer's, outlives the scene
    SparrowCardLayer* cardLayer_ = nullptr;
    TimerBackLayer* timerLayer_ = nullptr;
    OperateNofifyControl* notifyControl_ = nullptr;
    HupaiPromptLayer* huPrompt_ = nullptr;
    TAVU_NoticeLayer* noticeStrip_ = nullptr;  // made on the first notice
    GameTypeSelectLayer* paoLayer_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Node* actionNode_ = nullptr;
    engine::Node* decorationNode_ = nullptr;
    engine::Node* magicHolder_ = nullptr;
    engine::ui::Button* cancelTingButton_ = nullptr;
    engine::Sprite* stateText_ = nullptr;
    engine::Label* roomNumberLabel_ = nullptr;
    engine::Label* playCountLabel_ = nullptr;
    engine::ui::Button* inviteButton_ = nullptr;
    engine::ui::Button* dissolveButton_ = nullptr;
    bool wanfaShown_ = false;
    engine::armature::Armature* waitingDots_ = nullptr;
    std::array<engine::armature::Armature*, 4> animations_{};
    ActionSpriteCard* shownDiscard_ = nullptr;
    engine::EventListenerCustom* sendCardFinishListener_ = nullptr;

    bool roundInProgress_ = false;
    bool matchStarted_ = false;
    bool matchOver_ = false;
    bool isOutCard_ = false;
    bool isNeedAutoOutCard_ = false;
    int cardLast_ = 0;
    uint16_t bankerUser_ = kNoChair;
    uint8_t magicCard_ = 0;
    std::array<uint8_t, 4> kongChoices_{};
    SeenTileCounter seenTiles_;
    uint8_t actionMaskBackUp_ = 0;
    uint8_t operateCardBackup_ = 0;
    GameEndInfo* pendingEnd_ = nullptr;      // one reference, until the round result shows
    GameStartInfo* pendingStart_ = nullptr;  // one reference, from the start to the end of the deal
    TAVU_GameTableUserInfo* tableInfo_ = nullptr;  // one reference
    std::array<uint16_t, rules::TABLE_RULE_WORDS> tableRule_{};
    int reconnectAttempts_ = 0;
    GameDismissLayer* dismissLayer_ = nullptr;  // a child while shown
    bool ownerDissolving_ = false;
    MenuListLayer* menuList_ = nullptr;
    ChatLayer* chatLayer_ = nullptr;
    std::vector<engine::EventListenerCustom*> tableListeners_;
    std::unique_ptr<TableVoice> voice_;
    bool dealPending_ = false;
    struct Deferred {
        engine::Ref* message = nullptr;  // one reference until the handler runs
        std::function<void()> run;
    };
    std::vector<Deferred> deferred_;

public:
    // A player who sat at the table this match.
    struct SeatedUser {
        uint32_t userID = 0;
        uint32_t gameID = 0;
        std::string nickName;
        uint16_t chairID = kNoChair;
    };

private:
    std::vector<SeatedUser> userList_;

public:
    const std::vector<SeatedUser>& getUserList() const { return userList_; }
    // The record of the player who sat on the chair this match, or null.
    const SeatedUser* getSeatedUser(uint16_t chair) const;
};
