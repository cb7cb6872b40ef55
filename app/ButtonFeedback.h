#pragma once
// The feel every button of the screens shares: touching it grows it to 1.1 in 0.2 s with a click
// (common sound 15; 16 for close buttons), letting go or sliding off shrinks it back in 0.2 s,
// and its action runs when the touch ends on it.
#include <functional>

#include <string>

namespace engine {
class Node;
}
namespace engine::ui {
class Button;
class Widget;
}

namespace screens {

constexpr int kSoundButton = 15;
constexpr int kSoundCloseButton = 16;
constexpr int kSoundCheckBox = 17;
constexpr float kPressedScale = 1.1f;
constexpr float kPressDuration = 0.2f;
// The zoom of the picture while pressed, for buttons built in code.
constexpr float kPressedZoomScale = -0.1f;

// Wires `button` (a null one is ignored); `action` runs on release over it.
void wireButton(engine::ui::Widget* button, std::function<void()> action, int sound = kSoundButton);

// A button built in code from a sprite frame, named, zooming its picture by -0.1 while pressed.
engine::ui::Button* createFrameButton(const std::string& frame, const std::string& name);

// A sound of the common table (not spoken by a player).
void playCommonSound(int soundId);

// Takes a screen away from inside one of its own buttons' actions: it stays alive until the end
// of the frame, so that the button finishes handling the touch.
void removeAfterTouch(engine::Node* screen);

}  // namespace screens
