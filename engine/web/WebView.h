#pragma once
// An embedded web page. On a device the host shows the page; on the desktop nothing is opened:
// the view records the addresses it is asked to load (with a back/forward history), reports
// them as loaded on the next frame, and draws a plain panel with the address so that screenshots
// show where the page would be. The back key, while the view is on screen, goes to the back-key
// handler when one is set, otherwise one page back.
#include <functional>
#include <string>
#include <vector>

#include "engine/input/EventListenerKeyboard.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class WebView : public Widget {
public:
    using UrlCallback = std::function<void(WebView*, const std::string&)>;
    using ShouldStartCallback = std::function<bool(WebView*, const std::string&)>;

    static WebView* create();
    bool init() override;
    ~WebView() override;

    void loadURL(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseUrl = "");
    void reload();
    void stopLoading() {}
    bool canGoBack() const { return current_ > 0; }
    bool canGoForward() const { return current_ + 1 < static_cast<int>(history_.size()); }
    void goBack();
    void goForward();
    void evaluateJS(const std::string& script) { scripts_.push_back(script); }
    void setScalesPageToFit(bool fit) { scalesPageToFit_ = fit; }
    bool getScalesPageToFit() const { return scalesPageToFit_; }

    void setOnShouldStartLoading(ShouldStartCallback callback) { shouldStart_ = std::move(callback); }
    void setOnDidFinishLoading(UrlCallback callback) { didFinish_ = std::move(callback); }
    void setOnDidFailLoading(UrlCallback callback) { didFail_ = std::move(callback); }
    void setOnJSCallback(UrlCallback callback) { jsCallback_ = std::move(callback); }
    void setOnBackKeyPressed(std::function<void(WebView*)> callback) { backKey_ = std::move(callback); }

    // What the desktop stand-in remembers.
    std::string getURL() const { return current_ >= 0 ? history_[static_cast<size_t>(current_)] : ""; }
    const std::vector<std::string>& getLoadedURLs() const { return loads_; }
    const std::vector<std::string>& getEvaluatedScripts() const { return scripts_; }
    int getReloadCount() const { return reloads_; }

    void onEnter() override;
    void onExit() override;

protected:
    void onSizeChanged() override;

private:
    void show(const std::string& url);
    void reportLoaded(const std::string& url);

    std::vector<std::string> history_;
    int current_ = -1;
    std::vector<std::string> loads_;
    std::vector<std::string> scripts_;
    int reloads_ = 0;
    bool scalesPageToFit_ = false;
    ShouldStartCallback shouldStart_;
    UrlCallback didFinish_, didFail_, jsCallback_;
    std::function<void(WebView*)> backKey_;
    RefPtr<EventListenerKeyboard> keyListener_;
    Label* caption_ = nullptr;
};

}  // namespace engine::ui
