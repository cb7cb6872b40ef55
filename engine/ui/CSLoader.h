#pragma once
// UI scene files by the names the client uses ("QELA_Layer_GameDismiss.csb"): each resolves to
// our own layout document, "ui/<name>.json" along the resource search paths (see README.md), and
// is built into widgets. A file that is missing or malformed is logged and gives an empty node,
// so a screen without its layout shows nothing instead of taking the client down.
#include <map>
#include <memory>
#include <string>

#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutDocument.h"

namespace engine {

class Node;

class CSLoader {
public:
    static CSLoader* getInstance();

    // The root of the file's widget tree (never null).
    static Node* createNode(const std::string& filename);
    // The file's timeline, ready to run on a root made from the same file (never null; empty when
    // the file has none or cannot be read).
    static timeline::ActionTimeline* createTimeline(const std::string& filename);

    // Widgets from a document already parsed (the layout viewer and tests use this).
    static Node* createNodeFromDocument(const ui::LayoutDocument& document);
    static timeline::ActionTimeline* createTimelineFromDocument(const ui::LayoutDocument& document);

    // The document file a name resolves to ("" when none exists).
    static std::string documentPathFor(const std::string& filename);
    // Forget parsed documents (after the files changed).
    void clearCache() { documents_.clear(); }

private:
    CSLoader() = default;
    std::shared_ptr<const ui::LayoutDocument> load(const std::string& filename);

    std::map<std::string, std::shared_ptr<const ui::LayoutDocument>> documents_;
};

}  // namespace engine
