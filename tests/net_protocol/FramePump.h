#pragma once
// Runs engine frames of virtual time while a real loopback peer answers: the connection's reading
// thread needs real time to deliver, so each frame also yields briefly. Every wait is bounded.
#include <functional>

namespace testsupport {

// Steps 0.05 s frames until `done` holds or `maxFrames` ran (about 3 s of real time at most); true
// when it held.
bool pumpFramesUntil(const std::function<bool()>& done, int maxFrames = 1500);
// Steps exactly this much virtual time (in 0.05 s frames), yielding between frames.
void pumpFrames(int frames);

}  // namespace testsupport
