#include "server/web/VoiceClips.h"

#include <system_error>

#include "engine/system/AtomicFile.h"
#include "server/web/FileBytes.h"
#include "server/web/RandomToken.h"

namespace server::web {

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

std::optional<std::string> VoiceClips::keep(std::string_view bytes) {
    if (bytes.empty()) {
        return std::nullopt;
    }
    std::string name = randomToken();
    if (!validName(name)) {
        return std::nullopt;
    }
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (!engine::writeFileAtomically((folder_ / name).string(), bytes, 0644)) {
        return std::nullopt;
    }
    return name;
}

std::optional<std::string> VoiceClips::load(std::string_view name) const {
    if (!validName(name)) {
        return std::nullopt;
    }
    return readFileBytes(folder_ / std::string(name));
}

}  // namespace server::web
