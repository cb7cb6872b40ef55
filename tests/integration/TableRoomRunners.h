#pragma once
// Four runners at one private room of tavuan-server, for the table's end-to-end tests: the owner
// makes the room in a first run and leaves the application; then the owner comes back and three
// guests join it by number, each with its own data folder and script.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/RunnerHarness.h"

namespace integrationtest {

struct RoomRunnerOptions {
    double speed = 10;
    double ownerSpeed = 0;  // 0: `speed`
    int timeoutMs = 90000;
    std::vector<std::string> ownerArguments;  // more runner options for the owner
    std::vector<std::string> guestArguments;
};

class RoomRunners {
public:
    RoomRunners(testsupport::LocalServerStack& server, testsupport::RunnerHarness& harness, RoomRunnerOptions options = {});

    // Makes the room (the owner's first run); false with why when it could not.
    bool createRoom(std::string& why);
    uint32_t roomNumber() const { return room_; }

    // Runs the owner (chair 0) and three guests together, each script starting in its lobby
    // and ending with the runner entered into the room first ("wait roomNumberLabel").
    std::vector<testsupport::RunnerOutcome> play(const std::string& ownerScript, const std::vector<std::string>& guestScripts);
    // The same for one runner (0 the owner, 1-3 a guest), left running (RunnerHarness::launch).
    std::unique_ptr<testsupport::RunnerHarness::Started> launch(size_t runner, const std::string& script);

    std::filesystem::path dataDir(size_t runner) const;

private:
    testsupport::RunnerRun run(const std::string& script, const std::string& code, const std::filesystem::path& data,
                               const std::vector<std::string>& arguments, double speed) const;
    testsupport::RunnerRun roomRun(size_t runner, const std::string& script) const;

    testsupport::LocalServerStack& server_;
    testsupport::RunnerHarness& harness_;
    RoomRunnerOptions options_;
    testsupport::TempDir folders_;
    uint32_t room_ = 0;
};

}  // namespace integrationtest
