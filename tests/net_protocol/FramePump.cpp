/*
 * Both pumps repeat one frame, an engine step followed by a 2 ms sleep; one stops on a condition,
 * the other after a count.
 */
#include "tests/net_protocol/FramePump.h"

#include <chrono>
#include <thread>

#include "engine/scene/Director.h"

namespace testsupport {

namespace {
void oneFrame() {
    engine::Director::getInstance()->step(0.05);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
}  // namespace

bool pumpFramesUntil(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        oneFrame();
    }
    // The last frame may have fulfilled the condition.
    return done();
}

void pumpFrames(int frames) {
    for (int frame = 0; frame < frames; ++frame) oneFrame();
}

}  // namespace testsupport
