#pragma once
// The scrolling notice strip over the top of the table: each text runs once from right to left
// through the strip's window (10 s, longer for a text wider than the window), then waits 1 s;
// texts that arrive while one runs wait their turn, all of them in arrival order; when none is
// left the strip hides. It never takes touches. The table makes it once and shows it before each
// addMessage. Main thread only.
#include <deque>
#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Sprite;
}
namespace engine::ui {
class Layout;
}

class TAVU_NoticeLayer : public engine::Layer {
public:
    static constexpr const char* kName = "TAVU_NoticeLayer";
    static constexpr const char* kTextName = "NoticeText";
    static constexpr float kBaseScrollSeconds = 10.0f;
    static constexpr float kPauseSeconds = 1.0f;

    static TAVU_NoticeLayer* create();
    bool init() override;

    // Line feeds become blanks; an empty text is ignored; queued while another runs.
    void addMessage(const std::string& text);
    void show(const std::string& text);
    void hideNoticeLayer();

    // The run time of a text `labelWidth` wide through a window `clipWidth` wide.
    static float scrollSeconds(float labelWidth, float clipWidth);

private:
    void showNext();

    engine::Sprite* strip_ = nullptr;
    engine::ui::Layout* window_ = nullptr;
    engine::Label* label_ = nullptr;
    float clipWidth_ = 0;
    bool showing_ = false;
    std::deque<std::string> waiting_;
};
