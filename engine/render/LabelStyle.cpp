/*
 * Translates a label's font, box and alignment into the style the text layout takes, and measures
 * the label with that same style. Drawing uses the translation too, so measured and drawn text
 * agree on font and wrapping box.
 */
#include "engine/render/LabelStyle.h"

#include "engine/scene/Label.h"

namespace engine {

TextStyle textStyleOf(const Label& label) {
    TextStyle style;
    // A TTF file wins over the system font name; the size comes from the system font size either
    // way.
    style.fontName = label.getTTFFontFile().empty() ? label.getSystemFontName() : label.getTTFFontFile();
    style.fontSize = label.getSystemFontSize();
    style.boxWidth = label.getDimensions().width;
    style.boxHeight = label.getDimensions().height;
    switch (label.getHorizontalAlignment()) {
        case TextHAlignment::LEFT: style.alignH = TextAlignH::Left; break;
        case TextHAlignment::CENTER: style.alignH = TextAlignH::Center; break;
        case TextHAlignment::RIGHT: style.alignH = TextAlignH::Right; break;
    }
    switch (label.getVerticalAlignment()) {
        case TextVAlignment::TOP: style.alignV = TextAlignV::Top; break;
        case TextVAlignment::CENTER: style.alignV = TextAlignV::Center; break;
        case TextVAlignment::BOTTOM: style.alignV = TextAlignV::Bottom; break;
    }
    return style;
}

Size measureLabel(const Label& label) {
    TextStyle style = textStyleOf(label);
    // With both sides fixed the text cannot change the result, so the layout is skipped.
    if (style.boxWidth > 0 && style.boxHeight > 0) return Size(style.boxWidth, style.boxHeight);
    TextLayout layout = layoutText(label.getString(), style);
    // Each side is decided alone: a 200 by 0 box gives width 200 and the height of the laid-out
    // text.
    float width = style.boxWidth > 0 ? style.boxWidth : static_cast<float>(layout.width);
    float height = style.boxHeight > 0 ? style.boxHeight : static_cast<float>(layout.height);
    // Empty text takes no room on an open side, whatever extent the layout reports; a fixed side
    // keeps its length.
    if (label.getString().empty() && style.boxWidth <= 0) width = 0;
    if (label.getString().empty() && style.boxHeight <= 0) height = 0;
    return Size(width, height);
}

}  // namespace engine
