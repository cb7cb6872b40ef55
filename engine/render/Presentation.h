#pragma once
// Connects the scene graph to the presentation layer: sprites learn their sizes from textures
// and sprite frames, labels from the fonts, and every node kind gets its drawing. The client's
// start-up (and any test that looks at sizes or pixels) calls installPresentation() once; it is
// needed headless too, because layout and touch hit tests depend on those sizes.
namespace engine {

class Node;
class Label;
class RenderContext;
struct AffineTransform;

void installPresentation();

// The drawing of the engine's own node kinds (sprites, labels, colour layers); nodes of other
// kinds draw nothing here.
void drawEngineNode(RenderContext& context, Node& node, const AffineTransform& world);

}  // namespace engine
