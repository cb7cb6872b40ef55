/*
 * Sorts a frame size into a shape class by comparing its ratio with known shapes, each within
 * 0.01; 1920 by 1080 gives about 1.7778, hence kWideOrFourThree.
 */
#include "app/DeviceData.h"

#include <cmath>

int DeviceData::classify(float frameWidth, float frameHeight) {
    // Written as negated comparisons so that NaN is caught too, along with the zero height that
    // would spoil the division.
    if (!(frameHeight > 0.0f) || !(frameWidth > 0.0f)) return kOther;
    const double ratio = static_cast<double>(frameWidth) / static_cast<double>(frameHeight);
    auto near = [ratio](double shape) { return std::fabs(ratio - shape) <= 0.01; };
    if (near(1.5)) return kThreeTwo;
    if (near(1.775) || near(1.778667) || near(1.777778) || near(1.333333)) return kWideOrFourThree;
    return kOther;
}
