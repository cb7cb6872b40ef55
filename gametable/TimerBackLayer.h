#pragma once
// The turn indicator in the middle of the table: how many tiles are left in the wall, and an arrow
// pulsing towards the player whose turn it is. There is no countdown: it only points.
#include <cstdint>
#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class TimerBackLayer : public engine::Layer {
public:
    static constexpr float kPulseSeconds = 0.618f;
    static constexpr int kPulseActionTag = 0x54494D;

    // Maps a chair to its view seat (the table's own mapping, or a replay's).
    using ViewSeatOfChair = std::function<int(uint16_t chair)>;

    static TimerBackLayer* create();
    bool init() override;

    void setViewSeatOfChair(ViewSeatOfChair mapping) { viewSeatOf_ = std::move(mapping); }
    void SetLastCardsNum(int count);
    void showTimeClockWithChair(uint16_t chair);
    // Hides the arrow.
    void stopTimer();
    // Keeps the arrow where it points, without the pulse.
    void stopPulse();
    uint16_t getPointedChair() const { return chair_; }

private:
    engine::Sprite* arrow_ = nullptr;
    engine::Label* counter_ = nullptr;
    uint16_t chair_ = 0xFFFF;
    ViewSeatOfChair viewSeatOf_;
};
