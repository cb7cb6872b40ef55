#pragma once
// A text node: text, font (a system font by name or a font file), size, colour, alignment and
// an optional fixed box. The renderer draws it and may install a measure that gives labels
// without a fixed box their size; with neither, the size is zero.
#include <functional>
#include <string>

#include "engine/scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

class Label : public Node {
public:
    using TextMeasure = std::function<Size(const Label&)>;
    static void setTextMeasure(TextMeasure measure);

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName,
                                       float fontSize, const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile,
                                float fontSize, const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }

    void setSystemFontName(const std::string& fontName);
    const std::string& getSystemFontName() const { return fontName_; }
    // Empty for system-font labels.
    void setTTFFontFile(const std::string& fontFile);
    const std::string& getTTFFontFile() const { return fontFile_; }
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return fontSize_; }

    // A zero width or height leaves that side to the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }

    void setHorizontalAlignment(TextHAlignment alignment) { hAlignment_ = alignment; }
    void setVerticalAlignment(TextVAlignment alignment) { vAlignment_ = alignment; }
    void setAlignment(TextHAlignment h) { hAlignment_ = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        hAlignment_ = h;
        vAlignment_ = v;
    }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // The text's own colour (with alpha); setColor tints the whole label on top of it.
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }

private:
    void remeasure();

    std::string text_;
    std::string fontName_;
    std::string fontFile_;
    float fontSize_ = 12.0f;
    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B::WHITE;
};

}  // namespace engine
