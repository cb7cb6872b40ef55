#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Frame arithmetic in doubles: 1.0 / (1.0 / 60) is not exactly 60, so a step that is a whole
// number of frames within this tolerance counts as whole.
constexpr double kFrameTolerance = 1e-9;

}  // namespace

Clock::~Clock() = default;

WallClock::WallClock() : origin_(std::chrono::steady_clock::now()) {}

double WallClock::now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
}

void ManualClock::advance(double seconds) {
    if (seconds > 0.0) {
        now_ += seconds;
    }
}

int ManualClock::step(double seconds, double frameInterval, const std::function<void()>& frame) {
    if (!(frameInterval > 0.0) || !(seconds > 0.0)) {
        return 0;
    }
    double total = carried_ + seconds;
    auto frames = static_cast<long long>(std::floor(total / frameInterval + kFrameTolerance));
    carried_ = std::max(0.0, total - static_cast<double>(frames) * frameInterval);
    if (carried_ < frameInterval * kFrameTolerance) {
        carried_ = 0.0;
    }
    for (long long i = 0; i < frames; ++i) {
        now_ += frameInterval;
        if (frame) {
            frame();
        }
    }
    return static_cast<int>(frames);
}

}  // namespace engine
