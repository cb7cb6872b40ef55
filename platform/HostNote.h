#pragma once
// A short note over the running scene for what the desktop host does instead of a device
// service (a share, a payment, the native progress dialog): a label named "HostNote" at the top
// of the screen that fades out and removes itself. A newer note replaces the one still shown.
#include <string>

namespace platform {

constexpr const char* kHostNoteName = "HostNote";
constexpr float kHostNoteSeconds = 2.0f;

// Nothing when there is no running scene.
void showHostNote(const std::string& text);
// Removes the note still shown, if any.
void hideHostNote();

}  // namespace platform
