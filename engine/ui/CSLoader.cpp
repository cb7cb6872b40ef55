/*
 * Turns a named layout document into a node tree or into the timeline that animates it. A name is
 * resolved to a path, parsed once and kept in documents_; makeNode then creates each node by kind,
 * and Builder adds the common properties and the children. Tree and timeline are built by separate
 * walks that meet only through action tags, so both walks must count nodes in the same order.
 * Failures are logged and give an empty node or timeline instead of null.
 */
#include "engine/ui/CSLoader.h"

#include "engine/core/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/system/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutNodes.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace engine {
namespace {

using ui::WidgetDesc;
using ui::WidgetKind;

// The frame flag decides how the name is looked up: as a frame of a loaded sheet (PLIST) or as a
// picture file of its own (LOCAL).
ImageSource sourceOf(const ui::ImageRef& image) {
    return ImageSource(image.name, image.isFrame ? TextureResType::PLIST : TextureResType::LOCAL);
}

TextHAlignment horizontal(ui::TextAlign a) {
    return a == ui::TextAlign::Center ? TextHAlignment::CENTER : a == ui::TextAlign::End ? TextHAlignment::RIGHT
                                                                                          : TextHAlignment::LEFT;
}

// Values other than Center and End fall through to TOP here, and to LEFT in horizontal.
TextVAlignment vertical(ui::TextAlign a) {
    return a == ui::TextAlign::Center ? TextVAlignment::CENTER : a == ui::TextAlign::End ? TextVAlignment::BOTTOM
                                                                                          : TextVAlignment::TOP;
}

// Creates the node and sets only what depends on its kind. Position, scale, visibility, touch and
// children are left to Builder::build, which runs afterwards and can override a value set here,
// such as the anchor.
Node* makeNode(const WidgetDesc& d) {
    switch (d.kind) {
        case WidgetKind::Node: {
            ui::LayoutNode* node = ui::LayoutNode::create();
            // Holds only when the description has no anchor; build replaces it with d.anchor
            // otherwise.
            node->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            if (d.size) node->setContentSize(*d.size);
            return node;
        }
        case WidgetKind::Sprite: {
            ui::LayoutSprite* sprite = ui::LayoutSprite::create();
            // Without a picture name the sprite is still created, so its children and its place in
            // the tag count are kept.
            if (!d.image.empty()) {
                if (d.image.isFrame) {
                    sprite->setSpriteFrame(d.image.name);
                } else {
                    sprite->setTexture(d.image.name);
                }
            }
            sprite->setFlippedX(d.flipX);
            sprite->setFlippedY(d.flipY);
            return sprite;
        }
        case WidgetKind::Layout: {
            ui::Layout* panel = ui::Layout::create();
            if (d.size) panel->setContentSize(*d.size);
            if (d.backgroundColour) {
                panel->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
                panel->setBackGroundColor(*d.backgroundColour);
                panel->setBackGroundColorOpacity(d.backgroundOpacity);
            }
            if (!d.image.empty()) {
                panel->setBackGroundImageScale9Enabled(d.scale9);
                panel->setBackGroundImageCapInsets(d.capInsets);
                panel->setBackGroundImage(d.image.name, sourceOf(d.image).type);
            }
            panel->setClippingEnabled(d.clipping);
            return panel;
        }
        case WidgetKind::ImageView: {
            ui::ImageView* view = ui::ImageView::create();
            if (!d.image.empty()) view->loadTexture(d.image.name, sourceOf(d.image).type);
            view->setCapInsets(d.capInsets);
            if (d.scale9) view->setScale9Enabled(true);
            if (d.size) {
                view->ignoreContentAdaptWithSize(false);
                view->setContentSize(*d.size);
            }
            view->setFlippedX(d.flipX);
            view->setFlippedY(d.flipY);
            return view;
        }
        case WidgetKind::Text: {
            ui::Text* text = ui::Text::create(d.text, d.fontName, d.fontSize);
            // The description's colour has no alpha, so the text starts fully opaque; build
            // applies d.opacity to the node separately.
            text->setTextColor(Color4B(d.textColour, 255));
            text->setTextHorizontalAlignment(horizontal(d.alignH));
            text->setTextVerticalAlignment(vertical(d.alignV));
            if (d.size) text->setTextAreaSize(*d.size);
            return text;
        }
        case WidgetKind::TextAtlas:
            // The atlas wants its first character as a string, so a startChar of '0' becomes the
            // one-character string "0".
            return ui::TextAtlas::create(d.text, d.charMap.name, d.itemWidth, d.itemHeight, std::string(1, d.startChar));
        case WidgetKind::Button: {
            ui::Button* button = ui::Button::create();
            button->setCapInsets(d.capInsets);
            // Must come before the normal picture is loaded: loadTextureNormal takes the picture's
            // natural size unless scale-9 is already on.
            if (d.scale9) button->setScale9Enabled(true);
            button->loadTextureNormal(d.image.name, sourceOf(d.image).type);
            // Empty names are passed on as they are. Button reads an empty pressed or disabled
            // picture as "none" and falls back to the normal one.
            button->loadTexturePressed(d.pressed.name, sourceOf(d.pressed).type);
            button->loadTextureDisabled(d.disabled.name, sourceOf(d.disabled).type);
            if (d.size) {
                // Natural sizing goes off before the size is set, so that loading another normal
                // picture later keeps the described size.
                button->ignoreContentAdaptWithSize(false);
                button->setContentSize(*d.size);
            }
            button->setZoomScale(d.zoomScale);
            button->setPressedActionEnabled(d.pressedActionEnabled);
            button->setTitleFontName(d.fontName);
            button->setTitleFontSize(d.fontSize);
            button->setTitleColor(d.textColour);
            button->setTitleText(d.text);
            return button;
        }
        case WidgetKind::CheckBox: {
            ui::CheckBox* box = ui::CheckBox::create();
            box->loadImages(sourceOf(d.background), sourceOf(d.backgroundSelected), sourceOf(d.cross),
                            sourceOf(d.backgroundDisabled), sourceOf(d.crossDisabled));
            // Comes after loadImages, which sets the box to its background's natural size while
            // natural sizing is on.
            if (d.size) {
                box->ignoreContentAdaptWithSize(false);
                box->setContentSize(*d.size);
            }
            // Sets the starting state without reporting a change.
            box->setSelected(d.selected);
            return box;
        }
        case WidgetKind::ListView: {
            ui::ListView* list = ui::ListView::create();
            if (d.size) list->setContentSize(*d.size);
            list->setDirection(d.vertical ? ui::ScrollView::Direction::VERTICAL : ui::ScrollView::Direction::HORIZONTAL);
            list->setItemsMargin(d.itemMargin);
            list->setScrollBarEnabled(d.scrollBarEnabled);
            list->setBounceEnabled(d.bounce);
            if (d.backgroundColour) {
                list->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
                list->setBackGroundColor(*d.backgroundColour);
                list->setBackGroundColorOpacity(d.backgroundOpacity);
            }
            return list;
        }
    }
    // Reached only for a kind value outside the cases above; the empty node keeps the result
    // non-null for build, which uses it unchecked.
    return ui::LayoutNode::create();
}

// Numbers the nodes of one document from 1, parent before children. A root with children A and B,
// where A has a child C, gets root 1, A 2, C 3, B 4. Use a fresh Builder for each walk: going on
// with an old one would shift the tags, and the tracks would no longer match the nodes.
struct Builder {
    int nextTag = 1;

    // Builds the subtree for d and returns its root. Recursion hands out tags in document order,
    // so the tag has to be taken before the children are built.
    Node* build(const WidgetDesc& d) {
        Node* node = makeNode(d);
        // Only nodes that are a TimelineTarget can be found by a track; the others use up a number
        // without storing it.
        if (auto* target = dynamic_cast<ui::TimelineTarget*>(node)) target->setActionTag(nextTag);
        ++nextTag;  // tags follow document order whether or not a node could take one
        node->setName(d.name);
        node->setTag(d.tag);
        if (d.anchor) node->setAnchorPoint(*d.anchor);
        node->setPosition(d.position);
        node->setScale(d.scaleX, d.scaleY);
        node->setRotation(d.rotation);
        node->setVisible(d.visible);
        node->setColor(d.colour);
        node->setOpacity(d.opacity);
        // Touch and state settings exist only on widgets, so plain nodes and sprites skip them. An
        // unset touchEnabled keeps the widget's own default; a Button or CheckBox, for example,
        // turns touch on in init.
        if (auto* widget = dynamic_cast<ui::Widget*>(node)) {
            if (d.touchEnabled) widget->setTouchEnabled(*d.touchEnabled);
            widget->setSwallowTouches(d.swallowTouches);
            if (!d.enabled) widget->setEnabled(false);
            if (!d.bright) widget->setBright(false);
        }
        auto* list = dynamic_cast<ui::ListView*>(node);
        for (const auto& child : d.children) {
            Node* built = build(child);
            auto* item = dynamic_cast<ui::Widget*>(built);
            // Widgets inside a list become its items, placed in document order, and their zOrder
            // is not used. Other children, and children of other nodes, are attached normally with
            // their zOrder.
            if (list && item) {
                list->pushBackCustomItem(item);
            } else {
                node->addChild(built, child.zOrder);
            }
        }
        return node;
    }

    // The timeline counterpart of build: it makes no nodes, but takes one number for each
    // description, even one without tracks, before going into the children. Change the order or
    // the counting in one method and the other must follow.
    void collect(const WidgetDesc& d, timeline::ActionTimeline& timeline) {
        int tag = nextTag++;
        for (const auto& track : d.timeline) timeline.addTrack(tag, track);
        for (const auto& child : d.children) collect(child, timeline);
    }
};

std::string withoutExtension(const std::string& name) {
    auto slash = name.find_last_of('/');
    auto dot = name.find_last_of('.');
    // A dot before the last slash belongs to a folder: "v1.2/menu" is returned whole, while
    // "v1.2/menu.csb" becomes "v1.2/menu".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return name;
    return name.substr(0, dot);
}

std::string baseName(const std::string& name) {
    auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

CSLoader* CSLoader::getInstance() {
    static CSLoader loader;
    return &loader;
}

// Tries three places and returns the first that exists. "screens/Menu.csb" is looked up as
// "ui/Menu.json", then "screens/Menu.json", then under its own name. The first step drops the
// folder, so files of equal base name in different folders resolve to the same document in ui/.
std::string CSLoader::documentPathFor(const std::string& filename) {
    std::string stem = withoutExtension(filename);
    const std::string candidates[] = {"ui/" + baseName(stem) + ".json", stem + ".json", filename};
    for (const auto& candidate : candidates) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(candidate);
        if (!full.empty()) return full;
    }
    return "";
}

std::shared_ptr<const ui::LayoutDocument> CSLoader::load(const std::string& filename) {
    std::string path = documentPathFor(filename);
    if (path.empty()) {
        ENGINE_LOG_ERROR("UI scene file %s not found", filename.c_str());
        return nullptr;
    }
    // The key is the resolved path, so different names for one document share a single parse.
    auto cached = documents_.find(path);
    if (cached != documents_.end()) return cached->second;
    std::string text;
    if (!FileUtils::getInstance()->readFile(path, text)) {
        ENGINE_LOG_ERROR("UI scene file %s cannot be read", filename.c_str());
        return nullptr;
    }
    std::string error;
    auto document = ui::parseLayoutDocument(text, &error);
    if (!document) {
        ENGINE_LOG_ERROR("UI scene file %s is malformed: %s", filename.c_str(), error.c_str());
        return nullptr;
    }
    auto shared = std::make_shared<const ui::LayoutDocument>(std::move(*document));
    // Only a successful parse is stored; after a failure the next call reads the file again.
    documents_[path] = shared;
    return shared;
}

Node* CSLoader::createNode(const std::string& filename) {
    // This shared pointer keeps the document alive during the build, even if the cache is cleared
    // meanwhile.
    auto document = getInstance()->load(filename);
    if (!document) return ui::LayoutNode::create();
    return createNodeFromDocument(*document);
}

timeline::ActionTimeline* CSLoader::createTimeline(const std::string& filename) {
    auto document = getInstance()->load(filename);
    if (!document) return timeline::ActionTimeline::create();
    return createTimelineFromDocument(*document);
}

Node* CSLoader::createNodeFromDocument(const ui::LayoutDocument& document) {
    // The sheets have to be registered before the build, because sprites and widgets look up their
    // frames by name as they are created.
    for (const auto& sheet : document.sheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    Builder builder;
    return builder.build(document.root);
}

timeline::ActionTimeline* CSLoader::createTimelineFromDocument(const ui::LayoutDocument& document) {
    timeline::ActionTimeline* timeline = timeline::ActionTimeline::create();
    Builder builder;
    builder.collect(document.root, *timeline);
    // The longer duration wins, so it must be computed after the tracks are in: with 40 from the
    // timeline and 60 from the document the result is 60, and a track running past the document's
    // figure is not cut short.
    timeline->setDuration(std::max(timeline->getDuration(), document.duration));
    for (const auto& range : document.animations) timeline->addAnimationInfo({range.name, range.start, range.end});
    return timeline;
}

}  // namespace engine
