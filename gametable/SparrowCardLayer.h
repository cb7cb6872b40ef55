#pragma once
// The layer holding every tile on the table: four seats (SparrowCardControl), the routing of the
// table's events from a chair to its view seat, the stage that decides what a touch on the local
// hand means, and the turning of touches into selections and discards.
#include <array>
#include <cstdint>

#include "engine/scene/Layer.h"
#include "gametable/SparrowCardControl.h"
#include "gametable/TableStage.h"
#include "rules/TableSetup.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
class Event;
}  // namespace engine

class GameStartInfo;
class GameOperateNotifyResult;
class GameEndInfo;
class GameStatusPlay;

class SparrowCardLayer : public engine::Layer {
public:
    // While dragged, a tile stays raised below this height and follows the finger above it; it is
    // discarded when released above the discard line.
    static constexpr float kDragFollowLine = 100.0f;
    static constexpr float kDiscardLine = 200.0f;
    static constexpr float kDragOffsetX = -30.0f;
    static constexpr float kDragOffsetY = 50.0f;
    static constexpr int kSelectSound = 10;

    static SparrowCardLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    SparrowCardControl* getCardControl(int viewSeat) const;
    SparrowCardControl* getLocalControl() const { return getCardControl(1); }

    // What every tile depends on: the back style, the round's wild tile, the player count, the
    // local chair and the room's rule.
    int getResType() const { return resType_; }
    uint8_t getMagicCard() const { return magicCard_; }
    void setMagicCard(uint8_t card) { magicCard_ = card; }
    int getPlayerNumRule() const { return playerNumRule_; }
    void setPlayerNumRule(int players) { playerNumRule_ = players; }
    uint16_t getLocalChair() const { return localChair_; }
    void setLocalChair(uint16_t chair) { localChair_ = chair; }
    const uint16_t* getTableRule() const { return tableRule_.data(); }
    void setTableRule(const uint16_t rule[rules::TABLE_RULE_WORDS]);
    uint16_t viewSeatOf(uint16_t chair) const;
    SparrowCardControl* controlOfChair(uint16_t chair) const;

    int getGameStage() const { return gameStage_; }
    void setGameStage(int stage) { gameStage_ = stage; }
    HandCardSprite* getDraggedCard() const { return draggedCard_; }

    // Routing of the round's events by chair.
    void GameStartByInfo(const GameStartInfo& start);
    void OnSendCard(uint16_t chair, uint8_t card);
    void SetLastHandCardPos(uint16_t chair);
    void OnCardToRiver(uint16_t chair, uint8_t card);
    void OnOutCard(uint16_t chair, uint8_t card);
    void OperateResult(const GameOperateNotifyResult& result);
    void RemoveQiangGangCard(uint16_t chair, uint8_t card);
    void OnGameEndShowCards(const GameEndInfo& end);
    void setBankerUser(uint16_t chair);
    void SetListenUser(uint16_t chair, bool listen);

    // Services of the local seat.
    uint8_t GetGangCardData(rules::tagGangCardResult& result) const;
    void CheckTingCard();
    // The waiting-tiles prompt for a tile the player is about to discard, or its closing.
    void CalculateTingCard(uint8_t card);
    void GameStartAnalyseTingCard();
    void RemoveTingCardFlag();
    void SetBaoTingStatue();
    void CanncelBaotingStatue();
    void UserFinishBaoTingStatue();
    void SetMutiGangCardStatue(const uint8_t choices[4]);
    bool GetUserIsListen() const;
    bool GetUserCanTing() const;
    bool GetUserIsFinishTing() const;
    void AddSameDisCardFlag(uint8_t card);
    void ClearSameDisCardFlag();
    void AutoOutCard();
    void AutoOutSendCard(uint8_t card);
    void TouchOutCard(HandCardSprite* card);
    void RefrashCardRes(int resType);
    void ClearRoundStatus();
    void ClearRoundStatusWithRetention();

    // Touch handling, public so that tests and the robot can reason about it.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

private:
    void selectForDiscard(HandCardSprite* card, bool tingStage);
    void selectKongChoice(HandCardSprite* card);
    void toggleRaised(HandCardSprite* card);

    std::array<SparrowCardControl*, 4> controls_{};
    int resType_ = 3;
    uint8_t magicCard_ = 0;
    int playerNumRule_ = 4;
    uint16_t localChair_ = 0;
    std::array<uint16_t, rules::TABLE_RULE_WORDS> tableRule_{};
    int gameStage_ = STAGE_IDLE;
    HandCardSprite* draggedCard_ = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
