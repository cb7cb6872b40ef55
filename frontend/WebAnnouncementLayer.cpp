/*
 * Fits a web view into the notice panel and loads the given address; initBox has to succeed first
 * because the page is sized from the panel and added to it.
 */
#include "frontend/WebAnnouncementLayer.h"

#include "engine/scene/Sprite.h"
#include "engine/web/WebView.h"

namespace {

const engine::Vec2 kPageOrigin(58, 145);
// With the origin at (58, 145) these leave margins of 106 - 58 = 48 on the right and 255 - 145 =
// 110 at the top.
constexpr float kPageNarrower = 106;
constexpr float kPageLower = 255;

}  // namespace

WebAnnouncementLayer* WebAnnouncementLayer::create(const std::string& url) {
    auto* layer = new WebAnnouncementLayer();
    if (!layer->init(url)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool WebAnnouncementLayer::init(const std::string& url) {
    if (!initBox()) {
        return false;
    }
    setName(kName);
    url_ = url;
    const engine::Size box = getPanel()->getContentSize();
    auto* page = engine::ui::WebView::create();
    page->setAnchorPoint(engine::Vec2(0, 0));
    page->setPosition(kPageOrigin);
    page->setContentSize(engine::Size(std::max(0.0f, box.width - kPageNarrower), std::max(0.0f, box.height - kPageLower)));
    page->setScalesPageToFit(true);
    getPanel()->addChild(page, 3);
    page->loadURL(url);
    return true;
}
