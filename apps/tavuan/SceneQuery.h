#pragma once
// What UI scripts ask of the running scene: the visible nodes of a name in drawing order, what a
// node shows as text, where it is on screen, and what kind of node it is.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
}

namespace runner {

// The running scene, or null.
engine::Node* runningScene();

// Nodes named `name` below `root` (itself included) that are shown (they and every ancestor
// visible), back to front.
std::vector<engine::Node*> visibleNodesNamed(engine::Node* root, const std::string& name);
// The frontmost of them, or null.
engine::Node* frontmostVisibleNode(engine::Node* root, const std::string& name);

// The text of labels, text widgets, text atlases and buttons (their title); nothing otherwise.
std::optional<std::string> nodeText(const engine::Node& node);
// The sprite frame or picture a sprite or image shows; nothing otherwise.
std::optional<std::string> nodePicture(const engine::Node& node);
// Where the node is on screen, in design coordinates (origin bottom left).
engine::Rect screenRect(const engine::Node& node);
// The node's class name without namespaces ("Button", "Sprite", "TAVU_LobbyLayer").
std::string nodeKind(const engine::Node& node);
// What a scene change is logged as: the scene's name, else its first named child's, else its kind.
std::string sceneLabel(const engine::Node& scene);

}  // namespace runner
