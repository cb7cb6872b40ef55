#pragma once
// The waiting-tiles panel: the tiles that would complete the player's ready hand, each with the
// copies the player has not seen yet; a hand that wins on any tile shows one any-tile picture.
#include <vector>

#include "engine/scene/Layer.h"
#include "rules/RuleRecords.h"

namespace engine {
class Scale9Sprite;
class Sprite;
}  // namespace engine

class HupaiPromptLayer : public engine::Layer {
public:
    static constexpr int kTilesPerRow = 10;
    static constexpr float kCellWidth = 70;
    static constexpr float kTilesLeft = 75;
    static constexpr float kTileScale = 1.15f;
    static constexpr float kRowStep = 90;

    // Where tile k of n sits in a panel of row height rowHeight (the tile's left-middle point).
    static engine::Vec2 tilePosition(int k, int n, float rowHeight);
    // The panel's size for n tiles.
    static engine::Size panelSize(int n, float rowHeight);

    static HupaiPromptLayer* create();
    bool init() override;

    // Rebuilds the panel; an empty list changes nothing.
    void setCurHupaiType(const std::vector<rules::tagTingPromptResult>& prompts);
    // Redraws the tiles with the current back style.
    void RefrashCardBack(int resType);
    void setResType(int resType) { resType_ = resType; }
    const std::vector<rules::tagTingPromptResult>& getPrompts() const { return prompts_; }

private:
    engine::Scale9Sprite* background_ = nullptr;
    float rowHeight_ = 0;
    int resType_ = 3;
    std::vector<engine::Node*> tiles_;
    std::vector<rules::tagTingPromptResult> prompts_;
};
