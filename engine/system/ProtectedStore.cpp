/*
 * Keeps named strings in memory and saves them as one sealed file, with the key in a second file
 * in the same directory. Nothing is read until the first access: loadLocked() then obtains the key
 * and opens the data into entries_, and each later change seals and rewrites the whole map. The
 * public methods take the mutex, and those ending in Locked expect it to be held already. In
 * memory-only mode the same calls work without reading or writing the files.
 */
#include "engine/system/ProtectedStore.h"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/FileUtils.h"
#include "engine/system/SealedSettings.h"

namespace engine {
namespace {

constexpr mode_t kOwnerOnly = 0600;

bool sodiumReady() {
    // sodium_init() gives 0 the first time, 1 when it was already initialised and -1 on failure,
    // so both non-negative results count as ready.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Plain texts of secrets are wiped before their memory goes back.
void wipe(std::string& text) {
    // clear() only resets the length, so the bytes are overwritten first; the compiler may not
    // optimise sodium_memzero() away as it might a plain memset.
    if (!text.empty()) sodium_memzero(&text[0], text.size());
    text.clear();
}

void wipe(SettingsMap& entries) {
    // Only the values are wiped; the entry names are treated as not secret.
    for (auto& entry : entries) wipe(entry.second);
    entries.clear();
}

}  // namespace

ProtectedStore* ProtectedStore::getInstance() {
    static ProtectedStore instance;
    return &instance;
}

ProtectedStore::~ProtectedStore() { forgetLocked(); }

// Returns to the unloaded state, so the next access loads again from whatever directory is then
// set. Values that were not saved are lost.
void ProtectedStore::forgetLocked() {
    sodium_memzero(key_.data(), key_.size());
    haveKey_ = false;
    wipe(entries_);
    loaded_ = false;
}

void ProtectedStore::setDirectory(const std::string& directory) {
    std::lock_guard<std::mutex> lock(mutex_);
    forgetLocked();
    memoryOnly_ = false;
    directory_ = directory;
    if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
}

void ProtectedStore::setMemoryOnly() {
    std::lock_guard<std::mutex> lock(mutex_);
    forgetLocked();
    memoryOnly_ = true;
    // Marked as loaded so that loadLocked() returns at once and the files are never read.
    loaded_ = true;
    haveKey_ = sodiumReady();
    if (haveKey_) randombytes_buf(key_.data(), key_.size());
}

std::string ProtectedStore::directoryLocked() const {
    return directory_.empty() ? FileUtils::getInstance()->getWritablePath() : directory_;
}

// Fills key_ from the key file, or with a fresh random key when that file is missing or unusable.
// True means that key_ matches a key on disk.
bool ProtectedStore::loadKeyLocked(const std::string& dir) {
    std::string path = dir + kKeyFileName;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        std::string bytes;
        std::optional<SealedKey> key;
        if (FileUtils::getInstance()->readFile(path, bytes)) key = keyFromFile(bytes);
        // Wiped whether or not it held a usable key.
        wipe(bytes);
        if (key) {
            // Tests the permission bits of group and others: 0644 leaves 044 and is narrowed, 0600
            // leaves 0 and is kept.
            if ((info.st_mode & 077) != 0) {
                ENGINE_LOG_WARN("protected store key %s was readable by others; narrowing it",
                                path.c_str());
                ::chmod(path.c_str(), kOwnerOnly);
            }
            key_ = *key;
            sodium_memzero(key->data(), key->size());
            return true;
        }
        // Without its key the data is lost anyway; a new key lets the store work again.
        ENGINE_LOG_ERROR("protected store key %s is unusable; making a new one", path.c_str());
    }
    randombytes_buf(key_.data(), key_.size());
    std::string error;
    std::string_view keyBytes(reinterpret_cast<const char*>(key_.data()), key_.size());
    // On failure haveKey_ becomes false, so persistLocked() will not seal data with a key that
    // would be gone after this run.
    if (!writeFileAtomically(path, keyBytes, kOwnerOnly, &error)) {
        ENGINE_LOG_ERROR("protected store key not saved: %s", error.c_str());
        return false;
    }
    return true;
}

void ProtectedStore::loadLocked() {
    if (loaded_) return;
    // Set before the work, so a failed load is not repeated and logged again on each access.
    loaded_ = true;
    if (!sodiumReady()) {
        ENGINE_LOG_ERROR("libsodium did not initialise; the protected store stays empty");
        return;
    }
    std::string dir = directoryLocked();
    FileUtils::getInstance()->createDirectory(dir);
    std::string dataPath = dir + kDataFileName;
    removeAtomicLeftovers(dataPath);
    // Must be asked before loadKeyLocked(), which creates the file when it is missing. A key made
    // just now cannot open older data, and this tells that case apart from a wrong key.
    bool hadKeyFile = FileUtils::getInstance()->isFileExist(dir + kKeyFileName);
    haveKey_ = loadKeyLocked(dir);

    std::string sealed;
    // No data file is the normal first start: the store is empty, and its key is ready for the
    // first save.
    if (!FileUtils::getInstance()->readFile(dataPath, sealed)) return;
    if (!haveKey_ || !hadKeyFile) {
        ENGINE_LOG_ERROR("protected store %s has no key to open it; starting empty",
                         dataPath.c_str());
        return;
    }
    std::string error;
    // The failures are only logged and the store stays usable; the next successful save replaces
    // the file.
    switch (openSealedSettings(sealed, key_, entries_, &error)) {
        case SealedOpen::Opened: break;
        case SealedOpen::Damaged:
            ENGINE_LOG_ERROR("protected store %s is damaged; starting empty", dataPath.c_str());
            break;
        case SealedOpen::WrongKey:
            ENGINE_LOG_ERROR("protected store %s does not open with its key (altered or foreign); "
                             "starting empty", dataPath.c_str());
            break;
        case SealedOpen::Unreadable:
            ENGINE_LOG_ERROR("protected store %s holds no readable entries (%s); starting empty",
                             dataPath.c_str(), error.c_str());
            break;
    }
}

// False means only that the change was not saved; it remains in entries_ and can be read for the
// rest of the run.
bool ProtectedStore::persistLocked() {
    if (memoryOnly_) return haveKey_;
    if (!haveKey_) {
        ENGINE_LOG_ERROR("protected store has no key; value kept for this run only");
        return false;
    }
    std::string sealed = sealSettings(entries_, key_);
    std::string error;
    if (!writeFileAtomically(directoryLocked() + kDataFileName, sealed, kOwnerOnly, &error)) {
        ENGINE_LOG_ERROR("protected store not saved: %s", error.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> ProtectedStore::getString(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    auto it = entries_.find(key);
    // Lets callers tell a missing entry from one that holds an empty string.
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

std::string ProtectedStore::getStringForKey(const std::string& key,
                                            const std::string& defaultValue) {
    return getString(key).value_or(defaultValue);
}

bool ProtectedStore::setString(const std::string& key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    auto& slot = entries_[key];
    // The old value is wiped before the assignment, since a longer value may move the string to
    // new memory and leave the old bytes behind.
    wipe(slot);
    slot = value;
    return persistLocked();
}

bool ProtectedStore::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    auto it = entries_.find(key);
    // Removing an absent entry counts as success and writes nothing.
    if (it == entries_.end()) return true;
    wipe(it->second);
    entries_.erase(it);
    return persistLocked();
}

}  // namespace engine
