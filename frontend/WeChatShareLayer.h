#pragma once
// The lobby's share screen: the game recommended to WeChat friends ("WeiXinButton") or moments
// ("WeiPeng") with the lobby's share texts, fetched once per process ("GetShareInfo", kind 1301)
// under a loading overlay the first time. Tapping outside ("TouchPanel") or "CloseButton" closes
// it. Node name "WeChatShareLayer". Main thread only.
#include "frontend/TimelineDialog.h"

namespace engine {
class Ref;
}

class WeChatShareLayer final : public frontend::TimelineDialog {
public:
    static constexpr const char* kName = "WeChatShareLayer";
    static constexpr const char* kLayoutFile = "QELA_Layer_WeixinShare.csb";
    static constexpr const char* kNoConfigurationPrompt = "配置消息获取失败，请稍后再试";
    static constexpr int kOverlayType = 7;

    static WeChatShareLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void loadView();
    // friends: WeChat friends, else moments.
    void onMainButtonCallback(bool friends);
    void WeChatShare();
    void ResponseWeChatShareInfo(engine::Ref* result);
    void playAnimaByEnter();
    void playAnimaByEXit();

private:
    WeChatShareLayer() = default;

    bool toFriends_ = true;
    bool waiting_ = false;
};
