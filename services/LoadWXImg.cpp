/*
 * Downloads head pictures into the writable directory and tells listeners by notification when one
 * is ready. LoadWXIcon sends the request and files the notification name under the request's
 * address in notifications_. The completion looks that address up again, writes the file and posts
 * the name. The request's tag carries the file's base name from one step to the other.
 */
#include "services/LoadWXImg.h"

#include "app/GameCfg.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/system/FileUtils.h"
#include "engine/system/HttpClient.h"

// User 123456 at size 96 gives "12/123456-96.jpg" after baseUrl. No separator is inserted, so
// baseUrl must bring its own.
std::string LoadWXImg::iconUrl(const std::string& baseUrl, int32_t userId, int size) {
    return baseUrl + std::to_string(userId / 10000) + "/" + iconTag(userId, size) + ".jpg";
}

std::string LoadWXImg::iconTag(int32_t userId, int size) { return std::to_string(userId) + "-" + std::to_string(size); }

std::string LoadWXImg::cacheFile(const std::string& tag) {
    return engine::FileUtils::getInstance()->getWritablePath() + tag + ".png";
}

void LoadWXImg::LoadWXIcon(int32_t userId, int size, const std::string& notification) {
    const std::string baseUrl = GameCfg::GetInstance()->getWechatHeadUrl();
    if (baseUrl.empty()) return;  // no picture service configured: the default head stays
    // The completion lambda holds this reference, so the object outlives the download.
    engine::RefPtr<LoadWXImg> self(this);
    const engine::HttpRequest* request =
        RequestImage(iconUrl(baseUrl, userId, size), "", iconTag(userId, size),
                     [self](engine::HttpClient* client, engine::HttpResponse* response) {
                         self->onHttpRequestImageCompleted(client, response);
                     });
    // Completions run on a later frame, never inside send, so recording it now is in time.
    notifications_[request] = notification;
}

// The returned pointer carries no reference; LoadWXIcon uses it purely as a map key. A caller
// passing its own completion gets no entry in notifications_.
const engine::HttpRequest* LoadWXImg::RequestImage(const std::string& url, const std::string& body,
                                                   const std::string& tag, engine::HttpResponseCallback completion) {
    auto request = engine::makeRef<engine::HttpRequest>();
    request->setRequestType(engine::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setTag(tag);
    if (!body.empty()) request->setRequestData(body.data(), body.size());
    request->setResponseCallback(std::move(completion));
    engine::HttpClient::getInstance()->send(request.get());
    return request.get();
}

void LoadWXImg::onHttpRequestImageCompleted(engine::HttpClient*, engine::HttpResponse* response) {
    if (response == nullptr) return;
    auto it = notifications_.find(response->getHttpRequest());
    if (it == notifications_.end()) return;
    // Copied because erasing the entry destroys the string. The entry goes before the status
    // check, so failed downloads also leave the pending count.
    const std::string notification = it->second;
    notifications_.erase(it);
    const std::string& tag = response->getHttpRequest()->getTag();
    if (!response->isSucceed()) {
        ENGINE_LOG_INFO("LoadWXImg: %s not downloaded (HTTP %ld)", tag.c_str(), response->getResponseCode());
        return;
    }
    const std::vector<char>& body = *response->getResponseData();
    const std::string file = cacheFile(tag);
    if (!engine::FileUtils::getInstance()->writeDataToFile(std::vector<uint8_t>(body.begin(), body.end()), file)) {
        ENGINE_LOG_WARN("LoadWXImg: could not write %s", file.c_str());
        return;
    }
    // Posted last, so listeners find the file already written. A failed download or write posts
    // nothing.
    engine::NotificationCenter::getInstance()->postNotification(notification);
}
