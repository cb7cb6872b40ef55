/*
 * Serves head pictures by relative path: the name is parsed strictly, the account looked up, and
 * the file found or drawn and saved before its bytes are read back. The order matters, because
 * nothing is written to disk until both the name and the account have been accepted. Paths on disk
 * are built from the parsed numbers and not from the request's text.
 */
#include "server/web/HeadPictures.h"

#include <algorithm>
#include <cstdint>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/media/ImageCodec.h"
#include "server/web/AvatarPicture.h"
#include "server/web/DecimalText.h"
#include "server/web/FileBytes.h"
#include "server/web/RandomToken.h"

namespace server::web {

std::optional<HeadPictureName> parseHeadPictureName(std::string_view path, const std::vector<int>& sizes) {
    constexpr std::string_view kSuffix = ".jpg";
    size_t slash = path.find('/');
    if (slash == std::string_view::npos || path.size() < kSuffix.size() ||
        path.substr(path.size() - kSuffix.size()) != kSuffix) {
        return std::nullopt;
    }
    std::string_view dir = path.substr(0, slash);
    // The suffix holds no slash, so the first slash lies before it and this length can't go below
    // zero.
    std::string_view file = path.substr(slash + 1, path.size() - slash - 1 - kSuffix.size());
    size_t dash = file.find('-');
    if (dash == std::string_view::npos) {
        return std::nullopt;
    }
    // For "12/123456-96.jpg" the parts are 12, 123456 and 96; 123456 / 10000 is 12, so the name
    // holds if 96 is among the sizes. A further slash, dot or dash ends up in a part that must be
    // all digits, and is refused.
    std::optional<uint32_t> userId = parseUserId(file.substr(0, dash));
    std::optional<int64_t> size = parseDecimal(file.substr(dash + 1), 1, 65535);
    std::optional<int64_t> bucket = parseDecimal(dir, 0, UINT32_MAX);
    if (!userId || !size || !bucket || *bucket != *userId / 10000 ||
        std::find(sizes.begin(), sizes.end(), *size) == sizes.end()) {
        return std::nullopt;
    }
    // "007" is not 7: only the canonical spelling names a picture.
    if (std::to_string(*userId) != file.substr(0, dash) || std::to_string(*size) != file.substr(dash + 1) ||
        std::to_string(*bucket) != dir) {
        return std::nullopt;
    }
    return HeadPictureName{*userId, static_cast<int>(*size)};
}

HeadPictures::HeadPictures(store::Store& store, std::filesystem::path folder, std::vector<int> sizes)
    : store_(store), folder_(std::move(folder)), sizes_(std::move(sizes)) {}

std::optional<std::filesystem::path> HeadPictures::fileFor(const HeadPictureName& name) {
    std::filesystem::path dir = folder_ / std::to_string(name.userId / 10000);
    std::filesystem::path file = dir / (std::to_string(name.userId) + "-" + std::to_string(name.size) + ".jpg");
    // Held from the existence check to the rename, so two requests for the same new picture don't
    // both draw it. It also makes requests for different pictures wait for each other.
    std::lock_guard<std::mutex> lock(mutex_);
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        return file;
    }
    std::filesystem::create_directories(dir, error);
    // Written under a temporary name and renamed, so a reader never sees half a picture.
    std::filesystem::path partial = dir / ("." + randomToken() + ".jpg");
    if (!engine::saveImage(avatarPicture(name.userId, name.size), partial.string())) {
        std::filesystem::remove(partial, error);
        return std::nullopt;
    }
    // Both names are in the same folder, so the rename stays within one file system and puts the
    // finished file in place in one step.
    std::filesystem::rename(partial, file, error);
    if (error) {
        ENGINE_LOG_WARN("web: could not keep a head picture: %s", error.message().c_str());
        // Failed attempts remove their temporary file; each has a fresh random name, so leftovers
        // would pile up.
        std::filesystem::remove(partial, error);
        return std::nullopt;
    }
    return file;
}

std::optional<std::string> HeadPictures::picture(std::string_view relativePath) {
    std::optional<HeadPictureName> name = parseHeadPictureName(relativePath, sizes_);
    // The account check comes before fileFor, so ids without an account leave no files behind.
    if (!name || !store_.accounts().findById(name->userId)) {
        return std::nullopt;
    }
    std::optional<std::filesystem::path> file = fileFor(*name);
    // Read after fileFor has released the mutex; that works because a file under its final name is
    // already complete.
    return file ? readFileBytes(*file) : std::nullopt;
}

}  // namespace server::web
