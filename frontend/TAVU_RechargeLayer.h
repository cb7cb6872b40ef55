#pragma once
// The room-card purchase screen, opened from the lobby's room-card buttons. With the login
// server's purchase switch off it is a contact sheet (the agent "DaiLi_Text" and the service
// "Server_Tel_Text"); with it on it also shows up to three offers ("ImageBtn1".."ImageBtn3" with
// "GoldText" and "MoneyText") whose payment panel ("RechargePanel") pays with WeChat
// ("Button_1"); Alipay ("Button_2") is not open. Contacts and offers are fetched once per process.
// Bought cards arrive through the host's completion entry, whether or not the screen is open.
//
// At most one alive (GetInstance); node name "TAVU_RechargeLayer". Main thread only.
#include <string>

#include "frontend/TimelineDialog.h"
#include "services/WebServiceScreens.h"

namespace engine::ui {
class Widget;
}
class LoadingAnimationLayer;

class TAVU_RechargeLayer final : public frontend::TimelineDialog, public PurchaseScreenReceiver {
public:
    static constexpr const char* kName = "TAVU_RechargeLayer";
    static constexpr const char* kLayoutOn = "QELA_Layer_LBRechargeScene.csb";
    static constexpr const char* kLayoutOff = "QELA_Layer_LBRecharge_for_android.csb";
    static constexpr const char* kSceneNodeName = "WeChatRechargeLayer";
    static constexpr const char* kPaymentLayoutFile = "WeChatRecharge.csb";
    static constexpr int kFirstOfferTag = 100;
    static constexpr float kPaymentLimitSeconds = 0.5f;
    static constexpr const char* kNoWeChatPrompt = "请先安装微信";
    static constexpr const char* kAlipayClosedPrompt = "暂未开启！";
    static constexpr const char* kPurchasedPromptStart = "购买成功，";
    static constexpr const char* kPurchasedPromptEnd = "张房卡已到账";

    static TAVU_RechargeLayer* create();
    static TAVU_RechargeLayer* GetInstance();
    // A purchase completed (the lobby's count already shows the cards): the open screen closes,
    // so that the count is in sight, and a message box says how many cards arrived.
    static void onPurchaseCompleted(int32_t cards);

    void setServiceInfo() override;
    void OnGetData(ResultDictionary* prices) override;
    void displayPriceDetails(ResultDictionary* prices);
    void closeView();

    bool init() override;
    void onEnter() override;

private:
    TAVU_RechargeLayer() = default;
    ~TAVU_RechargeLayer() override;

    void loadData();
    void onOfferPressed(engine::ui::Widget* offer);
    void onPayWayPressed(bool weChat);
    void onClosePayPressed();
    // The offers as ChargeData holds them, on the three buttons.
    void showOffers();

    bool purchasesOn_ = false;
    bool loaded_ = false;
    int selectedOffer_ = 0;
    LoadingAnimationLayer* overlay_ = nullptr;
    engine::timeline::ActionTimeline* payTimeline_ = nullptr;
};
