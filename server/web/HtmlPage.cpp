/*
 * Wraps a body in a complete page with the style sheet inline, so a page needs no second request
 * for its looks. The title is escaped here but the body is inserted as it stands, so callers build
 * it as markup and pass any outside text through htmlEscape first.
 */
#include "server/web/HtmlPage.h"

#include "app/XmlText.h"

namespace server::web {

namespace {

// Bodies rely on the names used here: the classes number, button, secondary and note. Renaming one
// drops its look without any error.
constexpr const char* kStyle =
    "body{margin:0;padding:1px 1em;font-family:'WenQuanYi Micro Hei','Noto Sans CJK SC',sans-serif;"
    "background:#12452f;color:#f6ecd2;text-align:center}"
    "main{max-width:28em;margin:2em auto;padding:1.5em;background:#1d5c40;border-radius:12px;"
    "border:2px solid #d9b76a}"
    "h1{font-size:1.5em;margin:0 0 .6em;color:#ffd98a}"
    ".number{font-size:2.4em;letter-spacing:.12em;color:#fff;margin:.2em 0}"
    "ul{list-style:none;padding:0;margin:1em 0}li{display:inline-block;margin:.2em;padding:.2em .6em;"
    "background:#0f3a27;border-radius:6px}"
    "a.button,button{display:inline-block;margin:.6em .4em 0;padding:.7em 1.6em;font-size:1.1em;border:0;"
    "border-radius:8px;background:#e0a530;color:#2b1a00;text-decoration:none;cursor:pointer}"
    "button.secondary{background:#8c9a92;color:#102018}"
    "p.note{color:#c8d9cc;font-size:.9em}";

}  // namespace

std::string htmlEscape(std::string_view text) { return xmlEscaped(text); }

std::string htmlPage(std::string_view title, std::string_view body) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                       "<meta name=\"viewport\" content=\"width=device-width,initial-scale=1\"><title>";
    page += htmlEscape(title);
    page += "</title><style>";
    page += kStyle;
    page += "</style></head><body><main>\n";
    // Escaping here would show the caller's tags as text.
    page += body;
    page += "\n</main></body></html>\n";
    return page;
}

}  // namespace server::web
