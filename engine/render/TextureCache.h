#pragma once
// Textures by file, decoded once and shared. Names are resolved through the file search paths;
// the cache key is the resolved path, so two spellings of one file share one texture.
#include <map>
#include <set>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
public:
    static TextureCache* getInstance();

    // The texture of an image file (PNG or JPEG by content); nullptr when the file is missing or
    // does not decode, logged once per name.
    Texture2D* addImage(const std::string& name);
    // Keeps a texture made in memory under a key of the caller's choice.
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& name) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

private:
    TextureCache() = default;
    std::string keyFor(const std::string& name) const;

    std::map<std::string, RefPtr<Texture2D>> textures_;
    // Requested names already resolved, so that drawing by name does not search the disk each frame.
    std::map<std::string, std::string> keyOfName_;
    std::set<std::string> reportedFailures_;
};

}  // namespace engine
