#pragma once
// One set of share texts as the web service gives it ("GetShareInfo", "GetBindShare"): title,
// detail, picture and link; and reading one from an answer.
#include <optional>
#include <string>

namespace engine {
class Ref;
}

struct ShareSet {
    std::string title;
    std::string detail;
    std::string image;
    std::string link;
};

// The texts "title", "detail", "img" and "url" of an answer; none when it is not a result
// dictionary or one of them is missing.
std::optional<ShareSet> shareSetOf(engine::Ref* answer);
