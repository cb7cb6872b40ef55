#pragma once
// The links that open the desktop client: a room number as it is ("123456"), or a link of the
// client's own scheme as the share pages hand it to the browser, which hands it to the desktop
// entry: "tavuan://room?roomid=123456" (that room) and "tavuan://open" (just the client).
#include <optional>
#include <string>

namespace runner {

struct AppLink {
    bool valid = false;
    std::optional<std::string> room;  // the room text given to SetMwSDKParame; none: no room
};

AppLink parseAppLink(const std::string& text);

}  // namespace runner
