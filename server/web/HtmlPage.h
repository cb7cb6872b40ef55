#pragma once
// The service's HTML pages: one shell (document type, UTF-8, a phone-sized layout and the
// stack's colours, no scripts or outside resources) around a body, and the escaping of every
// text put into a page, so that no text of a player or a setting can change the page.
#include <string>
#include <string_view>

namespace server::web {

constexpr const char* kHtmlContentType = "text/html; charset=utf-8";

// The markup characters as entities (the XML escaper's, which HTML reads alike).
std::string htmlEscape(std::string_view text);

// A whole document; `title` is escaped here, `body` is HTML made by the caller.
std::string htmlPage(std::string_view title, std::string_view body);

}  // namespace server::web
