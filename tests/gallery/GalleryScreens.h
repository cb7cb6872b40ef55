#pragma once
// The gallery's table of screens: every screen and dialog of the client as a named step, grouped
// in sessions that share one server (its scripted wall and options) and one desktop runner. A
// screen's steps lead from the screen before it to this one; the picture is taken after them.
// Adding a screen is one entry in GalleryScreens.cpp.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/system/SettingsCodec.h"

namespace gallery {

struct GalleryScreen {
    std::string name;     // the picture's file name (without ".png") and the page's anchor
    std::string caption;  // what the picture shows, for people
    std::string steps;    // UI script lines from the screen before to this one
};

struct GallerySession {
    std::string name;
    std::string title;
    std::vector<std::string> serverOptions;  // tavuan-server options besides ports and data
    engine::SettingsMap settings;            // what the client's stored settings hold at its start
    std::vector<GalleryScreen> screens;
    // A second player, who joins the room the session's player creates (two players at one address,
    // a vote with an answer outstanding): its UI script after the join keypad's taps, or empty.
    std::string guestSteps;
};

std::vector<GallerySession> gallerySessions();

// The session's UI script: each screen's steps, then its shot; the runner quits after the last.
std::string sessionScript(const GallerySession& session);
// The guest's UI script: signing in, the room's number on the join keypad, the guest's steps.
std::string guestScript(const GallerySession& session, uint32_t room);

}  // namespace gallery
