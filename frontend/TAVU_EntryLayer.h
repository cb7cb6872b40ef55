#pragma once
// The entry screen: background and logo, the WeChat sign-in button (a guest button stays hidden
// unless the login server asks for the logon choices again), the user agreement with its check
// box, the version and, when the configuration asks for it, a build label. The first start shows
// the disclaimer once. Signing in: a stored account goes straight to the loading scene; otherwise
// the host's WeChat authorisation, then the web service's "UserLoginWithWX" turns its code into
// the stored account. A shared room link opens the same way, on its own.
//
// One live instance, reached through GetInstance. Main thread only.
#include <string>

#include "engine/scene/Layer.h"
#include "net/protocol/plaza/PlazaClientResponse.h"
#include "services/WebServiceScreens.h"

namespace engine {
class EventListenerKeyboard;
class Scene;
}
namespace engine::ui {
class Button;
class CheckBox;
}
class UserAgreementLayer;

class TAVU_EntryLayer final : public engine::Layer, public EntryScreenReceiver, public LogonChoicesReceiver {
public:
    static constexpr const char* kName = "kEntryLayerName";
    static constexpr const char* kWeChatButtonName = "weChatLoginButton";
    static constexpr const char* kVisitorButtonName = "visitorLoginButton";
    static constexpr const char* kAgreementButtonName = "yonghuxieyiButton";
    static constexpr const char* kAgreementCheckName = "agreementCheckBox";
    static constexpr const char* kVersionLabelName = "versionLabel";
    static constexpr const char* kBuildLabelName = "buildLabel";
    static constexpr const char* kDisclaimerSetting = "isFirstShowDisclaimer";
    static constexpr float kButtonPause = 2.0f;
    static constexpr float kLinkStartDelay = 1.5f;
    static constexpr float kAnnouncementDelay = 1.0f;

    static engine::Scene* createScene();
    static TAVU_EntryLayer* create();
    static TAVU_EntryLayer* GetInstance();

    void requestPlazaLogin();
    void requestWeChatLogin();
    // The web service's answer to "UserLoginWithWX" (null: no usable answer).
    void responseWeChatLogin(engine::Ref* result);
    void showLoginAnnouncement(ResultDictionary* announcement) override;
    void addLoadingLayer(bool swallowTouches);
    void removeLoadingLayer();
    void ReDisplayLoginType() override;
    void showDisclaimer();
    void setUserAgreementSelectState(bool accepted);
    bool getAgreementSelectState() const;
    void OnUrlStart();

    // The host's WeChat authorisation succeeded with this code: the web sign-in starts, under a
    // loading overlay when the entry screen is up.
    static void onWeChatAuthorised(const std::string& code);

    bool init() override;
    void onEnter() override;
    void onExit() override;

private:
    TAVU_EntryLayer() = default;
    ~TAVU_EntryLayer() override;

    void buildScreen();
    void showBuildLabel();
    void onWeChatPressed();
    void onAgreementPressed();
    void onAgreementChecked(bool checked);
    // Disables the WeChat button and enables it again after 2 s.
    void pauseWeChatButton();

    engine::ui::Button* weChatButton_ = nullptr;
    engine::ui::Button* visitorButton_ = nullptr;
    engine::ui::CheckBox* agreementCheck_ = nullptr;
    UserAgreementLayer* agreementLayer_ = nullptr;      // a child once made
    engine::EventListenerKeyboard* keyListener_ = nullptr;
    bool keyListenerAttached_ = false;
    bool linkStartHandled_ = false;
    bool announcementRequested_ = false;
};
