/*
 * Empties the caller's vector before trying, so that no earlier content survives a failed read,
 * then copies the bytes over from a string.
 */
#include "app/PackagedFile.h"

#include "engine/core/Log.h"
#include "engine/system/FileUtils.h"

bool readPackagedFile(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.clear();
    std::string content;
    if (!engine::FileUtils::getInstance()->readFile(path, content)) {
        ENGINE_LOG_WARN("packaged file %s cannot be read", path.c_str());
        return false;
    }
    bytes.assign(content.begin(), content.end());
    return true;
}
