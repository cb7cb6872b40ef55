#pragma once
// The plain summary shown at the end of a round until the round result screen replaces it: each
// seat's name, the round's score and its running total, who won and on whose discard, and the
// button to go on ("continueButton": the next round, or leaving once the match is over).
#include "engine/scene/Layer.h"

class GameEndInfo;

class RoundSummaryLayer : public engine::Layer {
public:
    static RoundSummaryLayer* create(const GameEndInfo& end, bool matchOver);
    bool initWithEnd(const GameEndInfo& end, bool matchOver);

private:
    RoundSummaryLayer() = default;
    void onContinuePressed();
    bool matchOver_ = false;
};
