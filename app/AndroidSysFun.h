#pragma once
// The client's calls into the host that belong to no single screen: the native progress
// dialog, shares to DingTalk and Alipay, payments, WeChat authorisation and the external
// storage folder. Each builds the host's string array in argument order. It also tells the user
// "分享成功!" half a second after every completed share ("WeChatShareSucceed").
// An engine layer started by hand (so that it runs its delays off-screen); main thread only.
#include <string>
#include <vector>

#include "app/Singleton.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerCustom;
}

class AndroidSysFun : public engine::Layer, public Singleton<AndroidSysFun> {
public:
    static constexpr const char* kShareSucceedEvent = "WeChatShareSucceed";
    static constexpr const char* kShareSucceedPrompt = "分享成功!";
    static constexpr float kShareSucceedPromptDelay = 0.5f;

    AndroidSysFun() = default;
    ~AndroidSysFun() override;
    void Ini() override;

    void showProgressDialog(const std::string& message);
    void closeProgressDialog();
    void shareImageToDingTalk(const std::string& a, const std::string& b, const std::string& c);
    void shareLinkToDingTalk(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                             const std::string& e, const std::string& f);
    void shareLinkToZFB(const std::string& a, const std::string& b, const std::string& c, const std::string& d,
                        const std::string& e, const std::string& f);
    void shareImageToZFB(const std::string& a, const std::string& b, const std::string& c);
    // JniPayHelper "Pay": element 0 the payment kind ("1" Alipay, "2" WeChat, "3" bank card).
    void pay(const std::vector<std::string>& arguments);
    // AppActivity "LoginWX": the host answers through its login-success entry.
    void loginWX();
    // AppActivity "getSDCardPath"; empty when the host has none.
    std::string getSDCardPath();

private:
    void onShareSucceeded();

    engine::EventListenerCustom* shareListener_ = nullptr;
};
