// The names a request chooses below the head-picture and voice-clip addresses, as they arrive
// (percent-decoded by the request parser): only a canonical name of an allowed size, and only a
// clip name of 32 lower-case hexadecimal characters, is ever looked up, so no text reaches a
// file outside the folders.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/web/HeadPictures.h"
#include "server/web/UrlEncoded.h"
#include "server/web/VoiceClips.h"

namespace {

void checkHeadName(const std::string& path) {
    std::optional<server::web::HeadPictureName> name = server::web::parseHeadPictureName(path, {64, 96});
    if (!name) return;
    const std::string canonical = std::to_string(name->userId / 10000) + "/" + std::to_string(name->userId) + "-" +
                                  std::to_string(name->size) + ".jpg";
    if (canonical != path || name->userId == 0 || (name->size != 64 && name->size != 96)) std::abort();
}

void checkClipName(const std::string& name) {
    if (!server::web::VoiceClips::validName(name)) return;
    if (name.size() != 32 || name.find_first_not_of("0123456789abcdef") != std::string::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    const std::string decoded = server::web::percentDecoded(raw, false);
    if (decoded.size() > raw.size()) std::abort();
    for (const std::string& text : {raw, decoded}) {
        checkHeadName(text);
        checkClipName(text);
    }
    return 0;
}
