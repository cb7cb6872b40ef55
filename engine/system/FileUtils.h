#pragma once
// Files of the client: the packaged resources (found through an ordered list of search paths below
// the resource root) and the writable directory where the client keeps what it downloads and saves.
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();

    // Back to the state of a fresh process: resource root the current directory, no extra search
    // paths, the default writable directory.
    void reset();

    // The packaged resource tree. Relative search paths are taken below it; it is always searched
    // last. Directory paths are kept with a trailing '/'.
    void setDefaultResourceRootPath(const std::string& path);
    std::string getDefaultResourceRootPath() const;

    // Search paths resolve in the order they were added; the resource root comes after them all.
    void addSearchPath(const std::string& path, bool front = false);
    void setSearchPaths(const std::vector<std::string>& paths);
    std::vector<std::string> getSearchPaths() const;

    // An absolute name is taken as it is; a relative one is looked up along the search paths.
    // Returns "" when no such file exists.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& path) const;

    // Where the client may write; created when missing. Ends with '/'.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    // Whole-file reads; an unreadable or missing file gives an empty result. readFile tells the
    // two apart from an empty file.
    bool readFile(const std::string& filename, std::string& out) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;

    // Atomic replacement of the file at `fullPath` (temporary file, flush, rename).
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& fullPath) const;
    bool writeStringToFile(std::string_view text, const std::string& fullPath) const;

    bool removeFile(const std::string& fullPath) const;
    // Creates the directory and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;

private:
    FileUtils();
    std::string resolveLocked(const std::string& filename) const;
    static std::string defaultWritablePath();

    mutable std::mutex mutex_;
    std::string resourceRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
};

}  // namespace engine
