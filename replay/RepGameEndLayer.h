#pragma once
// The end-of-replay scores ("RepGameEndLayer"): a panel "game_bg_jiesuan.png" per player, placed
// by the player's side, showing the round's final score as ":N" in a digit atlas (the ":" cell
// draws the sign): "game_jiesuan_jian.png" for a negative score, "game_jiesuan_jia.png"
// otherwise. The bottom panel sits on the control bar, between its back and forward buttons,
// which stay in sight and in reach; it covers only play / pause, which has nothing left to play.
// Plays common sound 4.
#include <array>
#include <cstdint>
#include <functional>

#include "engine/scene/Layer.h"

class RepGameEndLayer : public engine::Layer {
public:
    static constexpr const char* kName = "RepGameEndLayer";
    static constexpr int kEndSound = 4;

    static RepGameEndLayer* create();
    // Chairs 0 to playerCount - 1; sideOfChair gives each panel's side (-1: none).
    void showSettlementDetail(const std::array<int32_t, 4>& scores, int playerCount,
                              const std::function<int(int chair)>& sideOfChair);

private:
    RepGameEndLayer() = default;
};
