// The built-in UI script commands: waiting for nodes, touches and keys, frame-clock sleeps,
// screenshots, scene dumps, text checks and the lifecycle.
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "apps/tavuan/PointerInput.h"
#include "apps/tavuan/SceneDump.h"
#include "apps/tavuan/SceneQuery.h"
#include "apps/tavuan/ScriptCommand.h"
#include "engine/render/ScreenCapture.h"
#include "engine/scene/Node.h"
#include "engine/system/AtomicFile.h"

namespace runner {
namespace {

// Used by wait and gone when SECONDS is left out, and by wait-text, which has no way to change it.
constexpr double kDefaultWaitSeconds = 10.0;

// Accepts the text only if strtod uses all of it: "2.5" passes, "10s" stops at the s and fails.
// The empty text needs its own test, as there the end also equals the start. "inf", "nan" and
// overflowing input such as "1e999" are refused by isfinite. value is overwritten even when the
// result is false.
bool readNumber(const std::string& text, double& value) {
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return !text.empty() && end == text.c_str() + text.size() && std::isfinite(value);
}

// Checks the word count; `error` names the usage on a mismatch.
bool wordCount(const ScriptArguments& args, size_t least, size_t most, const std::string& usage, std::string& error) {
    // Shared by the factories below, which report bad arguments through error and a null pointer.
    // Failures while a command runs are reported through why and StepResult::Failed instead.
    if (args.words.size() >= least && args.words.size() <= most) return true;
    error = "expects " + (usage.empty() ? std::string("no arguments") : usage);
    return false;
}

// A command that does its work in one step.
class Instant : public ScriptCommand {
public:
    using Work = std::function<bool(ScriptHost&, std::string& why)>;
    explicit Instant(Work work) : work_(std::move(work)) {}
    // Does not return Running, so the work is called once and its answer settles the command.
    StepResult step(ScriptHost& host, std::string& why) override {
        return work_(host, why) ? StepResult::Done : StepResult::Failed;
    }

private:
    Work work_;
};

// wait / gone: until a visible node of the name is there (or is not), within real seconds.
class WaitForNode : public ScriptCommand {
public:
    WaitForNode(std::string name, double seconds, bool present)
        : name_(std::move(name)), seconds_(seconds), present_(present) {}

    // Looks once per step and returns Running in between, so the application can go on drawing and
    // changing the scene while the script waits.
    StepResult step(ScriptHost& host, std::string& why) override {
        // The time starts with the first step and not when the command is made, so time spent in
        // earlier commands does not count against it.
        if (deadline_ < 0) deadline_ = host.realSeconds() + seconds_;
        const bool there = frontmostVisibleNode(runningScene(), name_) != nullptr;
        // One comparison serves both commands: wait has present_ true and gone has it false. It
        // comes before the deadline test, so even with 0 seconds a condition that already holds
        // succeeds.
        if (there == present_) return StepResult::Done;
        if (host.realSeconds() < deadline_) return StepResult::Running;
        why = "timed out after " + formatSeconds() + " s waiting for " +
              (present_ ? "a visible node named " : "no visible node named ") + name_;
        return StepResult::Failed;
    }

private:
    // std::to_string gives six decimals; this trims them for the message. 2.5 goes from "2.500000"
    // to "2.5", and 10 from "10.000000" to "10." and then "10"; the point protects the zero that
    // belongs to the number.
    std::string formatSeconds() const {
        std::string text = std::to_string(seconds_);
        text.erase(text.find_last_not_of('0') + 1);
        if (!text.empty() && text.back() == '.') text.pop_back();
        return text;
    }

    std::string name_;
    double seconds_;
    bool present_;
    // Negative means not started; the first step replaces it.
    double deadline_ = -1;
};

// A touch began at a point, ended there on the next frame.
class TapAt : public ScriptCommand {
public:
    // `locate` gives the design point, or fails.
    using Locate = std::function<bool(engine::Vec2& designPoint, std::string& why)>;
    // Released on the next frame, or once `holdSeconds` of frame-clock time have passed; with
    // `stayDown` left down for a later `release`.
    explicit TapAt(Locate locate, double holdSeconds = 0, bool stayDown = false)
        : locate_(std::move(locate)), holdSeconds_(holdSeconds), stayDown_(stayDown) {}

    // The first step finds the point and presses; later steps wait for the release time and let
    // go. The point is looked up only once, so the release happens where the press did even if the
    // node has moved or vanished meanwhile.
    StepResult step(ScriptHost& host, std::string& why) override {
        if (!pressed_) {
            engine::Vec2 design;
            if (!locate_(design, why)) return StepResult::Failed;
            // Locate answers in design coordinates while the pointer works in frame coordinates,
            // so the point is converted once and kept for the release.
            framePoint_ = PointerInput::designToFrame(design);
            host.pointer().press(framePoint_);
            pressed_ = true;
            releaseAt_ = host.frameClockSeconds() + holdSeconds_;
            // A plain tap also returns Running here, although its hold time is 0: press and
            // release must fall in separate steps so the application sees the touch down in
            // between. With stayDown_ the command ends now, and the release is left to the release
            // command.
            return stayDown_ ? StepResult::Done : StepResult::Running;
        }
        if (host.frameClockSeconds() < releaseAt_) return StepResult::Running;
        host.pointer().release(framePoint_);
        return StepResult::Done;
    }

private:
    Locate locate_;
    double holdSeconds_ = 0;
    bool stayDown_ = false;
    bool pressed_ = false;
    double releaseAt_ = 0;
    engine::Vec2 framePoint_;
};

// Counts frame-clock time, unlike the wait commands, which are bounded in real seconds. The count
// starts at the first step, and a sleep of 0 is done in that same step.
class Sleep : public ScriptCommand {
public:
    explicit Sleep(double seconds) : seconds_(seconds) {}
    StepResult step(ScriptHost& host, std::string&) override {
        if (until_ < 0) until_ = host.frameClockSeconds() + seconds_;
        return host.frameClockSeconds() >= until_ ? StepResult::Done : StepResult::Running;
    }

private:
    double seconds_;
    double until_ = -1;
};

// Serves both wait and gone; present tells which. With a single word, seconds keeps its default.
std::unique_ptr<ScriptCommand> makeWait(const ScriptArguments& args, std::string& error, bool present) {
    if (!wordCount(args, 1, 2, "NAME [SECONDS]", error)) return nullptr;
    double seconds = kDefaultWaitSeconds;
    // Zero is allowed and means a single look at the scene; negative numbers are refused.
    if (args.words.size() == 2 && (!readNumber(args.words[1], seconds) || seconds < 0)) {
        error = "SECONDS must be a number of seconds, not \"" + args.words[1] + "\"";
        return nullptr;
    }
    return std::make_unique<WaitForNode>(args.words[0], seconds, present);
}

// Declared ahead because makeTap, makeHold and makePress use it before its definition. The default
// for stayDown belongs here and must not be repeated there.
std::unique_ptr<ScriptCommand> tapOnNode(const std::string& name, double holdSeconds, int nth, bool stayDown = false);

std::unique_ptr<ScriptCommand> makeTap(const ScriptArguments& args, std::string& error) {
    if (!wordCount(args, 1, 2, "NAME [N]", error)) return nullptr;
    // N picks one of several nodes of that name (the rows of a list): the N-th from the back.
    double nth = 0;
    // The comparison with the truncated value refuses fractions: 2.5 becomes 2 and differs.
    // Without N, nth stays 0, which tapOnNode reads as the frontmost node.
    if (args.words.size() == 2 && (!readNumber(args.words[1], nth) || nth < 1 || nth != static_cast<int>(nth))) {
        error = "N must be a whole number from 1";
        return nullptr;
    }
    return tapOnNode(args.words[0], 0, static_cast<int>(nth));
}

std::unique_ptr<ScriptCommand> makeHold(const ScriptArguments& args, std::string& error) {
    if (!wordCount(args, 2, 2, "NAME SECONDS", error)) return nullptr;
    double seconds = 0;
    if (!readNumber(args.words[1], seconds) || seconds < 0) {
        error = "SECONDS must be a number of seconds, not \"" + args.words[1] + "\"";
        return nullptr;
    }
    return tapOnNode(args.words[0], seconds, 0);
}

// The touch stays down while the next commands run (a shot of a held button), until `release`.
std::unique_ptr<ScriptCommand> makePress(const ScriptArguments& args, std::string& error) {
    if (!wordCount(args, 1, 1, "NAME", error)) return nullptr;
    // Hold time 0, frontmost node, and stayDown true, so the command finishes with the touch still
    // down.
    return tapOnNode(args.words[0], 0, 0, true);
}

std::unique_ptr<ScriptCommand> makeRelease(const ScriptArguments& args, std::string& error) {
    if (!wordCount(args, 0, 0, "", error)) return nullptr;
    return std::make_unique<Instant>([](ScriptHost& host, std::string& why) {
        // The touch is remembered by the host's pointer, since the press command that began it has
        // already finished. Without a touch down the script fails here rather than passing over a
        // missing press.
        if (!host.pointer().isPressed()) {
            why = "no touch is down (press starts one)";
            return false;
        }
        // Lets go at the point where the touch was pressed, so the release does not need the
        // node's name or its present position.
        host.pointer().release(host.pointer().pressedAt());
        return true;
    });
}

// nth 0: the frontmost node of the name; otherwise the nth from the back.
std::unique_ptr<ScriptCommand> tapOnNode(const std::string& name, double holdSeconds, int nth, bool stayDown) {
    // The node is looked up when TapAt takes its first step, so it may be created by commands that
    // run before this one. name is captured by copy because the reference is not valid that long.
    return std::make_unique<TapAt>([name, nth](engine::Vec2& point, std::string& why) {
        engine::Node* node = nullptr;
        if (nth >= 1) {
            const std::vector<engine::Node*> shown = visibleNodesNamed(runningScene(), name);
            // N counts from 1 and the list from 0: with three visible nodes, N 2 takes shown[1],
            // and N 4 leaves node null and fails with "fewer than 4 visible nodes".
            if (static_cast<size_t>(nth) <= shown.size()) node = shown[static_cast<size_t>(nth) - 1];
        } else {
            node = frontmostVisibleNode(runningScene(), name);
        }
        if (node == nullptr) {
            why = nth >= 1 ? "fewer than " + std::to_string(nth) + " visible nodes named " + name
                           : "no visible node named " + name;
            return false;
        }
        // The touch goes to the centre of the node's rectangle on the screen, given in design
        // coordinates, which TapAt converts.
        const engine::Rect rect = screenRect(*node);
        point = engine::Vec2(rect.getMidX(), rect.getMidY());
        return true;
    }, holdSeconds, stayDown);
}

// The point is fixed when the command is made and needs no node, so its Locate cannot fail. The
// coordinates are not checked against the design area; negative and fractional numbers are
// accepted.
std::unique_ptr<ScriptCommand> makeTapAt(const ScriptArguments& args, std::string& error) {
    if (!wordCount(args, 2, 2, "X Y", error)) return nullptr;
    double x = 0;
    double y = 0;
    if (!readNumber(args.words[0], x) || !readNumber(args.words[1], y)) {
        error = "X and Y must be numbers (design coordinates)";
        return nullptr;
    }
    const engine::Vec2 point(static_cast<float>(x), static_cast<float>(y));
    return std::make_unique<TapAt>([point](engine::Vec2& at, std::string&) {
        at = point;
        return true;
    });
}

std::unique_ptr<ScriptCommand> makeKey(const ScriptArguments& args, std::string& error) {
    if (!wordCount(args, 1, 1, "back", error)) return nullptr;
    // Checked when the command is made, so a misspelt key is reported as an argument error and not
    // in the middle of a running command.
    if (args.words[0] != "back") {
        error = "unknown key \"" + args.words[0] + "\" (known: back)";
        return nullptr;
    }
    return std::make_unique<Instant>([](ScriptHost& host, std::string&) {
        host.pointer().backKey();
        return true;
    });
}

std::unique_ptr<ScriptCommand> makeSleep(const ScriptArguments& args, std::string& error) {
    if (!wordCount(args, 1, 1, "SECONDS", error)) return nullptr;
    double seconds = 0;
    if (!readNumber(args.words[0], seconds) || seconds < 0) {
        error = "SECONDS must be a number of seconds, not \"" + args.words[0] + "\"";
        return nullptr;
    }
    return std::make_unique<Sleep>(seconds);
}

// NAME is given without its extension: "lobby" becomes lobby.png in the shots folder.
std::unique_ptr<ScriptCommand> makeShot(const ScriptArguments& args, std::string& error) {
    if (!wordCount(args, 1, 1, "NAME", error)) return nullptr;
    const std::string name = args.words[0];
    // A file name in the shots folder, never a path elsewhere.
    if (name.find('/') != std::string::npos || name == "." || name == "..") {
        error = "NAME must be a plain file name, not \"" + name + "\"";
        return nullptr;
    }
    // The path is built when the command runs, because the shots folder is known only from the
    // host. name is a copy, so the command does not depend on args staying alive.
    return std::make_unique<Instant>([name](ScriptHost& host, std::string& why) {
        engine::Node* scene = runningScene();
        const std::string path = (std::filesystem::path(host.shotsDir()) / (name + ".png")).string();
        // Captured at the design resolution, so the picture's size does not follow the window's. A
        // missing scene and a failed capture share one message.
        if (scene == nullptr || !engine::utils::captureNode(*scene, path, engine::utils::designResolution())) {
            why = "could not write " + path;
            return false;
        }
        return true;
    });
}

// Unlike shot, FILE is used as the path exactly as given, with no folder or extension added.
std::unique_ptr<ScriptCommand> makeDump(const ScriptArguments& args, std::string& error) {
    if (!wordCount(args, 1, 1, "FILE", error)) return nullptr;
    const std::string file = args.words[0];
    return std::make_unique<Instant>([file](ScriptHost&, std::string& why) {
        engine::Node* scene = runningScene();
        if (scene == nullptr) {
            why = "no running scene to dump";
            return false;
        }
        if (!engine::writeFileAtomically(file, dumpSceneJson(*scene))) {
            why = "could not write " + file;
            return false;
        }
        return true;
    });
}

// Whether a visible node named `name` shows exactly `expected`; `why` says what they show when not.
bool showsText(const std::string& name, const std::string& expected, std::string& why) {
    // One matching node is enough, so a name shared by several nodes, such as list rows, passes
    // when any of them shows the text.
    const std::vector<engine::Node*> nodes = visibleNodesNamed(runningScene(), name);
    if (nodes.empty()) {
        why = "no visible node named " + name;
        return false;
    }
    std::string shown;
    for (engine::Node* node : nodes) {
        const std::optional<std::string> text = nodeText(*node);
        // A node without text gives no value and does not match, not even an empty expected text,
        // although it is listed as "" in the message.
        if (text && *text == expected) return true;
        // Collects what was found for the message: nodes showing 5 and 7 when 6 is expected give
        // NAME shows "5", "7", not "6".
        shown += (shown.empty() ? "\"" : ", \"") + text.value_or("") + "\"";
    }
    why = name + " shows " + shown + ", not \"" + expected + "\"";
    return false;
}

// Until a text arrives (an answer of a server), bounded in real time like `wait`.
class WaitForText : public ScriptCommand {
public:
    WaitForText(std::string name, std::string expected) : name_(std::move(name)), expected_(std::move(expected)) {}

    // Repeats the check of showsText once per step until it holds or the time is up. The mismatch
    // goes into a local string and reaches why only on a time-out, so the message tells what was
    // shown at the last look.
    StepResult step(ScriptHost& host, std::string& why) override {
        if (deadline_ < 0) deadline_ = host.realSeconds() + kDefaultWaitSeconds;
        std::string shown;
        if (showsText(name_, expected_, shown)) return StepResult::Done;
        if (host.realSeconds() < deadline_) return StepResult::Running;
        why = "timed out waiting: " + shown;
        return StepResult::Failed;
    }

private:
    std::string name_;
    std::string expected_;
    double deadline_ = -1;
};

// Only NAME is required here; the expected text is whatever textAfterWords(1) gives. The
// comparison is made in a single step, so a text that is still to arrive needs wait-text instead.
std::unique_ptr<ScriptCommand> makeExpect(const ScriptArguments& args, std::string& error) {
    if (args.words.empty()) {
        error = "expects NAME TEXT";
        return nullptr;
    }
    const std::string name = args.words[0];
    const std::string expected = args.textAfterWords(1);
    return std::make_unique<Instant>(
        [name, expected](ScriptHost&, std::string& why) { return showsText(name, expected, why); });
}

std::unique_ptr<ScriptCommand> makeWaitText(const ScriptArguments& args, std::string& error) {
    if (args.words.empty()) {
        error = "expects NAME TEXT";
        return nullptr;
    }
    // Same arguments as expect, but with a command that may stay Running over many steps.
    return std::make_unique<WaitForText>(args.words[0], args.textAfterWords(1));
}

// Commands without arguments that do one thing to the runner.
ScriptCommandFactory lifecycle(void (ScriptHost::*action)()) {
    // Returns a factory with the chosen host method bound in. The method is called on the host
    // passed to step, so nothing happens to the application while the script is only being read.
    return [action](const ScriptArguments& args, std::string& error) -> std::unique_ptr<ScriptCommand> {
        if (!wordCount(args, 0, 0, "", error)) return nullptr;
        return std::make_unique<Instant>([action](ScriptHost& host, std::string&) {
            (host.*action)();
            return true;
        });
    };
}

}  // namespace

// Registers the commands by an explicit call, so it must run before a script that uses them is
// turned into commands. Each entry holds the name, the argument usage, a help text and the
// factory.
void addBuiltinScriptCommands() {
    // The lambda fixes the present argument, because a factory takes only the arguments and the
    // error; gone does the same with false.
    addScriptCommand({"wait", "NAME [SECONDS]", "until a visible node named NAME is in the running scene (default 10 s)",
                      [](const ScriptArguments& a, std::string& e) { return makeWait(a, e, true); }});
    addScriptCommand({"gone", "NAME [SECONDS]", "until no visible node named NAME is in the running scene",
                      [](const ScriptArguments& a, std::string& e) { return makeWait(a, e, false); }});
    addScriptCommand({"tap", "NAME [N]", "touches the centre of the frontmost visible node named NAME (or the N-th from the back)", makeTap});
    addScriptCommand({"hold", "NAME SECONDS", "touches NAME's centre and lets go after SECONDS of frame-clock time", makeHold});
    addScriptCommand({"press", "NAME", "touches NAME's centre and keeps the touch down for the next commands", makePress});
    addScriptCommand({"release", "", "lets go of the touch that press left down", makeRelease});
    addScriptCommand({"tap-at", "X Y", "touches the design point (X, Y), origin bottom left", makeTapAt});
    addScriptCommand({"key", "back", "presses and releases the back key", makeKey});
    addScriptCommand({"sleep", "SECONDS", "lets SECONDS of frame-clock time pass", makeSleep});
    addScriptCommand({"shot", "NAME", "writes the frame as NAME.png into the shots folder", makeShot});
    addScriptCommand({"dump", "FILE", "writes the running scene as JSON to FILE", makeDump});
    addScriptCommand({"expect", "NAME TEXT", "a visible node named NAME shows exactly TEXT", makeExpect});
    addScriptCommand({"wait-text", "NAME TEXT", "until a visible node named NAME shows exactly TEXT (10 s)", makeWaitText});
    addScriptCommand({"background", "", "sends the application to the background", lifecycle(&ScriptHost::enterBackground)});
    addScriptCommand({"foreground", "", "brings the application back", lifecycle(&ScriptHost::enterForeground)});
    addScriptCommand({"quit", "", "ends the application (and the script, with status 0)", lifecycle(&ScriptHost::quit)});
}

}  // namespace runner
