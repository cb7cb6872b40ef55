#pragma once
// What every method handler works with: the store, the settings, the service's own address and
// the limits the service keeps per peer and per account.
#include <mutex>
#include <string>

#include "server/limits/RateLimiter.h"
#include "server/limits/RefusalLog.h"
#include "server/store/Store.h"
#include "server/web/OrderSecrets.h"
#include "server/web/RecordTime.h"
#include "server/web/WebSettings.h"

namespace server::web {

struct ServiceContext {
    ServiceContext(store::Store& store, const WebSettings& settings, std::string baseUrl,
                   OrderSecrets orderSecrets = OrderSecrets())
        : store(store),
          settings(settings),
          baseUrl(std::move(baseUrl)),
          times(settings.utcOffsetMinutes),
          orderSecrets(orderSecrets),
          newWeChatAccounts(settings.newWeChatAccountsPerPeerPerMinute, kMinuteMs),
          voiceUploads(settings.voiceUploadsPerAccountPerMinute, kMinuteMs) {}

    static constexpr int64_t kMinuteMs = 60000;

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
    const OrderSecrets orderSecrets;
    limits::RateLimiter newWeChatAccounts;  // by peer address
    limits::RateLimiter voiceUploads;       // by user id
    limits::RefusalLog refusals;            // refusals by peer or account, logged once a minute
};

}  // namespace server::web
