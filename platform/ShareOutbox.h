#pragma once
// Where the desktop's shares go instead of another application: one JSON file per share in a
// folder of the data directory ("share-0001.json", ...) with the target, the content
// dictionary and, for a picture on this machine, a copy of the picture beside it ("share-0001.png"),
// so that a later screenshot of the same name cannot change what was shared. Files are written
// atomically; numbers continue after the highest one found. Main thread only.
//
//   {"number": 1, "target": "wechat-friends", "platform": 22,
//    "content": {"title": "...", "content": "...", "image": "...", "url": "...", "type": "4"},
//    "picture": "share-0001.png", "arguments": ["113", "2", ...]}
//
// "picture" is present when a picture file was copied, "arguments" for shares through the host
// (the host's string array as it was passed).
#include <optional>
#include <string>
#include <vector>

#include "platform/ShareKit.h"

namespace platform {

// Targets as the outbox names them.
constexpr const char* kOutboxWeChatFriends = "wechat-friends";
constexpr const char* kOutboxWeChatMoments = "wechat-moments";
constexpr const char* kOutboxDingTalk = "dingtalk";
constexpr const char* kOutboxAlipay = "alipay";

struct OutboxShare {
    std::string target;
    int platform = 0;  // the kit's platform number; 0 for shares through the host
    ShareContent content;
    std::string pictureFile;             // a local picture to keep with the share; empty: none
    std::vector<std::string> arguments;  // the host's array; empty for kit shares
};

class ShareOutbox {
public:
    explicit ShareOutbox(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }

    // Writes the share; its file name, or none with the reason in `error` (a picture that cannot
    // be read, a folder that cannot be written). Nothing is left behind on failure.
    std::optional<std::string> record(const OutboxShare& share, std::string* error);

private:
    int nextNumber() const;

    std::string folder_;
};

}  // namespace platform
