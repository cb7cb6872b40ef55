#pragma once
// The answer the three share-text methods give: title, detail, picture and link.
#include <string>

#include "server/web/ServiceContext.h"

namespace server::web {

// The picture is the configured one or the service's "/share/icon.png".
std::string shareAnswer(const ServiceContext& context, const ShareTexts& texts, const std::string& detail,
                        const std::string& link);

}  // namespace server::web
