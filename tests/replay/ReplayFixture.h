#pragma once
// A replay scene in this process: the packaged pictures and position tables, the manual clock, a
// replay answer (JSON, as the web service sends it) turned into a record and played, taps on
// the control bar through the engine's touch dispatch, and the replay table as JSON (the tiles,
// the turn clock and wall count, the enlarged discard and the seat panels' marks; not the
// animations or the playback state), for comparing one moment with another.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace engine {
class NullAudioBackend;
}
class RepProcessCenter;
class SparrowCardRepControl;

namespace replaytest {

// A replay answer: users "chair:name:total" (the first marked current unless viewChair says
// otherwise), the deal text and the step text.
std::string replayAnswer(const std::vector<std::string>& users, const std::string& dealText, const std::string& stepText,
                         int viewChair = 0);
// A file of tests/data/replays.
std::string replayFile(const std::string& name);

// The set-up without the test framework (benchmarks use it too).
class ReplayDriver {
public:
    void setUp();
    void tearDown();

    // Builds the record and shows the replay scene (pushed over the running one, or in its place);
    // false when no record could be built.
    bool open(const std::string& answer, bool push = false);
    RepProcessCenter* replay() const;
    SparrowCardRepControl* side(int side) const;
    void step(double seconds);
    bool tap(const std::string& name);
    std::string tableJson() const;
    // Every "movement" an animation side played so far.
    std::vector<std::string> played(int side) const;
    engine::NullAudioBackend& audio() { return *audio_; }

private:
    testsupport::TempDir data_;
    engine::NullAudioBackend* audio_ = nullptr;
};

class ReplayTest : public ::testing::Test, public ReplayDriver {
protected:
    void SetUp() override { setUp(); }
    void TearDown() override { tearDown(); }
};

}  // namespace replaytest
