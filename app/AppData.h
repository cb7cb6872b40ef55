#pragma once
// The session state: the local user's record, the device description, the player's
// preferences, the switches and texts the servers send, and the operations that ask the web
// service for something. It is an engine node started by hand, so that it can own listeners.
#include <cstdint>
#include <string>

#include "app/GlobalUserData.h"
#include "app/SessionHooks.h"
#include "app/Singleton.h"
#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

class AppData : public engine::Node, public Singleton<AppData> {
public:
    // The room cards are remembered per user under this prefix followed by the user id.
    static constexpr const char* kRoomCardKeyPrefix = "lRoomCardNum";
    static constexpr const char* kLobbyLayerName = "kLobbyLayerName";
    static constexpr int kNoMusic = 9999;

    AppData();
    ~AppData() override;
    void Ini() override;

    // --- the layers above register here ---------------------------------------------------
    void setGameControlHooks(GameControlHooks* hooks) { gameControl_ = hooks; }
    GameControlHooks* getGameControlHooks() const { return gameControl_; }
    void setLoadingOverlayHooks(LoadingOverlayHooks* hooks) { loadingOverlay_ = hooks; }
    LoadingOverlayHooks* getLoadingOverlayHooks() const { return loadingOverlay_; }
    void setWebServiceRequests(WebServiceRequests* requests) { webService_ = requests; }
    WebServiceRequests* getWebServiceRequests() const { return webService_; }

    // --- the local user --------------------------------------------------------------------
    GlobalUserData* getUserData() const { return user_.get(); }
    int getLogonKind() const { return logonKind_; }  // 0 guest, 1 WeChat
    void setLogonKind(int kind) { logonKind_ = kind; }

    // Room cards, also kept in the settings for the next start.
    void setRoomCard(int32_t roomCards);
    // A purchase brought `roomCards` (the new total); nothing when it is 0 or less.
    void onChargSucceed(int32_t roomCards);
    // The host reports a completed purchase: add the cards SetChargeAddRoomCard announced, once
    // (a second report of the same purchase adds nothing).
    void addChargeRoomCard();
    void SetChargeAddRoomCard(int32_t roomCards) { chargeAddRoomCard_ = roomCards; }
    int32_t GetChargeAddRoomCard() const { return chargeAddRoomCard_; }
    void onRefreshUserGold();

    // --- preferences -----------------------------------------------------------------------
    bool getCloseGameMusic() const { return closeGameMusic_; }
    void setCloseGameMusic(bool closed) { closeGameMusic_ = closed; }
    bool getCloseGameEffect() const { return closeGameEffect_; }
    void setCloseGameEffect(bool closed) { closeGameEffect_ = closed; }
    int getSountEffectType() const { return sountEffectType_; }
    void setSountEffectType(int type) { sountEffectType_ = type; }
    int getMutePattern() const { return mutePattern_; }
    void setMutePattern(int pattern) { mutePattern_ = pattern; }
    // The last music asked for by number (kNoMusic before any).
    int getCurMusicID() const { return curMusicId_; }
    void setCurMusicID(int id) { curMusicId_ = id; }

    // --- the device, as the host describes it --------------------------------------------
    const std::string& getAppVersion() const { return appVersion_; }
    void setAppVersion(const std::string& text) { appVersion_ = text; }
    const std::string& getPhoneName() const { return phoneName_; }
    void setPhoneName(const std::string& text) { phoneName_ = text; }
    const std::string& getSystemVersion() const { return systemVersion_; }
    void setSystemVersion(const std::string& text) { systemVersion_ = text; }
    const std::string& getPhoneIdentifier() const { return phoneIdentifier_; }
    void setPhoneIdentifier(const std::string& text) { phoneIdentifier_ = text; }
    const std::string& getPhoneIP() const { return phoneIP_; }
    void setPhoneIP(const std::string& text) { phoneIP_ = text; }

    bool getIsDTInstall() const { return isDTInstall_; }
    void setIsDTInstall(bool value) { isDTInstall_ = value; }
    bool getIsDTSupport() const { return isDTSupport_; }
    void setIsDTSupport(bool value) { isDTSupport_ = value; }
    bool getIsZFBInstall() const { return isZFBInstall_; }
    void setIsZFBInstall(bool value) { isZFBInstall_ = value; }
    bool getIsZFBSupport() const { return isZFBSupport_; }
    void setIsZFBSupport(bool value) { isZFBSupport_ = value; }
    bool getIsWXInstall() const { return isWXInstall_; }
    void setIsWXInstall(bool value) { isWXInstall_ = value; }

    // --- switches sent by the login server -------------------------------------------------
    bool getShowDTandZFB() const { return showDTandZFB_; }
    void setShowDTandZFB(bool value) { showDTandZFB_ = value; }
    bool getUseYWSDK() const { return useYWSDK_; }
    void setUseYWSDK(bool value) { useYWSDK_ = value; }
    bool getOpenRedPacket() const { return openRedPacket_; }
    void setOpenRedPacket(bool value) { openRedPacket_ = value; }
    bool getIsShowRecharge() const { return isShowRecharge_; }
    void setIsShowRecharge(bool value) { isShowRecharge_ = value; }

    // --- purchase contacts ------------------------------------------------------------------
    const std::string& getService() const { return service_; }
    void setService(const std::string& text) { service_ = text; }
    const std::string& getCollect() const { return collect_; }
    void setCollect(const std::string& text) { collect_ = text; }
    const std::string& getCollectRed() const { return collectRed_; }
    void setCollectRed(const std::string& text) { collectRed_ = text; }
    const std::string& getBuyRoomCard() const { return buyRoomCard_; }
    void setBuyRoomCard(const std::string& text) { buyRoomCard_ = text; }
    const std::string& getBuyRoomCardRed() const { return buyRoomCardRed_; }
    void setBuyRoomCardRed(const std::string& text) { buyRoomCardRed_ = text; }

    // --- registration, sign-in code, deep links ---------------------------------------------
    bool getFirstSendMobileReg() const { return firstSendMobileReg_; }
    void setFirstSendMobileReg(bool value) { firstSendMobileReg_ = value; }
    bool getNotSendMobileReg() const { return notSendMobileReg_; }
    void setNotSendMobileReg(bool value) { notSendMobileReg_ = value; }
    const std::string& getWeChatCode() const { return weChatCode_; }
    void setWeChatCode(const std::string& code) { weChatCode_ = code; }

    // A link handed over by the host; see the implementation for when it is kept.
    void SetURLScheme(const std::string& text);
    const std::string& GetURLScheme() const { return urlScheme_; }
    void ClearUrlScheme() { urlScheme_.clear(); }

    // --- web-service requests ---------------------------------------------------------------
    // Each returns whether the request went out; without a connected web service it logs and
    // returns false.
    bool sendMobileFirstReg();  // only while the first-registration flag is set
    bool sendMobileReg();
    bool GetLoginAnnouncement();
    bool SendBuyRoomCardInfo();
    bool SendRequestPrice();
    bool SendWeChatPayRequest(const std::string& price, const std::string& cards, const std::string& kind);
    bool SendRequestGetRecordRoomGameList();
    bool SendRequestGetRecordRoomGameInfo(const std::string& gameNum, const std::string& roomNum);
    bool SendRequestWeChatShareInfo();
    bool SendRequestWeChatShareInfoNotLogin();
    bool SendRequestGetRecordRoomOutDateShareInfo(const std::string& gameNum, const std::string& roomNum,
                                                  const std::string& playNum);
    bool RequestRepInfo(const std::string& gameNum, const std::string& roomNum, const std::string& playNum);
    bool SendRequestGetRecordQERoomOutDateByShareCode(const std::string& shareCode);
    bool SendRequestUserLoginWithWX(const std::string& code);
    bool SendRequestGetBindMode();
    bool SendRequestGetBindShare();
    bool SendRequestGetBindProgress();
    bool SendRequestGetBindReward1(const std::string& code);
    bool SendRequestGetBindReward2();

private:
    // The lobby when it is the running scene's child named kLobbyLayerName, else null.
    LobbyHooks* lobbyOnScreen() const;
    bool issue(WebServiceCall call);
    std::string userIdText() const;

    engine::RefPtr<GlobalUserData> user_;
    GameControlHooks* gameControl_ = nullptr;
    LoadingOverlayHooks* loadingOverlay_ = nullptr;
    WebServiceRequests* webService_ = nullptr;

    int logonKind_ = 1;
    bool closeGameMusic_ = false;
    bool closeGameEffect_ = false;
    int sountEffectType_ = 1;
    int mutePattern_ = 0;
    int curMusicId_ = kNoMusic;
    std::string appVersion_;
    std::string phoneName_;
    std::string systemVersion_;
    std::string phoneIdentifier_;
    std::string phoneIP_;
    bool isDTInstall_ = false;
    bool isDTSupport_ = true;
    bool isZFBInstall_ = false;
    bool isZFBSupport_ = true;
    bool isWXInstall_ = false;
    bool showDTandZFB_ = false;
    bool useYWSDK_ = false;
    bool openRedPacket_ = false;
    bool isShowRecharge_ = false;
    std::string service_;
    std::string collect_;
    std::string collectRed_;
    std::string buyRoomCard_;
    std::string buyRoomCardRed_;
    bool firstSendMobileReg_ = true;
    bool notSendMobileReg_ = true;
    std::string weChatCode_;
    std::string urlScheme_;
    int32_t chargeAddRoomCard_ = 0;
};
