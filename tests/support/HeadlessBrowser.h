#pragma once
// Debian's chromium, run headless on a loopback page for tests that check what a real browser
// makes of a page: the DOM after the page has loaded. Every run has a fresh profile folder, no
// background networking, component updates or sync, and is ended after a bounded time.
//
//   testsupport::HeadlessBrowser browser;
//   if (!browser.available()) GTEST_SKIP() << browser.missing();
//   std::optional<std::string> dom = browser.dumpDom("http://127.0.0.1:7610/AKFW?roomid=123456");
#include <optional>
#include <string>

namespace testsupport {

class HeadlessBrowser {
public:
    HeadlessBrowser();

    bool available() const { return !executable_.empty(); }
    // Why there is no browser, for a skipped test's message.
    std::string missing() const;

    // The serialised DOM of the loaded page; none when the browser failed or took too long.
    std::optional<std::string> dumpDom(const std::string& url, int timeoutMs = 30000) const;

private:
    std::string executable_;
};

}  // namespace testsupport
