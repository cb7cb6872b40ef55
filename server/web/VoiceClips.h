#pragma once
// Voice clips the voice-kit stand-in uploads: kept as files under random names, served back by
// name. The name is the only thing a request can choose, and only a well-formed one is looked up.
// The folder holds at most a quota of bytes: keeping a clip expires the oldest ones beyond it.
// Thread-safe.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace server::web {

class VoiceClips {
public:
    VoiceClips(std::filesystem::path folder, uint64_t quotaBytes);

    // Keeps the clip; its new name, none when it is empty or could not be written. The newest
    // clip is always kept, whatever the quota.
    std::optional<std::string> keep(std::string_view bytes);
    std::optional<std::string> load(std::string_view name) const;
    // Bytes of the clips kept now.
    uint64_t keptBytes();

    // 32 lower-case hexadecimal characters, as keep() makes them.
    static bool validName(std::string_view name);

private:
    struct Clip {
        std::string name;
        uint64_t bytes = 0;
    };

    // The clips an earlier run left, oldest first; read once.
    void indexLocked();
    void expireLocked();

    std::filesystem::path folder_;
    uint64_t quota_;
    std::mutex mutex_;
    bool indexed_ = false;
    std::deque<Clip> clips_;  // oldest first
    uint64_t kept_ = 0;
    std::filesystem::file_time_type lastWritten_ = std::filesystem::file_time_type::min();
};

}  // namespace server::web
