#pragma once
// Whole-file replacement that never leaves a torn file: the bytes go to a temporary file beside the
// target, are flushed to the disk, and only then renamed over the target. A crash at any point
// leaves either the old file or the new one.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace engine {

// Writes `bytes` to `path` atomically with the given permission bits. On failure the target is
// untouched, the temporary file is removed and `error` (when given) says why.
bool writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0644,
                         std::string* error = nullptr);

// Temporary files of `path` left behind by an interrupted write share this prefix.
std::string atomicTemporaryPrefix(const std::string& path);

// Removes temporary files that an interrupted write of `path` left behind.
void removeAtomicLeftovers(const std::string& path);

// Tests only: called after the temporary file is complete and synced, just before the rename, so
// that a test can stop the process at the worst moment. Pass nullptr to remove.
void setAtomicWriteBeforeRenameHook(std::function<void()> hook);

}  // namespace engine
