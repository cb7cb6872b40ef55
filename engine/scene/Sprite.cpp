/*
 * Gives a node its picture by name and sizes it from one size source shared by the process.
 * Creation and later swaps meet in takeSource, which records kind and name, asks the source and
 * sets the content size. Sprites are not measured again when the source changes, so it must be
 * installed before sprites are made.
 */
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

Sprite::ImageSizeSource& imageSizeSource() {
    static Sprite::ImageSizeSource source;
    return source;
}

// The getters return references, so the empty result needs an object that outlives the call.
const std::string& emptyName() {
    static const std::string empty;
    return empty;
}

Sprite* createWith(bool (Sprite::*initializer)(const std::string&), const std::string& name) {
    auto* sprite = new Sprite();
    (sprite->*initializer)(name);
    sprite->autorelease();
    return sprite;
}

}  // namespace

void Sprite::setImageSizeSource(ImageSizeSource source) { imageSizeSource() = std::move(source); }

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

Sprite* Sprite::create(const std::string& fileName) {
    return createWith(&Sprite::initWithFile, fileName);
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWith(&Sprite::initWithSpriteFrameName, frameName);
}

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    init();
    takeSource(SourceKind::FILE, fileName);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    init();
    takeSource(SourceKind::FRAME, frameName);
    return true;
}

void Sprite::setTexture(const std::string& fileName) { takeSource(SourceKind::FILE, fileName); }

void Sprite::setSpriteFrame(const std::string& frameName) {
    takeSource(SourceKind::FRAME, frameName);
}

const std::string& Sprite::getTextureFileName() const {
    return sourceKind_ == SourceKind::FILE ? sourceName_ : emptyName();
}

const std::string& Sprite::getSpriteFrameName() const {
    return sourceKind_ == SourceKind::FRAME ? sourceName_ : emptyName();
}

// With a source that answers 64x32, hasImage_ becomes true and the content size 64x32; with no
// answer they become false and zero, while the name stays recorded.
void Sprite::takeSource(SourceKind kind, const std::string& name) {
    sourceKind_ = kind;
    sourceName_ = name;
    std::optional<Size> size;
    // Calling an empty std::function would throw, so an uninstalled source counts as no answer.
    if (imageSizeSource() && !name.empty()) {
        size = imageSizeSource()(kind, name);
    }
    hasImage_ = size.has_value();
    setContentSize(size.value_or(Size::ZERO));
}

}  // namespace engine
