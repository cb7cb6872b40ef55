/*
 * Loads the share-choice layout as a child node and ties its taps to hiding the panel or sharing
 * the result screen. init has to find the panel first, since showing, hiding and asking for
 * visibility all work through that stored pointer and do nothing, or give false, while it is null.
 */
#include "results/ShareChannelPanel.h"

#include "app/ButtonFeedback.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Widget.h"
#include "results/ResultScreenshotShare.h"

namespace {

const engine::Vec2 kPanelPosition(760, 220);

}  // namespace

ShareChannelPanel* ShareChannelPanel::create() {
    return engine::autoreleasedIfInitialised(new ShareChannelPanel());
}

bool ShareChannelPanel::init() {
    if (!Node::init()) return false;
    setName(kName);
    engine::Node* root = engine::CSLoader::createNode(kLayoutFile);
    addChild(root);
    panel_ = engine::ui::Helper::seekWidgetByName(root, "Panel_1");
    if (panel_ != nullptr) {
        panel_->setPosition(kPanelPosition);
        panel_->setTouchEnabled(true);
        panel_->addClickEventListener([this](engine::Ref*) { hidePanel(); });
    }
    const std::pair<const char*, resultshare::ShareTarget> targets[] = {
        {"weixinqun", resultshare::kWeChat}, {"dingdingqun", resultshare::kDingTalk}, {"ZFBqun", resultshare::kAlipay}};
    for (const auto& [name, target] : targets) {
        // target is copied by name because C++17 lambdas cannot capture a structured binding
        // directly. Hiding comes before the share call, so the panel is already invisible then.
        screens::wireButton(engine::ui::Helper::seekWidgetByName(root, name), [this, target = target] {
            hidePanel();
            resultshare::shareResultScreen(target);
        });
    }
    return true;
}

void ShareChannelPanel::showPanel() {
    if (panel_ != nullptr) panel_->setVisible(true);
}

void ShareChannelPanel::hidePanel() {
    if (panel_ != nullptr) panel_->setVisible(false);
}

bool ShareChannelPanel::isShown() const { return panel_ != nullptr && panel_->isVisible(); }
