/*
 * Turns the results of a gallery run into one HTML page, built up as a single string. A fixed head
 * comes first, then a section per session with a figure per screen, in the order given. Names,
 * titles, captions and problem texts are escaped before they go between tags or into attributes.
 * No file is read or written here, and the picture links are bare file names, so the page has to
 * lie in the same folder as the pictures.
 */
#include "tests/gallery/GalleryIndex.h"

#include "app/XmlText.h"

namespace gallery {
namespace {

// HTML takes the same escaping as XML text.
std::string escaped(const std::string& text) { return xmlEscaped(text); }

const char* const kHead =
    "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Tavuan Mahjong: every screen</title>\n"
    "<style>\n"
    "body { font-family: sans-serif; margin: 2em; background: #f4f1ea; color: #222; }\n"
    "section { margin-bottom: 2em; }\n"
    ".screens { display: flex; flex-wrap: wrap; gap: 1.5em; }\n"
    "figure { margin: 0; width: 480px; }\n"
    "figure img { width: 480px; height: 270px; border: 1px solid #999; background: #ddd; }\n"
    "figcaption code { color: #666; }\n"
    ".problem { color: #b00; font-weight: bold; }\n"
    "</style>\n</head>\n<body>\n<h1>Tavuan Mahjong: every screen</h1>\n";

}  // namespace

std::string galleryIndexHtml(const std::vector<SessionResult>& sessions) {
    std::string html = kHead;
    for (const SessionResult& session : sessions) {
        html += "<section id=\"" + escaped(session.name) + "\">\n<h2>" + escaped(session.title) + "</h2>\n";
        if (!session.problem.empty()) html += "<p class=\"problem\">" + escaped(session.problem) + "</p>\n";
        html += "<div class=\"screens\">\n";
        for (const ScreenResult& result : session.screens) {
            const std::string name = escaped(result.screen.name);
            html += "<figure id=\"" + name + "\">";
            // A missing picture gets no link or image, which would show as broken. It still
            // reaches the problem note below, as does any other state except Shown.
            if (result.verdict.state != ShotState::Missing) {
                html += "<a href=\"" + name + ".png\"><img src=\"" + name + ".png\" alt=\"" + name + "\"></a>";
            }
            html += "<figcaption>" + escaped(result.screen.caption) + " <code>" + name + "</code>";
            if (result.verdict.state != ShotState::Shown) {
                html += " <span class=\"problem\">" + std::string(shotStateName(result.verdict.state)) + ": " +
                        escaped(result.verdict.detail) + "</span>";
            }
            html += "</figcaption></figure>\n";
        }
        html += "</div>\n</section>\n";
    }
    return html + "</body>\n</html>\n";
}

}  // namespace gallery
