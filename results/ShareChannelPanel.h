#pragma once
// The round result's choice of share target, shown when DingTalk and Alipay are offered:
// "WCBRN_ShareDDNode.csb", its "Panel_1" placed at (760, 220); a tap on the panel hides it, and
// "weixinqun", "dingdingqun" and "ZFBqun" hide it and share the screenshot to WeChat, DingTalk
// or Alipay.
#include "engine/scene/Node.h"

namespace engine::ui {
class Widget;
}

class ShareChannelPanel : public engine::Node {
public:
    static constexpr const char* kName = "ShareChannelPanel";
    static constexpr const char* kLayoutFile = "WCBRN_ShareDDNode.csb";

    static ShareChannelPanel* create();
    bool init() override;
    void showPanel();
    void hidePanel();
    bool isShown() const;

private:
    ShareChannelPanel() = default;
    engine::ui::Widget* panel_ = nullptr;
};
