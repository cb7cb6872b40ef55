#include "engine/system/ProtectedStore.h"

#include <sodium.h>
#include <sys/stat.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/system/AtomicFile.h"
#include "engine/system/FileUtils.h"

namespace engine {
namespace {

// Data file: magic, nonce, then the secretbox of the encoded entries.
constexpr char kMagic[] = {'T', 'V', 'P', 'S', '1'};
constexpr size_t kMagicSize = sizeof kMagic;
constexpr mode_t kOwnerOnly = 0600;

static_assert(crypto_secretbox_KEYBYTES == 32, "key size");

bool sodiumReady() {
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// Plain texts of secrets are wiped before their memory goes back.
void wipe(std::string& text) {
    if (!text.empty()) sodium_memzero(&text[0], text.size());
    text.clear();
}

void wipe(SettingsMap& entries) {
    for (auto& entry : entries) wipe(entry.second);
    entries.clear();
}

}  // namespace

ProtectedStore* ProtectedStore::getInstance() {
    static ProtectedStore instance;
    return &instance;
}

ProtectedStore::~ProtectedStore() { forgetLocked(); }

void ProtectedStore::forgetLocked() {
    sodium_memzero(key_.data(), key_.size());
    haveKey_ = false;
    wipe(entries_);
    loaded_ = false;
}

void ProtectedStore::setDirectory(const std::string& directory) {
    std::lock_guard<std::mutex> lock(mutex_);
    forgetLocked();
    directory_ = directory;
    if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
}

std::string ProtectedStore::directoryLocked() const {
    return directory_.empty() ? FileUtils::getInstance()->getWritablePath() : directory_;
}

bool ProtectedStore::loadKeyLocked(const std::string& dir) {
    std::string path = dir + kKeyFileName;
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) {
        std::string bytes;
        if (FileUtils::getInstance()->readFile(path, bytes) && bytes.size() == key_.size()) {
            if ((info.st_mode & 077) != 0) {
                ENGINE_LOG_WARN("protected store key %s was readable by others; narrowing it",
                                path.c_str());
                ::chmod(path.c_str(), kOwnerOnly);
            }
            std::copy(bytes.begin(), bytes.end(), key_.begin());
            wipe(bytes);
            return true;
        }
        wipe(bytes);
        // Without its key the data is lost anyway; a new key lets the store work again.
        ENGINE_LOG_ERROR("protected store key %s is unusable; making a new one", path.c_str());
    }
    randombytes_buf(key_.data(), key_.size());
    std::string error;
    std::string_view keyBytes(reinterpret_cast<const char*>(key_.data()), key_.size());
    if (!writeFileAtomically(path, keyBytes, kOwnerOnly, &error)) {
        ENGINE_LOG_ERROR("protected store key not saved: %s", error.c_str());
        return false;
    }
    return true;
}

void ProtectedStore::loadLocked() {
    if (loaded_) return;
    loaded_ = true;
    if (!sodiumReady()) {
        ENGINE_LOG_ERROR("libsodium did not initialise; the protected store stays empty");
        return;
    }
    std::string dir = directoryLocked();
    FileUtils::getInstance()->createDirectory(dir);
    std::string dataPath = dir + kDataFileName;
    removeAtomicLeftovers(dataPath);
    bool hadKeyFile = FileUtils::getInstance()->isFileExist(dir + kKeyFileName);
    haveKey_ = loadKeyLocked(dir);

    std::string sealed;
    if (!FileUtils::getInstance()->readFile(dataPath, sealed)) return;
    if (!haveKey_ || !hadKeyFile) {
        ENGINE_LOG_ERROR("protected store %s has no key to open it; starting empty",
                         dataPath.c_str());
        return;
    }
    const size_t headerSize = kMagicSize + crypto_secretbox_NONCEBYTES;
    if (sealed.size() < headerSize + crypto_secretbox_MACBYTES ||
        sealed.compare(0, kMagicSize, kMagic, kMagicSize) != 0) {
        ENGINE_LOG_ERROR("protected store %s is damaged; starting empty", dataPath.c_str());
        return;
    }
    const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data() + kMagicSize);
    const auto* box = reinterpret_cast<const unsigned char*>(sealed.data() + headerSize);
    size_t boxSize = sealed.size() - headerSize;
    std::string plain(boxSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(&plain[0]), box, boxSize,
                                   nonce, key_.data()) != 0) {
        ENGINE_LOG_ERROR("protected store %s does not open with its key (altered or foreign); "
                         "starting empty", dataPath.c_str());
        return;
    }
    std::string error;
    if (!decodeSettings(plain, entries_, &error)) {
        ENGINE_LOG_ERROR("protected store %s holds no readable entries (%s); starting empty",
                         dataPath.c_str(), error.c_str());
    }
    wipe(plain);
}

bool ProtectedStore::persistLocked() {
    if (!haveKey_) {
        ENGINE_LOG_ERROR("protected store has no key; value kept for this run only");
        return false;
    }
    std::string plain = encodeSettings(entries_);
    std::string sealed(kMagic, kMagicSize);
    sealed.resize(kMagicSize + crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES +
                  plain.size());
    auto* nonce = reinterpret_cast<unsigned char*>(&sealed[kMagicSize]);
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.data()), plain.size(), nonce,
                          key_.data());
    wipe(plain);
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
    wipe(slot);
    slot = value;
    return persistLocked();
}

bool ProtectedStore::remove(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
    auto it = entries_.find(key);
    if (it == entries_.end()) return true;
    wipe(it->second);
    entries_.erase(it);
    return persistLocked();
}

}  // namespace engine
