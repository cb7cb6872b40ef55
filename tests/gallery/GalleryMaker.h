#pragma once
// Makes the gallery: every session of the table against a server of its own (all at once),
// headless runners on the sessions' UI scripts (and a session's guest, who joins the room its
// player opens), the pictures copied into one folder with each session's script and logs, every
// picture judged in table order, and index.html over them.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/gallery/GalleryScreens.h"
#include "tests/gallery/ShotJudge.h"

namespace gallery {

struct GalleryOptions {
    std::filesystem::path outDir;  // pictures, index.html, sessions/<name>.ui and .log
    double speed = 20;             // the runners' --speed
    int sessionTimeoutMs = 120000;
};

struct ScreenResult {
    GalleryScreen screen;
    ShotVerdict verdict;
};

struct SessionResult {
    std::string name;
    std::string title;
    std::vector<ScreenResult> screens;
    std::string problem;  // empty, or why the session did not run to its end
};

std::vector<SessionResult> makeGallery(const std::vector<GallerySession>& sessions, const GalleryOptions& options);

}  // namespace gallery
