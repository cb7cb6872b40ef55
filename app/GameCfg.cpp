/*
 * Loads settings from an XML file into fields that the getters hand out. readCfg picks the file
 * and fetches its bytes, readCfgFromData parses them, and apply routes each child element of the
 * root to its field. Text values go through a table of member pointers, while the build flag and
 * the login port are converted on their own. The voice address is worked out on request from the
 * web address when the file names none.
 */
#include "app/GameCfg.h"

#include <tinyxml2.h>

#include <charconv>
#include <vector>

#include "app/PackagedFile.h"
#include "engine/core/Log.h"

namespace {

// A port number written in decimal, or the default port when the text is anything else.
int parsePort(const std::string& text) {
    // from_chars skips no leading blanks and needs no terminator. Comparing stop with end refuses
    // trailing characters, so "7601x", an empty text and "70000" all give the default port.
    int port = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, port);
    if (error != std::errc() || stop != end || port <= 0 || port > 65535) {
        return GameCfg::kDefaultLoginServerPort;
    }
    return port;
}

}  // namespace

void GameCfg::readCfg() {
    const std::string file = configFile_.empty() ? std::string(kConfigFile) : configFile_;
    std::vector<uint8_t> bytes;
    // The result can be ignored: when nothing was read, the empty buffer ends in the empty-data
    // branch of readCfgFromData, which logs the file name.
    readPackagedFile(file, bytes);
    readCfgFromData(file, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void GameCfg::readCfgFromData(const std::string& name, const char* data, size_t size) {
    clear();
    if (data == nullptr || size == 0) {
        ENGINE_LOG_ERROR("KRXMLManager::%s file data is empty!", name.c_str());
        return;
    }
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = nullptr;
    // Both a text that does not parse and a document without a root element leave root null, so
    // the single check below covers them.
    if (document.Parse(data, size) == tinyxml2::XML_SUCCESS) {
        root = document.RootElement();
    }
    if (root == nullptr) {
        ENGINE_LOG_ERROR("KRXMLManager::%s Parse data error!", name.c_str());
        return;
    }
    for (const auto* element = root->FirstChildElement(); element != nullptr;
         element = element->NextSiblingElement()) {
        // GetText gives null for an element without text, and a std::string must not be built from
        // null; such an element counts as an empty value.
        const char* text = element->GetText();
        apply(element->Name(), text ? text : "");
    }
}

std::string GameCfg::getServer() const {
    ENGINE_LOG_INFO("-----------------server:%s", server_.c_str());
    return server_;
}

std::string GameCfg::getServerBackUp() const {
    ENGINE_LOG_INFO("-----------------serverBackUp:%s", serverBackUp_.c_str());
    return serverBackUp_;
}

void GameCfg::clear() {
    for (std::string* field : {&server_, &serverBackUp_, &url_, &urlBackUp_, &payUrl_, &aliCallBackUrl_,
                               &defaultNamespace_, &buildTime_, &wechatHeadUrl_, &wechatShareImg_,
                               &wechatShareUrl_, &umengId_, &iosServer_, &iosServerBackUp_, &iosUrl_,
                               &iosUrlBackUp_, &iosPayUrl_}) {
        field->clear();
    }
    showBuild_ = false;
    loginServerPort_ = kDefaultLoginServerPort;
}

void GameCfg::apply(const std::string& key, const std::string& value) {
    struct TextKey {
        const char* key;
        std::string GameCfg::*field;
    };
    // Pairs each element name with the member it fills. Names are compared exactly, case included,
    // so the spellings here are the ones the file has to use.
    static const TextKey kTextKeys[] = {
        {"Android_Server", &GameCfg::server_},
        {"Android_ServerBackUp", &GameCfg::serverBackUp_},
        {"Android_Url", &GameCfg::url_},
        {"Android_UrlBackUp", &GameCfg::urlBackUp_},
        {"Android_Pay_Url", &GameCfg::payUrl_},
        {"AliCarllBackUrl", &GameCfg::aliCallBackUrl_},
        {"DefaultNamespace", &GameCfg::defaultNamespace_},
        {"BuildTime", &GameCfg::buildTime_},
        {"WeChatHeadUrl", &GameCfg::wechatHeadUrl_},
        {"WechatShareImg", &GameCfg::wechatShareImg_},
        {"WechatShareUrl", &GameCfg::wechatShareUrl_},
        {"UmengID", &GameCfg::umengId_},
        {"IOS_Server", &GameCfg::iosServer_},
        {"IOS_ServerBackUp", &GameCfg::iosServerBackUp_},
        {"IOS_Url", &GameCfg::iosUrl_},
        {"IOS_UrlBackUp", &GameCfg::iosUrlBackUp_},
        {"IOS_Pay_Url", &GameCfg::iosPayUrl_},
        {"VoiceUrl", &GameCfg::voiceUrl_},
    };
    if (key == "ShowBuild") {
        // Any text other than exactly "1", such as "true", switches the flag off.
        showBuild_ = value == "1";
        return;
    }
    if (key == "LoginServerPort") {
        loginServerPort_ = parsePort(value);
        return;
    }
    // A key that matches no entry falls out of the loop without a trace, not even in the log.
    for (const auto& entry : kTextKeys) {
        if (key == entry.key) {
            this->*entry.field = value;
            return;
        }
    }
}

std::string GameCfg::getVoiceUrl() const {
    if (!voiceUrl_.empty()) return voiceUrl_;
    // Beside the web service: its scheme and host with "/voice/".
    const size_t scheme = url_.find("://");
    // Without a scheme there is no host to build on, so the caller gets an empty text and has to
    // cope with it.
    if (scheme == std::string::npos) return "";
    // Starts behind the three characters of "://" so that its slashes are not taken for the path.
    // With a four-letter scheme, scheme is 4 and the search begins at 7. When no slash follows,
    // the whole address is kept as the host part.
    const size_t path = url_.find('/', scheme + 3);
    return (path == std::string::npos ? url_ : url_.substr(0, path)) + "/voice/";
}
