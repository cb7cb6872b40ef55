/*
 * Replaces a file as a whole, so readers of the path see either the old content or the new. The
 * bytes go to a temporary in the same directory, are synced and closed, and are then renamed over
 * the target, after which the directory is synced too. Failures after the temporary is created
 * remove it; one left by an interrupted process can be cleared with removeAtomicLeftovers, which
 * relies on the same name prefix.
 */
#include "engine/system/AtomicFile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::mutex& hookMutex() {
    static std::mutex mutex;
    return mutex;
}

std::function<void()>& beforeRenameHook() {
    static std::function<void()> hook;
    return hook;
}

std::string describeErrno(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    size_t done = 0;
    // write may accept fewer bytes than offered: if 4096 of 10000 are taken, the next pass offers
    // the remaining 5904. An interrupted call is retried from the same offset.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// The rename itself is only durable once the directory entry is on the disk.
void syncDirectoryOf(const std::string& path) {
    std::string dir = std::filesystem::path(path).parent_path().string();
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

std::string atomicTemporaryPrefix(const std::string& path) { return path + ".tmp-"; }

bool writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode,
                         std::string* error) {
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates calls within one, so path
    // "a.json" in process 42 first gives "a.json.tmp-42-0". Sharing the target's directory keeps
    // the rename on one filesystem.
    std::string temporary = atomicTemporaryPrefix(path) + std::to_string(::getpid()) + "-" +
                            std::to_string(counter.fetch_add(1));
    auto fail = [&](const char* what, const std::string& subject) {
        // The message is built before unlink, which could overwrite errno.
        if (error) *error = describeErrno(what, subject);
        ::unlink(temporary.c_str());
        return false;
    };

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // Returns without unlinking, since O_EXCL also fails when the name already exists and that
    // file was not created by this call.
    if (fd < 0) {
        if (error) *error = describeErrno("cannot create", temporary);
        return false;
    }
    // The umask may have narrowed the bits; a secret's file must not end up wider than asked.
    bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    // close may change errno, so the value from the failed step is kept and restored for the
    // message.
    int savedErrno = errno;
    if (::close(fd) != 0 && written) {
        return fail("cannot close", temporary);
    }
    if (!written) {
        errno = savedErrno;
        return fail("cannot write", temporary);
    }
    {
        // The hook runs with the mutex held, so it must not install another hook or start an
        // atomic write itself.
        std::lock_guard<std::mutex> lock(hookMutex());
        if (beforeRenameHook()) beforeRenameHook()();
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return fail("cannot replace", path);
    }
    syncDirectoryOf(path);
    return true;
}

void removeAtomicLeftovers(const std::string& path) {
    std::filesystem::path target(path);
    std::filesystem::path dir = target.parent_path();
    if (dir.empty()) dir = ".";
    // Built from the file name alone because directory entries are compared by name; it ends
    // before the process id, so temporaries of any process match.
    std::string prefix = atomicTemporaryPrefix(target.filename().string());
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return;
    for (const auto& entry : it) {
        std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) {
            std::filesystem::remove(entry.path(), ec);
        }
    }
}

void setAtomicWriteBeforeRenameHook(std::function<void()> hook) {
    std::lock_guard<std::mutex> lock(hookMutex());
    beforeRenameHook() = std::move(hook);
}

}  // namespace engine
