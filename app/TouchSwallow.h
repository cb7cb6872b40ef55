#pragma once
// Makes a node take every touch that reaches it first, so that nothing behind it can be
// touched (modal layers and the loading overlay).
namespace engine {
class Node;
}

namespace screens {

void swallowAllTouches(engine::Node* node);

}  // namespace screens
