#pragma once
// A picture node: an image file or a named frame of a sprite sheet. The sprite only holds the
// name; the renderer decides what it looks like. Its size comes from the image source installed
// by the presentation layer; a name the source does not know leaves an empty sprite (size zero,
// nothing drawn) instead of failing, so a missing picture never takes the client down.
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    enum class SourceKind { NONE, FILE, FRAME };

    // Answers the size of an image file or sprite frame, or nothing when it is unknown.
    using ImageSizeSource = std::function<std::optional<Size>(SourceKind, const std::string&)>;
    static void setImageSizeSource(ImageSizeSource source);

    static Sprite* create();
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithFile(const std::string& fileName);
    bool initWithSpriteFrameName(const std::string& frameName);

    // Swapping the picture also takes the new picture's size.
    void setTexture(const std::string& fileName);
    void setSpriteFrame(const std::string& frameName);

    SourceKind getSourceKind() const { return sourceKind_; }
    // The file or frame name given last (empty for an empty sprite).
    const std::string& getSourceName() const { return sourceName_; }
    const std::string& getTextureFileName() const;
    const std::string& getSpriteFrameName() const;
    // Whether the image source knew the picture.
    bool hasImage() const { return hasImage_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

private:
    void takeSource(SourceKind kind, const std::string& name);

    SourceKind sourceKind_ = SourceKind::NONE;
    std::string sourceName_;
    bool hasImage_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
