#pragma once
// Every engine test starts from a fresh director on the manual clock and leaves it clean.
#include <gtest/gtest.h>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"

namespace enginetest {

class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static engine::Director* director() { return engine::Director::getInstance(); }

    // Frames at the default 1/60 s interval.
    static int frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

private:
    static void reset() {
        engine::Director::getInstance()->reset();
        engine::NotificationCenter::getInstance()->reset();
    }
};

}  // namespace enginetest
