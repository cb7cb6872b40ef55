/*
 * Declares a text widget that leaves the drawing to a LabelAtlas and keeps the settings needed to
 * build an equal copy.
 */
#pragma once
// A text widget drawn from a strip of digit cells (see LabelAtlas).
#include "engine/ui/Widget.h"

namespace engine {
// A forward declaration is enough for the pointer member, so users of this header do not pull in
// the renderer's own.
class LabelAtlas;
}

namespace engine::ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap);
    bool init() override;

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const;

protected:
    Widget* createCloneInstance() const override;
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    // Null until init has run; onSizeChanged checks for that.
    LabelAtlas* renderer_ = nullptr;
    std::string charMap_;
    int itemWidth_ = 0, itemHeight_ = 0;
    std::string startChar_ = "0";
};

}  // namespace engine::ui
