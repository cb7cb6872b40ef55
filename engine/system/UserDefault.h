#pragma once
// Typed key-value settings of the client (preferences, the stored account). Everything lives in one
// file in the writable directory; every change rewrites it atomically, so a crash never loses the
// settings written before it. A damaged file is reported and treated as empty; the next change
// replaces it.
#include <mutex>
#include <string>

#include "engine/system/SettingsCodec.h"

namespace engine {

class UserDefault {
public:
    static constexpr const char* kFileName = "settings.txt";

    static UserDefault* getInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    // Each setter persists at once; false when the file could not be written (the value is still
    // held for this run).
    bool setBoolForKey(const std::string& key, bool value);
    bool setIntegerForKey(const std::string& key, int value);
    bool setFloatForKey(const std::string& key, float value);
    bool setDoubleForKey(const std::string& key, double value);
    bool setStringForKey(const std::string& key, const std::string& value);
    bool deleteValueForKey(const std::string& key);

    // Nothing to do: every setter has already written the file. Kept for callers that flush.
    void flush() {}

    // Re-points the settings at another folder (tests, the command line's data folder) and reads
    // the file found there. An empty path means the writable directory of FileUtils.
    void setDirectory(const std::string& directory);
    // Holds the settings for this run only, starting empty: no file is read or written (fuzzers
    // that set values thousands of times a second). setDirectory() goes back to the file.
    void setMemoryOnly();
    std::string getFilePath();

private:
    UserDefault() = default;
    std::string filePathLocked() const;
    void loadLocked();
    bool persistLocked();
    bool storeLocked(const std::string& key, std::string value);
    bool lookupLocked(const std::string& key, std::string& value);

    std::mutex mutex_;
    bool loaded_ = false;
    bool memoryOnly_ = false;
    std::string directory_;
    SettingsMap entries_;
};

}  // namespace engine
