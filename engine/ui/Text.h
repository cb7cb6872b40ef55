#pragma once
// A text widget on a system font. It is as large as its text unless a text area is set.
#include "engine/scene/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setTextColor(const Color4B& colour);
    const Color4B& getTextColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    // A fixed box for the text (wrapping at its width); zero for "as large as the text".
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const;
    Size getVirtualRendererSize() const;
    Label* getVirtualRenderer() const { return label_; }

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    void textChanged();

    Label* label_ = nullptr;
};

}  // namespace engine::ui
