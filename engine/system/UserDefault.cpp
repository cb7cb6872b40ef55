/*
 * Keeps typed settings as text in one map that is read from the file on first use and written back
 * whole after a change. Getters look the text up and parse it, falling back to the caller's
 * default; setters format the value, put it in the map and persist it. One mutex guards the map,
 * the folder and the two flags. It is not recursive: public methods take it once, and the helpers
 * ending in Locked expect it to be held, so they must not call a public method.
 */
#include "engine/system/UserDefault.h"

#include <charconv>
#include <sys/stat.h>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/FileUtils.h"

namespace engine {
namespace {

// Numbers are read and written without the C locale's help so that a decimal comma never creeps in,
// and a stored text that is not wholly a number falls back to the default.
template <typename T>
bool parseWhole(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that does not fit, so "12abc", or "1.5" read as an
    // int, leaves ptr short of end. A leading space or plus sign and a number out of range fail
    // too.
    auto result = std::from_chars(text.data(), end, out);
    return result.ec == std::errc() && result.ptr == end;
}

template <typename T>
std::string formatNumber(T value) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same value, so
    // 0.1f is stored as 0.1.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

void UserDefault::setDirectory(const std::string& directory) {
    std::lock_guard<std::mutex> lock(mutex_);
    directory_ = directory;
    // filePathLocked() appends the file name directly, so "data" has to become "data/" here.
    if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
    // Only marks the file as unread; the next access loads it from the new folder.
    loaded_ = false;
    memoryOnly_ = false;
    entries_.clear();
}

void UserDefault::setMemoryOnly() {
    std::lock_guard<std::mutex> lock(mutex_);
    memoryOnly_ = true;
    // An empty map that counts as loaded makes loadLocked() return before it touches the disk.
    loaded_ = true;
    entries_.clear();
}

std::string UserDefault::getFilePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    return filePathLocked();
}

std::string UserDefault::filePathLocked() const {
    std::string dir = directory_.empty() ? FileUtils::getInstance()->getWritablePath() : directory_;
    return dir + kFileName;
}

void UserDefault::loadLocked() {
    if (loaded_) return;
    // Set before the reading, so a missing or damaged file is not tried and logged again on each
    // access.
    loaded_ = true;
    entries_.clear();
    std::string path = filePathLocked();
    if (!directory_.empty()) FileUtils::getInstance()->createDirectory(directory_);
    removeAtomicLeftovers(path);

    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return;  // first run: no settings yet
    std::string text;
    std::string error;
    if (!FileUtils::getInstance()->readFile(path, text)) {
        ENGINE_LOG_ERROR("settings file %s cannot be read; starting with empty settings",
                         path.c_str());
    } else if (!decodeSettings(text, entries_, &error)) {
        ENGINE_LOG_ERROR("settings file %s is damaged (%s); starting with empty settings",
                         path.c_str(), error.c_str());
    }
}

bool UserDefault::lookupLocked(const std::string& key, std::string& value) {
    loadLocked();
    auto it = entries_.find(key);
    if (it == entries_.end()) return false;
    value = it->second;
    return true;
}

bool UserDefault::storeLocked(const std::string& key, std::string value) {
    loadLocked();
    // The map changes before the write, so after a failed write the getters already see the new
    // value, and the next write that succeeds saves it as well.
    entries_[key] = std::move(value);
    return persistLocked();
}

bool UserDefault::persistLocked() {
    if (memoryOnly_) return true;
    std::string error;
    // Mode 0600 limits the file to its owner.
    if (!writeFileAtomically(filePathLocked(), encodeSettings(entries_), 0600, &error)) {
        ENGINE_LOG_ERROR("settings not saved: %s", error.c_str());
        return false;
    }
    return true;
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    if (!lookupLocked(key, text)) return defaultValue;
    // Just the two spellings that setBoolForKey() writes count; a stored "1" gives the default.
    if (text == "true") return true;
    if (text == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    int value = 0;
    // The condition covers both calls, so a missing key and a text that is not a whole int both
    // give the default.
    return lookupLocked(key, text) && parseWhole(text, value) ? value : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    float value = 0;
    return lookupLocked(key, text) && parseWhole(text, value) ? value : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    double value = 0;
    return lookupLocked(key, text) && parseWhole(text, value) ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string text;
    return lookupLocked(key, text) ? text : defaultValue;
}

bool UserDefault::setBoolForKey(const std::string& key, bool value) {
    std::lock_guard<std::mutex> lock(mutex_);
    return storeLocked(key, value ? "true" : "false");
}

bool UserDefault::setIntegerForKey(const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The text carries no type: a stored 5 can also be read as a float or a string, while a stored
    // 2.5 read as an integer gives the default.
    return storeLocked(key, formatNumber(value));
}

bool UserDefault::setFloatForKey(const std::string& key, float value) {
    std::lock_guard<std::mutex> lock(mutex_);
    return storeLocked(key, formatNumber(value));
}

bool UserDefault::setDoubleForKey(const std::string& key, double value) {
    std::lock_guard<std::mutex> lock(mutex_);
    return storeLocked(key, formatNumber(value));
}

bool UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    return storeLocked(key, value);
}

bool UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    // Removing an absent key counts as success and saves rewriting an unchanged file.
    if (entries_.erase(key) == 0) return true;
    return persistLocked();
}

}  // namespace engine
