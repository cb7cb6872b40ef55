#pragma once
// Screen layers: a plain layer covering the design area, and a layer filled with one colour.
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
};

class LayerColor : public Layer {
public:
    // Covers the design area.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    static LayerColor* create();
    bool initWithColor(const Color4B& color, float width, float height);

    // The colour with its opacity, as drawn.
    Color4B getFillColor() const { return Color4B(getDisplayedColor(), getDisplayedOpacity()); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
};

}  // namespace engine
