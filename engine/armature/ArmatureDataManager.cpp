/*
 * Keeps the armatures of loaded animation files in one shared registry. Adding a file resolves its
 * path, parses the text, loads the sprite sheets it lists and stores each armature by name;
 * lookups return pointers into that map. A second map, keyed by resolved path, remembers what each
 * file defined, so that removal knows which names to drop.
 */
#include "engine/armature/ArmatureDataManager.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/system/FileUtils.h"

namespace engine::armature {

std::string armatureNameOfFile(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    auto dot = name.find('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager manager;
    return &manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFilePath) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(configFilePath);
    if (path.empty()) {
        ENGINE_LOG_WARN("animation file %s not found", configFilePath.c_str());
        return false;
    }
    if (files_.count(path)) return true;
    std::string text;
    if (!FileUtils::getInstance()->readFile(path, text)) {
        ENGINE_LOG_WARN("animation file %s cannot be read", configFilePath.c_str());
        return false;
    }
    std::string error;
    auto file = parseArmatureFile(text, armatureNameOfFile(configFilePath), &error);
    if (!file) {
        ENGINE_LOG_WARN("animation file %s is invalid: %s", configFilePath.c_str(), error.c_str());
        return false;
    }
    // Sheet names are relative to the animation file: "x/y.json" gives the folder "x/". Without a
    // slash, npos + 1 wraps to 0 and the folder is empty.
    std::string folder = path.substr(0, path.find_last_of('/') + 1);
    for (const auto& sheet : file->sheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(folder + sheet);
    for (const auto& armature : file->armatures) armatures_[armature.name] = armature;
    // Comes last because it moves the file's contents away.
    files_[path] = std::move(*file);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFilePath) {
    std::string path = FileUtils::getInstance()->fullPathForFilename(configFilePath);
    auto found = files_.find(path);
    if (found == files_.end()) return;
    for (const auto& armature : found->second.armatures) armatures_.erase(armature.name);
    files_.erase(found);
}

const ArmatureData* ArmatureDataManager::getArmatureData(const std::string& armatureName) const {
    auto found = armatures_.find(armatureName);
    // The pointer is good until its entry is erased or cleared; inserting other names into a
    // std::map does not move it.
    return found == armatures_.end() ? nullptr : &found->second;
}

void ArmatureDataManager::clear() {
    armatures_.clear();
    files_.clear();
}

}  // namespace engine::armature
