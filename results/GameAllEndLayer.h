#pragma once
// The match result over the table once the match is over (its last round played, or dismissed by
// vote): for each seat the name, display id, head, owner mark, the match statistics (wins,
// self-drawn wins, exposed and concealed kongs), the match total and the big-winner mark; the room
// number, the rounds and the time; back to the lobby, and a screenshot share to WeChat. Every
// figure comes from the table information the game server keeps current. It takes every touch.
// Built from "QELA_Node_GameAllEndLayer.csb".
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Node;
}

class GameAllEndLayer : public engine::Layer {
public:
    static constexpr const char* kLayoutFile = "QELA_Node_GameAllEndLayer.csb";
    static constexpr int kNameBytes = 9;

    static GameAllEndLayer* create();
    bool init() override;

    // The highest total over the seats, or none when there is no big winner: no total above 0.
    static std::optional<int32_t> bigWinnerTotal(const std::vector<int32_t>& totals);

    void gameBackCallback();
    void shareToWeChat();

private:
    GameAllEndLayer() = default;
    void LoadView();
    void showSeat(int seat, std::optional<int32_t> bigWinner);

    engine::Node* root_ = nullptr;
};
