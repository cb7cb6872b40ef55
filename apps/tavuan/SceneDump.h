#pragma once
// The running scene as JSON, for UI scripts' `dump FILE` and the tests that read it. One object
// per node:
//   {"name": "...", "kind": "Button", "visible": true,
//    "rect": {"x": 0, "y": 0, "width": 0, "height": 0},      on screen, design coordinates
//    "text": "...",        labels, text widgets, text atlases, button titles
//    "frame": "...",       the sprite frame or picture of sprites, images and buttons
//    ...                   fields the node's providers add (app/NodeDumpFields.h)
//    "children": [ ... ]}
// "visible" says whether the node is shown: it and every ancestor visible.
#include <string>

namespace engine {
class Node;
}

namespace runner {

std::string dumpSceneJson(const engine::Node& root);

}  // namespace runner
