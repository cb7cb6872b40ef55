/*
 * Reads the share texts out of a web-service answer, all four or none.
 */
#include "share/ShareSet.h"

#include "services/ResultDictionary.h"

std::optional<ShareSet> shareSetOf(engine::Ref* answer) {
    // The cast also yields null for a null answer, so a call without data gives no set.
    auto* texts = dynamic_cast<ResultDictionary*>(answer);
    if (texts == nullptr) return std::nullopt;
    for (const char* key : {"title", "detail", "img", "url"}) {
        if (!texts->hasText(key)) return std::nullopt;
    }
    return ShareSet{texts->getText("title"), texts->getText("detail"), texts->getText("img"), texts->getText("url")};
}
