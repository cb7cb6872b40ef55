/*
 * Models a web page as a list of addresses with a cursor, current_, which is -1 until something is
 * loaded. Loading, reloading and moving through the history all end in show, which logs the
 * address, updates the caption and queues the finished report. A keyboard listener, held from
 * onEnter to onExit, handles the back key.
 */
#include "engine/web/WebView.h"

#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/ImageDrawing.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"

namespace engine::ui {

WebView* WebView::create() {
    auto* view = new WebView();
    view->init();
    view->autorelease();
    return view;
}

bool WebView::init() {
    Widget::init();
    ignoreContentAdaptWithSize(false);
    LayerColor* panel = LayerColor::create(Color4B(236, 236, 236, 255), 0, 0);
    panel->setName("__page");
    addProtectedChild(panel, -2);
    caption_ = Label::createWithSystemFont("", "Arial", 18, Size::ZERO, TextHAlignment::CENTER, TextVAlignment::CENTER);
    caption_->setTextColor(Color4B(90, 90, 90, 255));
    addProtectedChild(caption_, -1);
    return true;
}

WebView::~WebView() {
    if (keyListener_) eventDispatcher_->removeEventListener(keyListener_.get());
}

void WebView::onSizeChanged() {
    const Size& size = getContentSize();
    for (Node* child : getChildren()) {
        // Only the protected panel is stretched; a LayerColor added as an ordinary child keeps its
        // size.
        if (auto* panel = dynamic_cast<LayerColor*>(child); panel && isProtectedChild(panel)) {
            panel->changeWidthAndHeight(size.width, size.height);
        }
    }
    // The size can change before init has made the caption.
    if (caption_) {
        // A height of 0 leaves the label as tall as its text, wrapped to the view's width.
        caption_->setDimensions(size.width, 0);
        caption_->setPosition(size.width / 2, size.height / 2);
    }
}

void WebView::onEnter() {
    Widget::onEnter();
    if (keyListener_) return;
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](EventKeyboard::KeyCode key, Event* event) {
        if (key != EventKeyboard::KeyCode::KEY_BACK || !isVisibleInTree()) return;
        // The back-key handler may remove the view, so it is kept alive until the lambda returns.
        RefPtr<WebView> keep(this);
        if (event) event->stopPropagation();  // the page takes the back key before the screens below
        if (backKey_) {
            backKey_(this);
        } else if (canGoBack()) {
            goBack();
        }
    };
    eventDispatcher_->addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
}

void WebView::onExit() {
    if (keyListener_) {
        eventDispatcher_->removeEventListener(keyListener_.get());
        keyListener_.reset();
    }
    Widget::onExit();
}

void WebView::loadURL(const std::string& url) {
    // Asked before anything changes, so a refused address leaves the history and the page as they
    // were.
    if (shouldStart_ && !shouldStart_(this, url)) return;
    // A new page drops the pages ahead of the current one.
    if (current_ + 1 < static_cast<int>(history_.size())) history_.resize(static_cast<size_t>(current_ + 1));
    // With three pages and current_ at 0, the list has been cut to one; the new page becomes index
    // 1 and canGoForward turns false.
    history_.push_back(url);
    current_ = static_cast<int>(history_.size()) - 1;
    show(url);
}

// The markup itself is not used; just the base address enters the history.
void WebView::loadHTMLString(const std::string&, const std::string& baseUrl) { loadURL(baseUrl.empty() ? "about:blank" : baseUrl); }

void WebView::reload() {
    if (current_ < 0) return;
    ++reloads_;
    show(getURL());
}

void WebView::goBack() {
    if (!canGoBack()) return;
    --current_;
    show(getURL());
}

void WebView::goForward() {
    if (!canGoForward()) return;
    ++current_;
    show(getURL());
}

void WebView::show(const std::string& url) {
    loads_.push_back(url);
    if (caption_) caption_->setString(url);
    RefPtr<WebView> keep(this);
    // The queued call holds a reference to the view and its own copy of the address, so it still
    // works if the view is removed or the history changes first.
    Director::getInstance()->getScheduler()->performFunctionInCocosThread([keep, url] { keep->reportLoaded(url); });
}

void WebView::reportLoaded(const std::string& url) {
    if (didFinish_) didFinish_(this, url);
}

}  // namespace engine::ui
