// The desktop web view: addresses recorded with their history, loads reported on the next frame,
// and the back key.
#include <gtest/gtest.h>

#include "engine/web/WebView.h"
#include "tests/engine/WidgetTestSupport.h"

namespace {

using engine::ui::WebView;

class WebViewTest : public widgettest::SceneTest {
protected:
    WebView* view() {
        WebView* v = WebView::create();
        v->setContentSize(engine::Size(600, 400));
        scene->addChild(v);
        return v;
    }
    void backKey() {
        director()->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, true);
        director()->getEventDispatcher()->dispatchKey(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    }
};

TEST_F(WebViewTest, LoadReloadBackAndForward) {
    WebView* v = view();
    std::vector<std::string> finished;
    v->setOnDidFinishLoading([&](WebView*, const std::string& url) { finished.push_back(url); });
    v->loadURL("http://127.0.0.1/notice/1");
    EXPECT_TRUE(finished.empty());  // reported on the next frame
    director()->stepFrames(1);
    EXPECT_EQ(finished, std::vector<std::string>{"http://127.0.0.1/notice/1"});
    v->loadURL("http://127.0.0.1/notice/2");
    EXPECT_TRUE(v->canGoBack());
    v->goBack();
    EXPECT_EQ(v->getURL(), "http://127.0.0.1/notice/1");
    EXPECT_TRUE(v->canGoForward());
    v->reload();
    EXPECT_EQ(v->getReloadCount(), 1);
    v->loadURL("http://127.0.0.1/rules");  // drops the page ahead
    EXPECT_FALSE(v->canGoForward());
    EXPECT_EQ(v->getLoadedURLs(), (std::vector<std::string>{"http://127.0.0.1/notice/1", "http://127.0.0.1/notice/2",
                                                             "http://127.0.0.1/notice/1", "http://127.0.0.1/notice/1",
                                                             "http://127.0.0.1/rules"}));
    // A refused start loads nothing.
    v->setOnShouldStartLoading([](WebView*, const std::string& url) { return url.rfind("http", 0) == 0; });
    v->loadURL("weixin://pay");
    EXPECT_EQ(v->getURL(), "http://127.0.0.1/rules");
}

TEST_F(WebViewTest, BackKeyGoesToTheHandlerWhileShown) {
    WebView* v = view();
    int backs = 0;
    v->setOnBackKeyPressed([&](WebView*) { ++backs; });
    backKey();
    EXPECT_EQ(backs, 1);
    v->setVisible(false);
    backKey();
    EXPECT_EQ(backs, 1);
    // Without a handler the key goes one page back.
    v->setVisible(true);
    v->setOnBackKeyPressed(nullptr);
    v->loadURL("a");
    v->loadURL("b");
    backKey();
    EXPECT_EQ(v->getURL(), "a");
    v->removeFromParent();
    backKey();  // gone from the scene: nothing happens, nothing crashes
}

}  // namespace
