#pragma once
// The round result over the table: for each chair the name, head, banker mark, score breakdown,
// round total, the marks for the winner, the discarder, a drawn round or a dismissed match, and
// the final hand with melds; for the local player the win, draw or loss banner; the room number,
// the rounds and the time; buttons to go on with the next round, to open the match totals after
// the last round, and to share a screenshot. Built from "QELA_Node_GameOneEndLayer.csb".
#include <array>
#include <cstdint>

#include "engine/scene/Layer.h"
#include "net/protocol/records/RoomServerRecords.h"
#include "results/RoundScoreLines.h"

namespace engine {
class Node;
}
class GameEndInfo;
class ShareChannelPanel;

class GameOneEndLayer : public engine::Layer {
public:
    static constexpr const char* kName = "GameOneEndLayer";
    static constexpr const char* kLayoutFile = "QELA_Node_GameOneEndLayer.csb";
    static constexpr int kNameBytes = 13;
    static constexpr int kShareZOrder = 99;

    // Keeps a copy of the round-end message.
    static GameOneEndLayer* create(const GameEndInfo& end);
    bool initWithEnd(const GameEndInfo& end);

    // "BtnContinue" while the match goes on, "BtnTotalScore" once it is over.
    void setButtonType(bool matchOver);
    void removeGameEndView();

    // Keeps a copy of the round-end message's record.
    void setGameEndInfo(const GameEndInfo& end);
    const CMD_S_GameEnd& getGameEnd() const { return end_; }

private:
    GameOneEndLayer() = default;
    void LoadView();
    void showRoomInfo();
    void showBanner();
    void showChair(int chair, bool dismissed, bool drawn);
    void SetUserCard(int chair, engine::Node* cards);
    void playResultSound();

    void onContinuePressed();
    void onTotalScorePressed();
    void onSharePressed();

    CMD_S_GameEnd end_{};
    roundresult::RoomRules rules_;
    engine::Node* root_ = nullptr;
    ShareChannelPanel* sharePanel_ = nullptr;
};
