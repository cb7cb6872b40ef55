#pragma once
// What every screen is made of: a scene of its own holding its layer, and a full-screen picture
// centred on the visible area and stretched separately in x and y to fill it.
#include <string>

namespace engine {
class Node;
class Scene;
class Sprite;
}

namespace screens {

engine::Sprite* addFullScreenPicture(engine::Node* parent, const std::string& picture, int zOrder);

// A new scene (autoreleased) named `name` with `layer` on it.
engine::Scene* sceneWith(const std::string& name, engine::Node* layer);

}  // namespace screens
