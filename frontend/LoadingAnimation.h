#pragma once
// The looping loading animation the loading scene and the loading overlay share: the armature
// of "WeChat_Lroding/QE_Lording.ExportJson" playing "Animation1" over a dark backdrop, centred
// on the visible area.
namespace engine {
class Node;
}

namespace frontend {

engine::Node* createLoadingAnimation();

}  // namespace frontend
