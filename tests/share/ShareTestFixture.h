#pragma once
// The share tests' world: a running scene under the manual clock with the presentation (so that
// screenshots draw), the desktop's share kit and host writing into an outbox of a temporary data
// folder, every target installed, the configuration's service address, and a share session
// whose type a test sets. Prompts are read from the log.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>
#include <vector>

#include "share/ShareSession.h"
#include "tests/engine/DirectorFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace sharetest {

class RecordingShareSession : public ShareSession {
public:
    int getShareType() const override { return shareType; }
    void setIsShareingScreen(bool sharing) override { flags.push_back(sharing); }

    int shareType = kShareTypeWeChat;
    std::vector<bool> flags;
};

class ShareTest : public enginetest::DirectorTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The prompts shown so far.
    std::vector<std::string> prompts() const;
    // An outbox entry ("share-0001.json"); a null document when it is missing.
    rapidjson::Document outboxEntry(const std::string& name) const;
    size_t outboxCount() const;

    testsupport::TempDir data;
    testsupport::LogCapture log{engine::LogLevel::Info};
    RecordingShareSession session;
};

}  // namespace sharetest
