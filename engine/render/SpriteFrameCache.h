#pragma once
// Sprite frames by name, filled from sprite sheets. The client names sheets "X.plist"; they are
// read from the descriptor "X.json" beside the atlas (see SheetDescriptor.h).
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Loads every frame of a sheet; false (logged) when the descriptor or its atlas is missing or
    // invalid. Loading a sheet again is a no-op. A frame name already held by another sheet is
    // taken over by the newer sheet.
    bool addSpriteFramesWithFile(const std::string& sheetName);
    bool isSpriteFramesWithFileLoaded(const std::string& sheetName) const;
    // Forgets the frames of a sheet (sprites already made keep theirs).
    void removeSpriteFramesFromFile(const std::string& sheetName);
    void removeSpriteFrames();

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr when unknown; each unknown name is logged once.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }
    size_t frameCount() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::string sheetKey(const std::string& sheetName) const;

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::vector<std::string>> framesOfSheet_;
    std::map<std::string, std::string> ownerOf_;  // frame name -> sheet key that supplied it
    std::set<std::string> reportedMissing_;
};

}  // namespace engine
