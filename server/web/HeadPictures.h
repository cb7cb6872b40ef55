#pragma once
// Head pictures at "<id / 10000>/<id>-<size>.jpg" below the configured base address. Each is made
// on its first request for an existing account and kept as a file, then served from it; only the
// sizes the client asks for are made, so a peer cannot fill the disk with sizes nobody shows.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/store/Store.h"

namespace server::web {

struct HeadPictureName {
    uint32_t userId = 0;
    int size = 0;
};

// Reads "<dir>/<id>-<size>.jpg"; none unless dir is id / 10000 and size is one of `sizes`.
std::optional<HeadPictureName> parseHeadPictureName(std::string_view relativePath, const std::vector<int>& sizes);

class HeadPictures {
public:
    HeadPictures(store::Store& store, std::filesystem::path folder, std::vector<int> sizes);

    // The JPEG bytes for the path below the base address; none for an unknown account or a name
    // outside the layout.
    std::optional<std::string> picture(std::string_view relativePath);

private:
    std::optional<std::filesystem::path> fileFor(const HeadPictureName& name);

    store::Store& store_;
    std::filesystem::path folder_;
    std::vector<int> sizes_;
    std::mutex mutex_;  // one writer per picture file
};

}  // namespace server::web
