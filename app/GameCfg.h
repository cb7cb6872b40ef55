#pragma once
// The settings read once from the packaged "res/GameCfg/GameCfg.xml": one child element of the
// root per key, its text the value. Unknown elements are ignored, a repeated key keeps its last
// value, a missing key stays empty.
#include <cstddef>
#include <string>

#include "app/Singleton.h"

class GameCfg : public Singleton<GameCfg> {
public:
    static constexpr const char* kConfigFile = "res/GameCfg/GameCfg.xml";
    static constexpr int kDefaultLoginServerPort = 7601;

    GameCfg() = default;

    // Reads and parses the packaged file (or the one set below); on any failure every value is
    // empty.
    void readCfg();
    // A file to read instead of the packaged one (the desktop runner's --config); "" for the
    // packaged one again.
    void setConfigFile(const std::string& path) { configFile_ = path; }
    const std::string& getConfigFile() const { return configFile_; }
    // The same from bytes already in memory; `name` is the file name for the log.
    void readCfgFromData(const std::string& name, const char* data, size_t size);

    std::string getServer() const;  // logs the value
    std::string getServerBackUp() const;  // logs the value
    std::string getUrl() const { return url_; }
    std::string getUrlBackUp() const { return urlBackUp_; }
    std::string getPayUrl() const { return payUrl_; }
    std::string getAliCarllBackUrl() const { return aliCallBackUrl_; }
    std::string getDefaultNamespace() const { return defaultNamespace_; }
    std::string getBuildTime() const { return buildTime_; }
    bool getShowBuild() const { return showBuild_; }
    std::string getWechatHeadUrl() const { return wechatHeadUrl_; }
    std::string getWechatShareImg() const { return wechatShareImg_; }
    std::string getWechatShareUrl() const { return wechatShareUrl_; }
    // Where voice clips are uploaded: "VoiceUrl", else "/voice/" beside the web service.
    std::string getVoiceUrl() const;
    std::string getUmengID() const { return umengId_; }
    void setUmengID(const std::string& id) { umengId_ = id; }
    // "LoginServerPort": where the login server listens when it is not the usual 7601 (the
    // local server stack's configuration names its port); 7601 when missing or not a port.
    int getLoginServerPort() const { return loginServerPort_; }

private:
    void clear();
    void apply(const std::string& key, const std::string& value);

    std::string configFile_;
    std::string server_;
    std::string serverBackUp_;
    std::string url_;
    std::string urlBackUp_;
    std::string payUrl_;
    std::string aliCallBackUrl_;
    std::string defaultNamespace_;
    std::string buildTime_;
    bool showBuild_ = false;
    int loginServerPort_ = kDefaultLoginServerPort;
    std::string wechatHeadUrl_;
    std::string wechatShareImg_;
    std::string wechatShareUrl_;
    std::string umengId_;
    std::string voiceUrl_;
    // The other mobile platform's values: kept so that one file serves both, not used here.
    std::string iosServer_;
    std::string iosServerBackUp_;
    std::string iosUrl_;
    std::string iosUrlBackUp_;
    std::string iosPayUrl_;
};
