/*
 * Turns file names into paths, reads whole files and passes writes on to the atomic writer. The
 * directories it remembers are stored already joined and ending in '/', so a lookup is plain
 * concatenation followed by a test for a regular file. One non-recursive mutex guards the resource
 * root, the search list and the writable path. It is held while a name is resolved, but released
 * before file contents are read or directories are created.
 */
#include "engine/system/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/system/AtomicFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// An empty path must be replaced first, since back() on an empty string is undefined. "" becomes
// "./", "data" becomes "data/", and "data/" stays as it is.
std::string asDirectory(std::string path) {
    if (path.empty()) path = ".";
    if (path.back() != '/') path += '/';
    return path;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

// A deleted working directory must not throw out of a path lookup.
std::string currentDirectory() {
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    return ec ? std::string(".") : cwd.string();
}

// Ties a relative path to the working directory of this moment, so a later change of directory
// does not move it: "assets" in /opt/app gives "/opt/app/assets".
std::string absoluteFromCwd(const std::string& path) {
    return isAbsolute(path) ? path : currentDirectory() + "/" + path;
}

// With the error_code overload a missing or unreachable path is simply false instead of an
// exception. Directories are false too.
bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils instance;
    return &instance;
}

FileUtils::FileUtils() { reset(); }

void FileUtils::reset() {
    // Worked out before locking because it reads only the environment, none of the guarded
    // members. The directory itself is not created until getWritablePath() is called.
    std::string writable = defaultWritablePath();
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = asDirectory(currentDirectory());
    searchPaths_.clear();
    writablePath_ = writable;
}

// Tries the XDG data directory, then the home directory, then the system's temporary directory. A
// variable that is unset, empty or relative is skipped, so the working directory cannot influence
// the first two choices.
std::string FileUtils::defaultWritablePath() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && isAbsolute(data)) {
        return asDirectory(std::string(data) + "/tavuan-mahjong");
    }
    if (const char* home = std::getenv("HOME"); home && isAbsolute(home)) {
        return asDirectory(std::string(home) + "/.local/share/tavuan-mahjong");
    }
    return asDirectory((fs::temp_directory_path() / "tavuan-mahjong").string());
}

void FileUtils::setDefaultResourceRootPath(const std::string& path) {
    std::string root = absoluteFromCwd(path);
    std::lock_guard<std::mutex> lock(mutex_);
    resourceRoot_ = asDirectory(root);
}

std::string FileUtils::getDefaultResourceRootPath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resourceRoot_;
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Joined with the root as it is now: "img" under "/opt/app/" is stored as "/opt/app/img/". A
    // later change of root does not move it, so set the root before adding relative paths.
    std::string full = asDirectory(isAbsolute(path) ? path : resourceRoot_ + path);
    for (const auto& existing : searchPaths_) {
        // A duplicate keeps its old place, even when `front` is asked for. The comparison is
        // textual, after the trailing '/' has been added.
        if (existing == full) return;
    }
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), full);
    } else {
        searchPaths_.push_back(full);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    {
        // The lock must end with this block, because addSearchPath() takes the same mutex for each
        // path.
        std::lock_guard<std::mutex> lock(mutex_);
        searchPaths_.clear();
    }
    for (const auto& path : paths) addSearchPath(path);
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return searchPaths_;
}

// The caller must hold mutex_. The first match wins: with search paths /a/ and /b/ and root /r/,
// "x.png" is tried as /a/x.png, /b/x.png and then /r/x.png.
std::string FileUtils::resolveLocked(const std::string& filename) const {
    if (filename.empty()) return "";
    if (isAbsolute(filename)) return isRegularFile(filename) ? filename : "";
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + filename;
        if (isRegularFile(candidate)) return candidate;
    }
    std::string candidate = resourceRoot_ + filename;
    return isRegularFile(candidate) ? candidate : "";
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return resolveLocked(filename);
}

bool FileUtils::isFileExist(const std::string& filename) const {
    return !fullPathForFilename(filename).empty();
}

// Search paths play no part here; a relative path is taken from the working directory.
bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string FileUtils::getWritablePath() const {
    std::string path;
    {
        // Copied out so that the mutex is not held while the disk is touched below.
        std::lock_guard<std::mutex> lock(mutex_);
        path = writablePath_;
    }
    if (!createDirectory(path)) {
        ENGINE_LOG_ERROR("cannot create the writable directory %s", path.c_str());
    }
    return path;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::string full = asDirectory(absoluteFromCwd(path));
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = full;
}

bool FileUtils::readFile(const std::string& filename, std::string& out) const {
    out.clear();
    std::string path = fullPathForFilename(filename);
    if (path.empty()) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string bytes;
    // The result can be ignored, as a failed read leaves the string empty.
    readFile(filename, bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    readFile(filename, text);
    return text;
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const {
    return writeStringToFile(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), fullPath);
}

bool FileUtils::writeStringToFile(std::string_view text, const std::string& fullPath) const {
    std::string error;
    if (!writeFileAtomically(fullPath, text, 0644, &error)) {
        ENGINE_LOG_ERROR("file write failed: %s", error.c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& fullPath) const {
    std::error_code ec;
    // False when there was nothing to remove as well as on an error, so it does not prove that the
    // file is still there.
    return fs::remove(fullPath, ec);
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories() returns false for a directory that already exists, so the answer comes
    // from a separate check.
    return fs::is_directory(path, ec);
}

}  // namespace engine
