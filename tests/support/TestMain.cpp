// Test entry: quiet logs unless TAVUAN_TEST_LOG is set, so that failures stand out.
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("TAVUAN_TEST_LOG")) {
        engine::setMinimumLogLevel(engine::LogLevel::Error);
    }
    return RUN_ALL_TESTS();
}
