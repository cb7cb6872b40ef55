#pragma once
// The invitation rewards, opened from the lobby's "BtnAwardCard": page 1 ("ShareNumberBtn") the
// player's own code ("ShareNumber"), what inviting earns, the invitation share to WeChat friends
// or moments, and, for a player who has not bound a code yet, the bind panel with its keypad
// ("AwardNum_0".."AwardNum_9", "AwardNum_Del") into "InputNumber" and "BindAwardBtn"; page 2
// ("CanAwardBtn") the cards received and claimable, the claim button "LingJiangBtn" and the
// friends who bound the code. Bound or claimed cards join the player's count at once. Every
// result comes from the web service; replies after the screen closed are ignored.
// Node name "TAVU_AwardRoomCardLayer". Main thread only.
#include <string>

#include "frontend/TimelineDialog.h"

namespace engine {
class Ref;
}
namespace engine::ui {
class Text;
class Widget;
}

class TAVU_AwardRoomCardLayer final : public frontend::TimelineDialog {
public:
    static constexpr const char* kName = "TAVU_AwardRoomCardLayer";
    static constexpr const char* kLayoutFile = "QELA_AwardRoomCardLayer.csb";
    static constexpr const char* kNoConfigurationPrompt = "配置消息获取失败，请稍后再试";
    static constexpr const char* kBadCodePrompt = "请输入正确的邀请码！";
    static constexpr size_t kMaxCodeDigits = 10;
    // The friends page's row that says nobody has bound the code yet.
    static constexpr const char* kNoFriendsItem = "NoFriendItem";

    static TAVU_AwardRoomCardLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void loadView();
    void registerObserver();
    void removeObserver();
    void setBindInfoView(engine::Ref* result);
    // bind: "BindAwardBtn", else "LingJiangBtn".
    void LingQuFangKaEvent(bool bind);
    void setBindReward1View(engine::Ref* result);
    void setBindReward2View(engine::Ref* result);
    // 0 WeChat friends, 1 moments.
    void shareToEvent(int target);
    void shareToWeChat();
    void ResponseWeChatShareInfo(engine::Ref* result);
    void displayNode1();
    void displayNode2();
    void displayTanChuView(bool show);
    void playAnimaByEnter();
    void playAnimaByEXit();
    void removeLayer();

private:
    TAVU_AwardRoomCardLayer() = default;

    void typeDigit(char digit);
    void eraseDigit();
    void setWidgetText(const std::string& name, const std::string& text);
    void enableWidget(const std::string& name, bool enabled);
    void showWidget(const std::string& name, bool visible);
    // The reward popup after a successful bind or claim; false when the result was a refusal.
    bool showReward(engine::Ref* result, const char* retryButton);
    void addRoomCards(int32_t cards);
    void showFriends(class ResultDictionary* progress);

    int shareTarget_ = 0;
    int claimable_ = 0;
    int received_ = 0;
};
