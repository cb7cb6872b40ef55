#pragma once
// Head pictures: one HTTP GET per request into the writable directory ("<user id>-<size>.png",
// the bytes exactly as served), then the notification the caller named. Several downloads may be
// in flight; each completion posts the name of its own request. Main thread only.
#include <cstdint>
#include <map>
#include <string>

#include "app/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/system/HttpRequest.h"

class LoadWXImg : public engine::Ref, public Singleton<LoadWXImg> {
public:
    LoadWXImg() = default;

    // "<id / 10000>/<id>-<size>.jpg" below the configured head-picture address.
    static std::string iconUrl(const std::string& baseUrl, int32_t userId, int size);
    // "<id>-<size>", also the cache file's base name.
    static std::string iconTag(int32_t userId, int size);
    // Where the picture of that tag is cached.
    static std::string cacheFile(const std::string& tag);

    void LoadWXIcon(int32_t userId, int size, const std::string& notification);
    // A GET of `url`; a non-empty body is attached as request data. Returns the request's identity.
    const engine::HttpRequest* RequestImage(const std::string& url, const std::string& body, const std::string& tag,
                      engine::HttpResponseCallback completion);
    void onHttpRequestImageCompleted(engine::HttpClient* client, engine::HttpResponse* response);

    size_t pendingCount() const { return notifications_.size(); }

private:
    // Request identity to the notification its completion posts.
    std::map<const engine::HttpRequest*, std::string> notifications_;
};
