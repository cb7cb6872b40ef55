#pragma once
// The login announcement as text: the text split at every "|" into indented paragraphs.
#include <string>

#include "frontend/NoticeBox.h"

namespace engine {
class Label;
}

class TextAnnouncementLayer final : public frontend::NoticeBox {
public:
    static constexpr const char* kName = "TextAnnouncementLayer";
    static constexpr const char* kTextName = "announcementText";

    static TextAnnouncementLayer* create(const std::string& text);
    // Replaces the label's text.
    void setStrText(const std::string& text);

    // "a|b" -> "       a\n       b\n"; empty pieces are dropped; a text without a non-empty piece
    // stays as it is.
    static std::string paragraphsOf(const std::string& text);

private:
    TextAnnouncementLayer() = default;
    using frontend::NoticeBox::init;  // kept beside the overload below, not hidden by it
    bool init(const std::string& text);

    engine::Label* label_ = nullptr;
};
