#pragma once
// The pages shared links open in a browser: the room invitation ("/AKFW?roomid=N", the link of a
// WeChat invitation), the general page of the lobby's recommendation and of DingTalk and Alipay
// shares ("/share/room", also with a room), and the invitation code ("/share/invite?code=N").
// Each is a small self-contained HTML page (no scripts, no outside resources) whose
// "open in the app" link carries the room in the client's own scheme:
//
//   tavuan://room?roomid=123456      (a room;  "tavuan://open" opens the client only)
//
// A room that is not open any more gets a page that says so, without a join link. Thread-safe
// (reads the store, which locks itself).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/web/ServiceContext.h"

namespace server::web {

constexpr const char* kAppLinkScheme = "tavuan";

struct PageAnswer {
    int status = 200;
    std::string html;
};

// The link that opens the client on a room; "tavuan://open" for room 0.
std::string appLinkForRoom(uint32_t roomNumber);

// The page a GET of `path` asks for, with `query` giving a query value ("" when absent); none
// when the path is not one of the share pages.
std::optional<PageAnswer> sharePage(ServiceContext& context, const std::string& path,
                                    const std::function<std::string(const char* name)>& query);

// `roomIdText` as it came in the query; empty: the general page.
PageAnswer roomSharePage(ServiceContext& context, const std::string& roomIdText);
PageAnswer invitationPage(ServiceContext& context, const std::string& codeText);

// The rule of a room in words, as the table shows it: variant, rounds, way of winning, options.
std::vector<std::string> ruleDescription(const store::RuleWords& rule);

}  // namespace server::web
