/*
 * Turns one share into files in the outbox folder. record reads the picture into memory, makes the
 * folder, picks a number, writes the picture's copy and last the JSON that names it. The folder
 * itself is the only counter: the next number is worked out from the file names at each call, so
 * it carries on across restarts.
 */
#include "platform/ShareOutbox.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/system/AtomicFile.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "share-";

// Pads to at least four digits but does not cut: 7 gives "share-0007" and 12345 gives
// "share-12345".
std::string numbered(int number, const std::string& extension) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%04d", kPrefix, number);
    return name + extension;
}

// The number of a file named "share-<digits>.<anything>", or 0.
int numberOf(const std::string& name) {
    const std::string prefix = kPrefix;
    if (name.compare(0, prefix.size(), prefix) != 0) return 0;
    int number = 0;
    size_t at = prefix.size();
    // The bound keeps the int from overflowing: the last step taken gives at most 99999999 * 10 +
    // 9. A longer number stops on a digit instead of the dot and so counts as 0.
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9' && number < 100000000; ++at) {
        number = number * 10 + (name[at] - '0');
    }
    // "share-0012.png" gives 12, while "share-12x.json" and "share-12" give 0.
    return at < name.size() && name[at] == '.' ? number : 0;
}

std::optional<std::string> readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being read as a function declaration. An empty file
    // gives an empty string, not nullopt.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// The length includes the dot, so one to five characters after it are kept: "a.JPEG" gives
// ".jpeg", while "a" and "a." give ".img".
std::string pictureExtension(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    if (extension.size() < 2 || extension.size() > 6) return ".img";
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

std::string shareJson(int number, const OutboxShare& share, const std::string& picture) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
    json.StartObject();
    json.Key("number");
    json.Int(number);
    json.Key("target");
    json.String(share.target);
    json.Key("platform");
    json.Int(share.platform);
    json.Key("content");
    json.StartObject();
    for (const auto& [key, value] : share.content) {
        json.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        json.String(value);
    }
    json.EndObject();
    if (!picture.empty()) {
        json.Key("picture");
        json.String(picture);
    }
    if (!share.arguments.empty()) {
        json.Key("arguments");
        json.StartArray();
        for (const std::string& argument : share.arguments) json.String(argument);
        json.EndArray();
    }
    json.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace

// Gaps are not filled: with 1 and 3 present the next is 4. Pictures count as well as JSON files.
// An error ends the scan without throwing, and the highest number seen so far is used.
int ShareOutbox::nextNumber() const {
    int highest = 0;
    std::error_code error;
    for (fs::directory_iterator entry(folder_, error), end; !error && entry != end; entry.increment(error)) {
        highest = std::max(highest, numberOf(entry->path().filename().string()));
    }
    return highest + 1;
}

std::optional<std::string> ShareOutbox::record(const OutboxShare& share, std::string* error) {
    auto fail = [error](const std::string& why) -> std::optional<std::string> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    // Read before anything is created, so an unreadable picture leaves no trace. The optional
    // tells "no picture" from a picture file that is empty.
    std::optional<std::string> pictureBytes;
    if (!share.pictureFile.empty()) {
        pictureBytes = readWhole(share.pictureFile);
        if (!pictureBytes) return fail("cannot read the picture " + share.pictureFile);
    }
    std::error_code made;
    fs::create_directories(folder_, made);
    if (made) return fail("cannot make the outbox " + folder_ + ": " + made.message());

    const int number = nextNumber();
    const fs::path folder(folder_);
    std::string picture;
    std::string why;
    if (pictureBytes) {
        picture = numbered(number, pictureExtension(share.pictureFile));
        if (!engine::writeFileAtomically((folder / picture).string(), *pictureBytes, 0644, &why)) {
            return fail("cannot keep the picture: " + why);
        }
    }
    // Written after the picture, so a share's JSON never names a copy that is still to be written.
    const std::string name = numbered(number, ".json");
    if (!engine::writeFileAtomically((folder / name).string(), shareJson(number, share, picture), 0644, &why)) {
        // `made` only takes the removal's own error here, so that a failed removal neither throws
        // nor replaces the reason reported below.
        if (!picture.empty()) fs::remove(folder / picture, made);
        return fail("cannot write the share: " + why);
    }
    return name;
}

}  // namespace platform
