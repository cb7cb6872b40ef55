#pragma once
// What every method handler works with: the store, the settings and the service's own address.
#include <mutex>
#include <string>

#include "server/store/Store.h"
#include "server/web/RecordTime.h"
#include "server/web/WebSettings.h"

namespace server::web {

struct ServiceContext {
    ServiceContext(store::Store& store, const WebSettings& settings, std::string baseUrl)
        : store(store), settings(settings), baseUrl(std::move(baseUrl)), times(settings.utcOffsetMinutes) {}

    // A configured address, or the service's own address with the path when none is configured.
    std::string addressOr(const std::string& configured, const char* path) const {
        return configured.empty() ? baseUrl + path : configured;
    }

    store::Store& store;
    const WebSettings& settings;
    std::string baseUrl;  // e.g. "http://127.0.0.1:7610", no trailing slash
    RecordTime times;
    // Claims read what was granted before they grant; one claim at a time keeps each reward
    // from being granted twice by two requests at once.
    std::mutex rewardMutex;
};

}  // namespace server::web
