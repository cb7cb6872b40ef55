#pragma once
// Four runners at one private room of tavuan-server, for the table's end-to-end tests: the owner
// makes the room in a first run and leaves the application; then the owner comes back and three
// guests join it by number, each with its own data folder and script.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunnerHarness.h"

namespace integrationtest {

struct RoomRunnerOptions {
    double speed = 10;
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

    std::filesystem::path dataDir(size_t runner) const;

private:
    testsupport::RunnerRun run(const std::string& script, const std::string& code, const std::filesystem::path& data,
                               const std::vector<std::string>& arguments) const;

    testsupport::LocalServerStack& server_;
    testsupport::RunnerHarness& harness_;
    RoomRunnerOptions options_;
    testsupport::TempDir folders_;
    uint32_t room_ = 0;
};

}  // namespace integrationtest
