/*
 * Runs the shared store against a temporary folder and checks both what it returns and what it
 * leaves on disk. Setting the directory again stands for a restart: a value read after reopen()
 * has to come from the files. The store keeps a key file and a sealed data file side by side, and
 * the later tests change the mode or bytes of these files between a write and a reopen to see how
 * loading reacts.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "engine/system/ProtectedStore.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::ProtectedStore;

const std::string kSecretKey = "DOPR_WECHAT_LOGIN_PASSWORD";
// Mixes ASCII with multi-byte characters, so the round trip and the searches through raw bytes
// cover both.
const std::string kSecret = "pw-Secret-密码-4711";

class ProtectedStoreTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }
    // The store instance outlives the fixture, so its directory is switched away from this test's
    // folder at the end.
    void TearDown() override { store()->setDirectory(""); }

    static ProtectedStore* store() { return ProtectedStore::getInstance(); }
    void reopen() { store()->setDirectory(temp_.str()); }
    fs::path dataFile() const { return temp_ / ProtectedStore::kDataFileName; }
    fs::path keyFile() const { return temp_ / ProtectedStore::kKeyFileName; }
    // Masking with 0777 drops the file type and keeps the permission bits. The zeroed struct gives
    // mode 0 for a file that cannot be read, which does not match the expected 0600.
    static mode_t modeOf(const fs::path& path) {
        struct stat info {};
        ::stat(path.c_str(), &info);
        return info.st_mode & 0777;
    }

    testsupport::TempDir temp_;
};

TEST_F(ProtectedStoreTest, ValuesRoundTripAndCanBeRemoved) {
    EXPECT_FALSE(store()->getString(kSecretKey).has_value());
    ASSERT_TRUE(store()->setString(kSecretKey, kSecret));
    // A newline and an equals sign would break a format that stores plain key=value lines.
    ASSERT_TRUE(store()->setString("other", "line\nbreak=and more"));
    reopen();
    EXPECT_EQ(store()->getString(kSecretKey), kSecret);
    EXPECT_EQ(store()->getStringForKey("other"), "line\nbreak=and more");
    ASSERT_TRUE(store()->remove(kSecretKey));
    reopen();
    EXPECT_FALSE(store()->getString(kSecretKey).has_value());
    EXPECT_EQ(store()->getStringForKey(kSecretKey, "default"), "default");
    EXPECT_EQ(store()->getStringForKey("other"), "line\nbreak=and more");
}

TEST_F(ProtectedStoreTest, NothingInTheFolderShowsTheSecretOrItsName) {
    ASSERT_TRUE(store()->setString(kSecretKey, kSecret));
    // Writing the same key twice also checks that replacing a value leaves no readable copy
    // behind.
    ASSERT_TRUE(store()->setString(kSecretKey, kSecret + "-changed"));
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(temp_.path())) {
        std::string bytes = testsupport::readFile(entry.path());
        EXPECT_EQ(bytes.find("pw-Secret"), std::string::npos) << entry.path().filename();
        EXPECT_EQ(bytes.find("密码"), std::string::npos) << entry.path().filename();
        EXPECT_EQ(bytes.find("DOPR_WECHAT"), std::string::npos) << entry.path().filename();
        ++files;
    }
    EXPECT_EQ(files, 2u);  // the key and the sealed data, no temporary files
}

TEST_F(ProtectedStoreTest, KeyAndDataAreOwnerOnlyWhateverTheUmask) {
    // With a umask of 0 the system removes no permission bits, so 0600 must come from the store
    // itself. The old mask is put back before the assertion, which may leave the test early.
    mode_t previous = ::umask(0);
    bool stored = store()->setString(kSecretKey, kSecret);
    ::umask(previous);
    ASSERT_TRUE(stored);
    EXPECT_EQ(modeOf(keyFile()), 0600u);
    EXPECT_EQ(modeOf(dataFile()), 0600u);
}

TEST_F(ProtectedStoreTest, KeyReadableByOthersIsNarrowed) {
    ASSERT_TRUE(store()->setString(kSecretKey, kSecret));
    ::chmod(keyFile().c_str(), 0644);
    // The capture starts before reopen() because loading the key is what narrows its mode and logs
    // the report.
    testsupport::LogCapture log;
    reopen();
    EXPECT_EQ(store()->getString(kSecretKey), kSecret);
    EXPECT_EQ(modeOf(keyFile()), 0600u);
    EXPECT_TRUE(log.contains("readable by others"));
}

TEST_F(ProtectedStoreTest, TamperedOrForeignDataIsReportedAndTreatedAsEmpty) {
    ASSERT_TRUE(store()->setString(kSecretKey, kSecret));
    const std::string sealed = testsupport::readFile(dataFile());
    const std::string key = testsupport::readFile(keyFile());
    // Works on a copy and changes a single bit, so the cases stay independent of one another.
    auto flipped = [&](size_t at) {
        std::string bytes = sealed;
        bytes[at] ^= 0x01;
        return bytes;
    };
    // Keeps the length of the real key, so this case passes the size check and fails when the data
    // is opened.
    std::string otherKey = key;
    otherKey[0] ^= 0x55;
    struct Case {
        const char* name;
        std::string data;
        std::string key;
        const char* report;
    };
    // The reports tell the stages apart: a wrong header or too few bytes is damaged, while a
    // changed nonce, ciphertext or key gets as far as opening and fails there. A key of the wrong
    // size or a missing key has its own message.
    const Case cases[] = {
        {"magic altered", flipped(0), key, "damaged"},
        {"nonce altered", flipped(8), key, "does not open"},
        {"ciphertext altered", flipped(sealed.size() - 1), key, "does not open"},
        {"truncated", sealed.substr(0, sealed.size() - 3), key, "does not open"},
        {"too short for a box", sealed.substr(0, 10), key, "damaged"},
        {"sealed with another key", sealed, otherKey, "does not open"},
        {"key file of the wrong size", sealed, key.substr(0, 16), "unusable"},
        {"key file gone", sealed, "", "no key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(dataFile(), c.data);
        if (c.key.empty()) {
            fs::remove(keyFile());
        } else {
            testsupport::writeFile(keyFile(), c.key);
        }
        testsupport::LogCapture log;
        reopen();
        EXPECT_FALSE(store()->getString(kSecretKey).has_value());
        EXPECT_TRUE(log.contains(c.report)) << "missing report: " << c.report;
        // The failure report must not quote the stored value.
        EXPECT_FALSE(log.contains(kSecret));

        // The store works again at once and the new value survives a restart.
        ASSERT_TRUE(store()->setString("fresh", "value"));
        reopen();
        EXPECT_EQ(store()->getStringForKey("fresh"), "value");
        testsupport::writeFile(keyFile(), key);
    }
}

}  // namespace
