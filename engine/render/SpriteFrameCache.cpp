/*
 * Loads sprite sheets and serves their frames by name. A sheet name becomes a key, the descriptor
 * at that key is parsed, its atlas comes from TextureCache, and each entry is registered as a
 * SpriteFrame. frames_, framesOfSheet_ and ownerOf_ are kept in step, so that removing one sheet
 * spares the names another has since supplied.
 */
#include "engine/render/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/render/SheetDescriptor.h"
#include "engine/render/TextureCache.h"
#include "engine/system/FileUtils.h"

namespace engine {
namespace {

// Keeps the trailing slash so a file name can be appended directly: "ui/a.json" gives "ui/", and
// "a.json" gives an empty string.
std::string folderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return &cache;
}

// Keying by full path lets different names that resolve to the same path share one entry. An
// unresolved name is its own key, and the loader then tries to read that.
std::string SpriteFrameCache::sheetKey(const std::string& sheetName) const {
    std::string descriptor = sheetDescriptorNameFor(sheetName);
    std::string full = FileUtils::getInstance()->fullPathForFilename(descriptor);
    return full.empty() ? descriptor : full;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetName) {
    std::string key = sheetKey(sheetName);
    if (framesOfSheet_.count(key)) return true;
    std::string text;
    if (!FileUtils::getInstance()->readFile(key, text)) {
        ENGINE_LOG_WARN("sprite sheet %s not found", sheetName.c_str());
        return false;
    }
    std::string error;
    auto sheet = parseSheetDescriptor(text, &error);
    if (!sheet) {
        ENGINE_LOG_WARN("sprite sheet %s is invalid: %s", sheetName.c_str(), error.c_str());
        return false;
    }
    std::string atlasPath = folderOf(key) + sheet->texture;
    Texture2D* texture = TextureCache::getInstance()->addImage(atlasPath);
    if (!texture) {
        ENGINE_LOG_WARN("sprite sheet %s: atlas %s missing or undecodable", sheetName.c_str(), sheet->texture.c_str());
        return false;
    }
    // The frames were bounded by the descriptor's size, so the texture must be at least that large
    // to contain them; a larger one is accepted.
    if (texture->getPixelsWide() < sheet->width || texture->getPixelsHigh() < sheet->height) {
        ENGINE_LOG_WARN("sprite sheet %s: atlas smaller than its descriptor says", sheetName.c_str());
        return false;
    }
    // The key's presence marks the sheet as loaded, so it is added only after the checks; a failed
    // load can be tried again.
    auto& names = framesOfSheet_[key];
    for (const auto& f : sheet->frames) {
        SpriteFrame* frame = SpriteFrame::create(
            texture,
            {static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.width), static_cast<float>(f.height)},
            f.rotated, f.offsetX, f.offsetY, static_cast<float>(f.sourceWidth), static_cast<float>(f.sourceHeight));
        frames_[f.name] = frame;
        ownerOf_[f.name] = key;
        // Once the name is known, a later removal makes its absence worth logging again.
        reportedMissing_.erase(f.name);
        names.push_back(f.name);
    }
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& sheetName) const {
    return framesOfSheet_.count(sheetKey(sheetName)) != 0;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetName) {
    auto found = framesOfSheet_.find(sheetKey(sheetName));
    if (found == framesOfSheet_.end()) return;
    for (const auto& name : found->second) {
        // A frame taken over by a later sheet belongs to that sheet now.
        auto owner = ownerOf_.find(name);
        if (owner != ownerOf_.end() && owner->second == found->first) {
            frames_.erase(name);
            ownerOf_.erase(owner);
        }
    }
    // Erased last, because the loop reads both the key and the names through found.
    framesOfSheet_.erase(found);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesOfSheet_.clear();
    ownerOf_.clear();
    reportedMissing_.clear();
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    frames_[name] = frame;
    // A frame added directly belongs to no sheet, so removing the sheet that once supplied this
    // name leaves it in place.
    ownerOf_.erase(name);
    reportedMissing_.erase(name);
}

// The pointer is borrowed: removing or replacing the name drops the cache's reference, so a caller
// that holds on to the frame needs its own.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found != frames_.end()) return found->second.get();
    if (reportedMissing_.insert(name).second) {
        ENGINE_LOG_WARN("sprite frame %s not found", name.c_str());
    }
    return nullptr;
}

}  // namespace engine
