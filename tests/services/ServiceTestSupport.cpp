/*
 * Gives the service tests a clean engine state, a recording HTTP server and helpers to build
 * answers and read results. The server runs handlers on its own threads while the test thread
 * drains the main-thread queue, so the request record and the release flag are shared under one
 * mutex.
 */
#include "tests/services/ServiceTestSupport.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/core/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/system/FileUtils.h"
#include "engine/system/ProtectedStore.h"
#include "engine/system/UserDefault.h"
#include "services/MallSoapHelper.h"
#include "services/WebServiceScreens.h"

namespace servicetest {

std::string describe(const ResultDictionary* dictionary) {
    if (dictionary == nullptr) return "null";
    std::string out = "{";
    for (const auto& [key, value] : dictionary->entries()) {
        // Longer than the opening brace means that a pair has already been written.
        if (out.size() > 1) out += ",";
        out += key + ":";
        if (const auto* text = std::get_if<std::string>(&value)) {
            out += "\"" + *text + "\"";
        } else if (const auto* number = std::get_if<int32_t>(&value)) {
            out += std::to_string(*number);
        } else if (const auto* flag = std::get_if<bool>(&value)) {
            out += *flag ? "true" : "false";
        } else {
            // The remaining alternative is a nested dictionary; a null pointer in it prints as
            // null.
            out += describe(std::get<ResultDictionaryPtr>(value).get());
        }
    }
    return out + "}";
}

std::string soapResponse(const std::string& method, const std::string& resultText) {
    // For GetBindReward1 the elements are GetBindReward1Response and, inside it,
    // GetBindReward1Result.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>"
           "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<" + method + "Response xmlns=\"http://tavuan.local/\"><" + method + "Result>" +
           MallSoapHelper::escapeXml(resultText) + "</" + method + "Result></" + method +
           "Response></soap:Body></soap:Envelope>";
}

bool drainUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Draining comes before the check, so even a zero limit gives queued work one chance to
        // run.
        engine::MainThreadQueue::instance().drain();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ServiceFixture::SetUp() {
    engine::Director::getInstance()->reset();
    engine::FileUtils::getInstance()->reset();
    engine::FileUtils::getInstance()->setWritablePath(data_.str());
    engine::UserDefault::getInstance()->setDirectory(data_.str());
    engine::ProtectedStore::getInstance()->setDirectory(data_.str());
    // Work still queued from an earlier test must not run in this one.
    engine::MainThreadQueue::instance().discardPending();
}

void ServiceFixture::TearDown() {
    // Comes first so that late completions are dropped rather than run against objects of the
    // finished test.
    engine::MainThreadQueue::instance().discardPending();
    engine::NotificationCenter::getInstance()->reset();
    WebServiceScreens::instance().setPurchaseScreen(nullptr);
    WebServiceScreens::instance().setEntryScreen(nullptr);
    WebServiceScreens::instance().setHost(nullptr);
    engine::UserDefault::getInstance()->setDirectory("");
    engine::ProtectedStore::getInstance()->setDirectory("");
    engine::FileUtils::getInstance()->reset();
    engine::Director::getInstance()->reset();
}

// Header names compare without regard to case. A missing header and an empty one give the same
// result.
std::string ReceivedRequest::header(const std::string& name) const {
    auto it = headers.find(name);
    return it == headers.end() ? std::string() : it->second;
}

LoopbackPeer::LoopbackPeer(Handler handler) {
    auto record = [this, handler](const httplib::Request& request, httplib::Response& response) {
        {
            // The lock ends with this block, before the handler runs: a handler may call
            // holdUntilReleased, which locks the same mutex and would otherwise deadlock.
            // Recording first also makes a held request visible in received().
            std::lock_guard<std::mutex> lock(mutex_);
            received_.push_back({request.method, request.path, request.headers, request.body});
        }
        handler(request, response);
    };
    // One request per connection: stopping the server never waits for an idle keep-alive.
    server_.set_keep_alive_max_count(1);
    server_.Get(".*", record);
    server_.Post(".*", record);
    // Binding happens before the thread starts, so the port is known by the time url() can be
    // called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits up to five seconds for the server to run, so that a test can send right after
    // construction.
    while (!server_.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackPeer::~LoopbackPeer() {
    // Wakes held handlers first; otherwise shutting down could wait out their ten seconds.
    release();
    server_.stop();
    thread_.join();
}

std::string LoopbackPeer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ReceivedRequest> LoopbackPeer::received() {
    std::lock_guard<std::mutex> lock(mutex_);
    return received_;
}

void LoopbackPeer::holdUntilReleased() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The predicate covers a release that came before the wait, as well as spurious wake-ups.
    // After ten seconds the handler simply goes on.
    changed_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
}

void LoopbackPeer::release() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Never set back to false, so later holds on this peer return at once.
    released_ = true;
    changed_.notify_all();
}

}  // namespace servicetest
