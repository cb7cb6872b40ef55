/*
 * Looks for an installed chromium once, at construction, and runs it as a child process for each
 * page whose DOM is wanted. The DOM arrives on the child's standard output and is gathered line by
 * line until the process has ended. A missing browser, a failed start, a time-out, a non-zero exit
 * and an empty output all give the same empty result.
 */
#include "tests/support/HeadlessBrowser.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

namespace {

const char* const kCandidates[] = {"/usr/bin/chromium", "/usr/bin/chromium-browser"};

}  // namespace

// The first executable candidate wins. If there is none, executable_ stays empty, which is what
// available() tests.
HeadlessBrowser::HeadlessBrowser() {
    for (const char* candidate : kCandidates) {
        if (::access(candidate, X_OK) == 0) {
            executable_ = candidate;
            return;
        }
    }
}

std::string HeadlessBrowser::missing() const {
    return "no headless browser: Debian's chromium is not installed (scripts/setup installs it)";
}

std::optional<std::string> HeadlessBrowser::dumpDom(const std::string& url, int timeoutMs) const {
    if (!available()) return std::nullopt;
    // Declared before the child, so it is destroyed after it: the browser is stopped before its
    // profile folder goes.
    TempDir profile;
    std::vector<std::string> argv = {executable_,
                                     "--headless",
                                     "--disable-gpu",
                                     "--no-first-run",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--user-data-dir=" + profile.str(),
                                     "--dump-dom"};
    // Chromium refuses to run as root inside its own sandbox.
    if (::geteuid() == 0) argv.push_back("--no-sandbox");
    argv.push_back(url);
    ChildOptions options;
    options.errorFile = (profile / "stderr.txt").string();
    // Files the browser puts into the home folder land in the temporary profile too.
    options.environment = {"HOME=" + profile.str()};
    ChildProcess browser(argv, options);
    if (!browser.problem().empty()) return std::nullopt;
    // An empty line and the end of the output look alike here: the output has ended once the
    // browser has.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string dom;
    std::optional<int> exit;
    while (!exit) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Returning here destroys `browser`, which stops a process that is still running.
        if (left.count() <= 0) return std::nullopt;
        std::string line = browser.readLine(static_cast<int>(left.count()));
        // Asked after the read, so an empty line can be judged: while the browser runs it is kept
        // as a blank line of the page, after its exit it is dropped.
        exit = browser.wait(0);
        if (!line.empty() || !exit) dom += line + "\n";
    }
    // Lines can still wait in the buffer or the pipe after the exit. At the end of the output
    // readLine returns at once, so the second is just an upper bound.
    for (std::string rest = browser.readLine(1000); !rest.empty(); rest = browser.readLine(1000)) dom += rest + "\n";
    if (*exit != 0 || dom.empty()) return std::nullopt;
    return dom;
}

}  // namespace testsupport
