#pragma once
// A UI script: one command a line ("#" starts a comment line; blank lines are skipped), loaded
// whole before anything runs so that an unknown command or a bad argument fails at its line,
// then run on the frame loop: the current command is stepped once per frame, and commands that
// finish at once let the next one run in the same frame. The commands are in ScriptCommand.h.
#include <memory>
#include <string>
#include <vector>

#include "apps/tavuan/ScriptCommand.h"

namespace runner {

class UiScript {
public:
    enum class Status { Running, Finished, Failed };

    // `error` is "NAME:LINE: what is wrong" when the text does not load.
    static std::unique_ptr<UiScript> parse(const std::string& text, const std::string& name, std::string& error);
    static std::unique_ptr<UiScript> load(const std::string& path, std::string& error);

    // One frame of the script.
    Status tick(ScriptHost& host);
    Status status() const { return status_; }
    // "NAME:LINE: COMMAND LINE: why", once failed.
    const std::string& failure() const { return failure_; }
    // "NAME:LINE: COMMAND LINE" of the command being run; empty when none is.
    std::string currentLine() const;

private:
    struct Line {
        int number;
        std::string text;
        std::unique_ptr<ScriptCommand> command;
    };

    std::string name_;
    std::vector<Line> lines_;
    size_t next_ = 0;
    Status status_ = Status::Running;
    std::string failure_;
};

}  // namespace runner
