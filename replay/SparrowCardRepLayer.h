#pragma once
// The replay table's tiles: four sides (SparrowCardRepControl) and the routing of each step from
// its chair to the chair's side. A chair outside the player count has no side, and a step with
// such a chair, or without a tile, changes no tile.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/scene/Layer.h"
#include "replay/ReplayOrder.h"
#include "replay/SparrowCardRepControl.h"

class SparrowCardRepLayer : public engine::Layer {
public:
    static SparrowCardRepLayer* create();
    bool init() override;

    // Who sits where: the viewing chair at the bottom; with three players the top stays empty.
    void setSeating(int viewChair, int playerCount);
    // The side of a chair ((chair - viewChair + 1) mod 4, or mod 3 with three players); -1 for a
    // chair outside the player count.
    int sideOfChair(int chair) const;
    SparrowCardRepControl* GetOrderControl(int chair) const;
    SparrowCardRepControl* getSideControl(int side) const;

    int getResType() const { return resType_; }
    void setResType(int type) { resType_ = type; }
    uint8_t getMagicCard() const { return magicCard_; }
    void setMagicCard(uint8_t card) { magicCard_ = card; }

    // A chair's starting hand from the deal text.
    void SetGameCards(int chair, const std::vector<uint8_t>& tiles);
    void ShowGameStartCards();
    void setBankerUser(int chair);

    void OnSendCard(const Replay_Order& step);
    void ReverseOnSendCard(const Replay_Order& step);
    void OnOutCard(const Replay_Order& step);
    void ReverseOnOutCard(const Replay_Order& step);
    void OnCardToRiver(int chair, uint8_t card, bool animate, bool fast);
    void ReverseOnCardToRiver(int chair, uint8_t card);
    void OperateResult(const Replay_Order& step, int providerChair);
    void ReverseOperateResult(const Replay_Order& step);
    // The winning tile joins each winner's hand (the acting chair and the further winners), unless
    // the winner provided it.
    void OperateHu(const Replay_Order& step);
    void ReverseOperateHu(const Replay_Order& step);
    void ClearRoundStatus();
    void RefrashCardRes(int resType);

    // The further winners of a win step that get the tile (neither the acting chair nor the provider).
    static std::vector<int> furtherWinners(const Replay_Order& step);

private:
    SparrowCardRepLayer() = default;

    std::array<SparrowCardRepControl*, 4> controls_{};  // by side
    int viewChair_ = 0;
    int playerCount_ = 4;
    int resType_ = 1;
    uint8_t magicCard_ = 0;
};
