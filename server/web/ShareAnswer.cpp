/*
 * Puts share texts into JSON; detail and link arrive separately from the texts, so a caller can
 * supply its own while title and picture still come from the settings.
 */
#include "server/web/ShareAnswer.h"

#include "server/web/JsonAnswer.h"
#include "server/web/ShareIcon.h"

namespace server::web {

std::string shareAnswer(const ServiceContext& context, const ShareTexts& texts, const std::string& detail,
                        const std::string& link) {
    return JsonAnswer()
        .beginObject()
        .field("Retcode", 1)
        .field("Messagee", "")
        .field("title", texts.title)
        .field("detail", detail)
        .field("img", context.addressOr(texts.img, kShareIconPath))
        .field("url", link)
        .endObject()
        .text();
}

}  // namespace server::web
