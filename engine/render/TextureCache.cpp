/*
 * Maps image names to shared textures in two steps: keyOfName_ leads from a requested name to its
 * key, and textures_ from the key to the texture. addImage fills both maps, reading a file on a
 * miss to check its header. The removal calls for single or unused textures leave keyOfName_
 * alone, so a remembered name may point to a key that is gone.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/media/ImageCodec.h"
#include "engine/system/FileUtils.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    static TextureCache cache;
    return &cache;
}

std::string TextureCache::keyFor(const std::string& name) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    // An unresolved name serves as its own key.
    return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    auto known = keyOfName_.find(name);
    if (known != keyOfName_.end()) {
        // The texture may have been removed since the name was remembered; the lookup then falls
        // through and loads it again.
        auto hit = textures_.find(known->second);
        if (hit != textures_.end()) return hit->second.get();
    }
    std::string key = keyFor(name);
    auto found = textures_.find(key);
    if (found != textures_.end()) {
        keyOfName_[name] = key;
        return found->second.get();
    }
    // Only the header is read now: the pixels are decoded when the picture is first drawn.
    auto bytes = FileUtils::getInstance()->getDataFromFile(key);
    ImageHeader header;
    if (!bytes.empty()) header = readImageHeader(bytes.data(), bytes.size());
    bool usable = header.format != ImageFormat::Unknown && header.width > 0 && header.height > 0 &&
                  header.width <= kMaxImageSide && header.height <= kMaxImageSide;
    if (!usable) {
        // insert reports true only for a name not yet in the set, which limits the warning to
        // once.
        if (reportedFailures_.insert(name).second) {
            ENGINE_LOG_WARN("image %s %s", name.c_str(), bytes.empty() ? "not found" : "does not decode");
        }
        return nullptr;
    }
    Texture2D* texture = Texture2D::createForFile(key, header.width, header.height);
    textures_[key] = texture;
    keyOfName_[name] = key;
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture) textures_[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    // The name is tried as given first, so keys chosen through addTexture are found without a path
    // search.
    auto found = textures_.find(name);
    if (found == textures_.end()) found = textures_.find(keyFor(name));
    return found == textures_.end() ? nullptr : found->second.get();
}

void TextureCache::removeTexture(Texture2D* texture) {
    // The scan goes on after a match because one texture can be stored under several keys.
    for (auto it = textures_.begin(); it != textures_.end();) {
        it = it->second.get() == texture ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeTextureForKey(const std::string& name) {
    if (textures_.erase(name) == 0) textures_.erase(keyFor(name));
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own reference.
        it = it->second->getReferenceCount() == 1 ? textures_.erase(it) : std::next(it);
    }
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    keyOfName_.clear();
    // Names that failed before can be logged again after this.
    reportedFailures_.clear();
}

}  // namespace engine
