#pragma once
// The replay scene's controller: a recorded round (TAVU_RepInfo) played on a table of its own,
// every hand face up, with the melds, rivers, the enlarged current discard, the turn clock and
// wall count, a seat panel per player with its total, pao, banker and ready marks, the operation
// animations and voices. Playback advances one step a second (half a second at double speed);
// the control bar pauses, plays, doubles the speed, steps back one step at a time, and closes.
// Each step's first forward play memorises what the step changes, so that a step played back
// leaves the table exactly as it was at that step going forward. One instance at a time.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Layer.h"
#include "replay/ReplayOrder.h"
#include "replay/ReplayTextParser.h"

namespace engine {
class EventListenerCustom;
class Node;
class Scene;
class Sprite;
namespace armature {
class Armature;
}
namespace ui {
class Button;
}
}  // namespace engine

class ActionSpriteCard;
class RepUserFaceInfo;
class SparrowCardRepLayer;
class TAVU_RepInfo;
class TimerBackLayer;

class RepProcessCenter : public engine::Layer {
public:
    static constexpr const char* kName = "RepProcessCenter";
    static constexpr float kStepSeconds = 1.0f;
    static constexpr float kFastStepSeconds = 0.5f;
    static constexpr int kNotStarted = -2;
    static constexpr int kStartShown = -1;
    static constexpr const char* kChangeResEvent = "EVENT_TAVU_CHANGERES";
    // Voices of the steps, in the male voice set (gender 255).
    static constexpr int kVoicePeng = 5;
    static constexpr int kVoiceKong = 0;
    static constexpr int kVoiceReady = 51;
    static constexpr int kVoiceWinOnDiscard = 2;
    static constexpr int kVoiceSelfDrawn = 4;
    static constexpr int kVoiceGender = 255;
    static constexpr int kStartSound = 7;
    static constexpr int kMusic = 2;

    // The replay scene for the record (it keeps its own reference), or null.
    static engine::Scene* create(TAVU_RepInfo* record);
    static RepProcessCenter* GetInstance() { return instance_; }
    ~RepProcessCenter() override;
    void onEnter() override;
    void onExit() override;

    // The control bar ("pBtnBack", "pBtnPlay", "pBtnPause", "pBtnForward", "pBtnClose").
    void onClickButtonCallback(const std::string& buttonName);
    void StartPlay();
    void pausePlay();
    void playFaster();
    void stepBack();
    void quitGame();

    void Processing(float dt);
    void ProcessRepOrder(Replay_Order& step);
    void BackProcessRepOrder();
    void GameStartEvent();
    void GameEndEvent();
    void ReverseGameEndEvent();
    void ShowRepGameEnd();
    void ClearRoundStatus();
    void UpdateMagicCardInfo(uint8_t card);
    void ClearMagicCardInfo() { UpdateMagicCardInfo(0); }
    void CutLastCardsNum(int tiles);
    void ReverseCutLastCardsNum(int tiles);
    void ShowAnimation(int side, const std::string& movement);
    void RefrashCardRes();

    int getCardLast() const { return cardLast_; }
    void setCardLast(int tiles);
    uint16_t getRepUserChairID() const { return repUserChairID_; }
    int getCurStep() const { return curStep_; }
    void setCurStep(int step) { curStep_ = step; }
    bool getSpeedUp() const { return speedUp_; }
    void setSpeedUp(bool fast) { speedUp_ = fast; }
    bool getRepEnded() const { return repEnded_; }
    void setRepEnded(bool ended) { repEnded_ = ended; }
    int getPlayerCount() const { return playerCount_; }
    int getGameType() const { return settings_.gameType; }
    int getGameKind() const { return settings_.gameKind; }
    uint8_t getMagicCard() const { return settings_.magicCard; }
    int getBanker() const { return banker_; }
    // The chair the turn clock points at, -1 while it is stopped.
    int getTurnChair() const { return turnChair_; }
    const ActionSpriteCard* getCurrentDiscard() const { return currentDiscard_; }
    int getCurrentDiscardOwner() const;
    const std::vector<Replay_Order>& getSteps() const { return steps_; }
    const std::array<int32_t, 4>& getFinalScores() const { return finalScores_; }
    bool isPlaying() const;
    SparrowCardRepLayer* getCardLayer() const { return cardLayer_; }
    RepUserFaceInfo* getUserFace(int chair) const;

private:
    RepProcessCenter() = default;
    static RepProcessCenter* instance_;
    bool initWithRecord(TAVU_RepInfo* record);
    // Building, in order.
    void loadResources();
    void addDesk();
    void InitRepPlayer(const ParsedReplay& parsed);
    void setWanfaType();
    void showRuleText();
    void InitUI();
    engine::ui::Button* addControlButton(engine::Node* parent, const std::string& frame, const std::string& name,
                                         float x, float y);
    // The starting hands and the steps of the record's two texts.
    void AnalysisHandData(const ParsedReplay& parsed);
    void AnalysisGameData(ParsedReplay& parsed);
    void CreateHandCard();
    void InitReady();

    void scheduleTicks(float interval);
    void stopTicks();
    void showPlayButton(bool play);
    // The turn clock and the enlarged discard.
    void pointClock(int chair);
    void stopClock();
    void showCurrentDiscard(int owner, uint8_t card);
    void removeCurrentDiscard();
    // The current discard goes into its owner's river.
    void moveCurrentDiscardToRiver();
    // What every step's memo restores: wall count, turn clock, enlarged discard.
    void rememberTable(Replay_Order& step);
    void restoreTable(const Replay_Order& step);
    void playVoice(int voice, int chair);
    void playDiscardVoice(int chair, uint8_t card);
    void undoStep(const Replay_Order& step);
    void resetToStart();

    engine::RefPtr<TAVU_RepInfo> record_;
    std::vector<Replay_Order> steps_;
    std::array<int32_t, 4> finalScores_{};
    replaytext::TableSettings settings_;
    int banker_ = 0;
    uint16_t repUserChairID_ = 0;
    int curStep_ = kNotStarted;
    bool speedUp_ = false;
    bool repEnded_ = false;
    int playerCount_ = 4;
    int cardLast_ = 0;
    int turnChair_ = -1;
    // The discard the end of the replay moved into a river, and where the clock pointed then.
    int endDiscardOwner_ = -1;
    uint8_t endDiscardCard_ = 0;
    int endTurnChair_ = -1;
    int deskType_ = 0;

    SparrowCardRepLayer* cardLayer_ = nullptr;
    TimerBackLayer* timerLayer_ = nullptr;
    engine::Node* magicHolder_ = nullptr;
    engine::Sprite* endBanner_ = nullptr;
    engine::ui::Button* playButton_ = nullptr;
    engine::ui::Button* pauseButton_ = nullptr;
    ActionSpriteCard* currentDiscard_ = nullptr;
    std::array<engine::armature::Armature*, 4> animations_{};
    engine::EventListenerCustom* resListener_ = nullptr;
};
