/*
 * Keeps voice clips as files with random names in one folder and deletes the oldest when their
 * total exceeds the quota. clips_ lists them oldest first and kept_ is the sum of their sizes;
 * both are filled from the folder on first use and then updated by keep under the mutex. The order
 * survives a restart through the files' write times.
 */
#include "server/web/VoiceClips.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/system/AtomicFile.h"
#include "server/web/FileBytes.h"
#include "server/web/RandomToken.h"

namespace server::web {

VoiceClips::VoiceClips(std::filesystem::path folder, uint64_t quotaBytes)
    : folder_(std::move(folder)), quota_(quotaBytes) {}

// Exactly 32 lowercase hexadecimal digits. Without separators or dots, a name cannot lead out of
// the folder.
bool VoiceClips::validName(std::string_view name) {
    if (name.size() != 32) {
        return false;
    }
    for (char c : name) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The caller holds the mutex. Files whose names are not clip names are neither counted nor ever
// deleted.
void VoiceClips::indexLocked() {
    if (indexed_) {
        return;
    }
    indexed_ = true;
    struct Found {
        std::filesystem::file_time_type written;
        Clip clip;
    };
    std::vector<Found> found;
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code statError;
        if (!validName(name) || !it->is_regular_file(statError)) {
            continue;
        }
        uint64_t bytes = it->file_size(statError);
        std::filesystem::file_time_type written = it->last_write_time(statError);
        if (!statError) {
            found.push_back({written, {name, bytes}});
        }
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.written < b.written; });
    if (!found.empty()) {
        // Clips written from now on get times later than the newest one found.
        lastWritten_ = found.back().written;
    }
    for (Found& clip : found) {
        kept_ += clip.clip.bytes;
        clips_.push_back(std::move(clip.clip));
    }
}

void VoiceClips::expireLocked() {
    size_t expired = 0;
    // The newest clip stays even if it alone exceeds the quota. With a quota of 100 and clips of
    // 60, 30 and 50, the total of 140 drops to 80 once the 60 is gone.
    while (kept_ > quota_ && clips_.size() > 1) {
        std::error_code error;
        std::filesystem::remove(folder_ / clips_.front().name, error);
        kept_ -= clips_.front().bytes;
        clips_.pop_front();
        ++expired;
    }
    if (expired > 0) {
        ENGINE_LOG_INFO("web: %zu voice clips expired to keep the folder under %llu bytes", expired,
                        static_cast<unsigned long long>(quota_));
    }
}

std::optional<std::string> VoiceClips::keep(std::string_view bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    std::string name = randomToken();
    if (!validName(name)) {
        return std::nullopt;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    // Must run before the file is written; a first scan afterwards would find the new clip and
    // count it twice.
    indexLocked();
    const std::filesystem::path file = folder_ / name;
    if (!engine::writeFileAtomically(file.string(), bytes, 0644)) {
        return std::nullopt;
    }
    // File times are coarse: clips kept in one tick would come back from the folder in any
    // order. Strictly rising times keep the oldest first for the next run.
    std::filesystem::file_time_type written = std::filesystem::last_write_time(file, error);
    if (!error) {
        if (written <= lastWritten_) {
            written = lastWritten_ + std::chrono::microseconds(1);
            std::filesystem::last_write_time(file, written, error);
        }
        lastWritten_ = written;
    }
    clips_.push_back({name, bytes.size()});
    kept_ += bytes.size();
    expireLocked();
    return name;
}

// Goes straight to the folder without the mutex or the index, so it also works before the first
// scan.
std::optional<std::string> VoiceClips::load(std::string_view name) const {
    if (!validName(name)) {
        return std::nullopt;
    }
    return readFileBytes(folder_ / std::string(name));
}

// Not const, because the first call may have to scan the folder.
uint64_t VoiceClips::keptBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    indexLocked();
    return kept_;
}

}  // namespace server::web
