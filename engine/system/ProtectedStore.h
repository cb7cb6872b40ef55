#pragma once
// Secrets at rest (the stored account password): a key-value store encrypted with libsodium's
// secretbox. The key is made at random on first use and kept beside the data in a file only the
// owner may read; on a device the host's key store would take that role. A damaged or foreign data
// file is reported and treated as empty. Values are never logged.
#include <array>
#include <mutex>
#include <optional>
#include <string>

#include "engine/system/SealedSettings.h"
#include "engine/system/SettingsCodec.h"

namespace engine {

class ProtectedStore {
public:
    static constexpr const char* kKeyFileName = "protected.key";
    static constexpr const char* kDataFileName = "protected.dat";

    static ProtectedStore* getInstance();
    ~ProtectedStore();

    std::optional<std::string> getString(const std::string& key);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    // False when the store could not be written (the value is still held for this run).
    bool setString(const std::string& key, const std::string& value);
    bool remove(const std::string& key);

    // Re-points the store at another folder; empty means the writable directory of FileUtils.
    void setDirectory(const std::string& directory);
    // Holds the entries for this run only under a key made now: no file is read or written
    // (fuzzers). setDirectory() goes back to the files.
    void setMemoryOnly();

private:
    ProtectedStore() = default;
    std::string directoryLocked() const;
    bool loadKeyLocked(const std::string& dir);
    void loadLocked();
    bool persistLocked();
    void forgetLocked();

    std::mutex mutex_;
    bool loaded_ = false;
    bool haveKey_ = false;
    bool memoryOnly_ = false;
    std::string directory_;
    SealedKey key_{};
    SettingsMap entries_;
};

}  // namespace engine
