// The stored accounts keep passwords out of the settings file, also those an earlier
// installation left there in clear text.
#include <gtest/gtest.h>

#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "net/protocol/StoredAccount.h"
#include "tests/support/TestSupport.h"

namespace {

// Both stores are process-wide singletons, so each test points them at its own temporary directory
// to keep accounts from leaking between tests.
class StoredAccountTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::UserDefault::getInstance()->setDirectory(data_.str());
        engine::ProtectedStore::getInstance()->setDirectory(data_.str());
    }
    // Runs before data_ is destroyed, so neither singleton keeps using this test's directory.
    void TearDown() override {
        engine::UserDefault::getInstance()->setDirectory("");
        engine::ProtectedStore::getInstance()->setDirectory("");
    }
    // Reads the raw file, so the tests check what is on disk and not just what the settings object
    // answers.
    std::string settingsFile() const {
        return testsupport::readFile(data_ / engine::UserDefault::kFileName);
    }
    testsupport::TempDir data_;
};

TEST_F(StoredAccountTest, AGuestPasswordLeftInClearTextIsReadAndMovedOutOfTheSettings) {
    auto* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(protocol::kGuestNameKey, "游客7");
    settings->setStringForKey(protocol::kGuestPasswordKey, "clear-guest-secret");

    // This read has a side effect: it returns the clear-text password and also moves it to the
    // protected store, which the checks below confirm.
    protocol::GuestAccount account = protocol::storedGuestAccount();
    EXPECT_EQ(account.name, "游客7");
    EXPECT_EQ(account.password, "clear-guest-secret");
    EXPECT_EQ(settingsFile().find("clear-guest-secret"), std::string::npos);
    EXPECT_EQ(engine::ProtectedStore::getInstance()->getStringForKey(protocol::kGuestPasswordKey),
              "clear-guest-secret");
    // A second read must still find the password, now that the settings file no longer holds it.
    EXPECT_EQ(protocol::storedGuestAccount().password, "clear-guest-secret");
}

TEST_F(StoredAccountTest, StoringAnAccountDropsAClearTextCopyOfItsPassword) {
    auto* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(protocol::kWeChatPasswordKey, "old-clear");
    // The old password is under the settings key before this call, so storing must remove that
    // copy as well as save the new one.
    protocol::storeWeChatAccount({99, "new-secret"});
    EXPECT_EQ(settings->getStringForKey(protocol::kWeChatPasswordKey), "");
    EXPECT_EQ(settingsFile().find("old-clear"), std::string::npos);
    protocol::WeChatAccount account = protocol::storedWeChatAccount();
    EXPECT_EQ(account.userID, 99u);
    EXPECT_EQ(account.password, "new-secret");
}

}  // namespace
