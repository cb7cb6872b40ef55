#pragma once
// The base of the dialogs that open and close with their UI scene file's own timeline (rules,
// share, invitation rewards, purchase): modal like every dialog (it takes every touch and shades
// the screen behind with the modal dialogs' dimming picture), the file's node under the dialog,
// its timeline on that node, frames 0 to 8 played once to open and 9 to 15 to close, after which
// the dialog removes itself. A closing dialog ignores a second close. Main thread only.
#include <functional>
#include <string>

#include "engine/scene/Layer.h"

namespace engine::timeline {
class ActionTimeline;
}
namespace engine::ui {
class Widget;
}

namespace frontend {

class TimelineDialog : public engine::Layer {
public:
    static constexpr int kOpenFirstFrame = 0;
    static constexpr int kOpenLastFrame = 8;
    static constexpr int kCloseFirstFrame = 9;
    static constexpr int kCloseLastFrame = 15;
    static constexpr int kShadeZOrder = -1;  // below the file's node

    bool isClosing() const { return closing_; }

protected:
    // Loads `layoutFile` as the child `nodeName` (the file's root keeps its own name when
    // `nodeName` is empty).
    bool initWithLayout(const std::string& layoutFile, const std::string& nodeName = "");

    engine::Node* view() const { return view_; }
    engine::timeline::ActionTimeline* timeline() const { return timeline_; }
    // The widget of that name anywhere in the file's node, or null.
    engine::ui::Widget* widget(const std::string& name) const;

    void playOpen();
    // Plays the closing frames, then removes the dialog and runs `after`.
    void playCloseAndRemove(std::function<void()> after = nullptr);
    // Plays frames first..last of `timeline` (running on its node) once, then `after`.
    static void playRange(engine::timeline::ActionTimeline* timeline, int first, int last, std::function<void()> after);

private:
    engine::Node* view_ = nullptr;
    engine::timeline::ActionTimeline* timeline_ = nullptr;
    bool closing_ = false;
};

}  // namespace frontend
