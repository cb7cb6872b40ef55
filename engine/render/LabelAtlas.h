#pragma once
// Text drawn from an image strip of equally sized glyph cells (digits of the score panels):
// character c shows cell c - startChar, cells counted left to right, then row by row.
#include <string>

#include "engine/render/ImageSource.h"
#include "engine/scene/Node.h"

namespace engine {

class LabelAtlas : public Node {
public:
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);

    // The label is as wide as its characters' cells and one cell high.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return charMap_; }

    void draw(RenderContext& context, const AffineTransform& world) override;

private:
    std::string text_;
    std::string charMap_;
    int itemWidth_ = 0, itemHeight_ = 0;
    int startChar_ = '0';
};

}  // namespace engine
