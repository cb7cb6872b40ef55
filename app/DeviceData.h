#pragma once
// The screen-shape class, set once at launch from the frame size (width / height):
// -1 not yet set, 0 about 3:2, 1 about 16:9 or 4:3, 3 anything else.

class DeviceData {
public:
    static constexpr int kUnset = -1;
    static constexpr int kThreeTwo = 0;
    static constexpr int kWideOrFourThree = 1;
    static constexpr int kOther = 3;

    static int classify(float frameWidth, float frameHeight);
    static void setFromFrameSize(float frameWidth, float frameHeight) { value_ = classify(frameWidth, frameHeight); }
    static int get() { return value_; }
    static void reset() { value_ = kUnset; }

private:
    static inline int value_ = kUnset;
};
