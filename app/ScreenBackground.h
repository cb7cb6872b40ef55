#pragma once
// A full-screen picture: centred on the visible area and stretched separately in x and y to
// fill it, as every screen's background is.
#include <string>

namespace engine {
class Node;
class Sprite;
}

namespace screens {

engine::Sprite* addFullScreenPicture(engine::Node* parent, const std::string& picture, int zOrder);

}  // namespace screens
