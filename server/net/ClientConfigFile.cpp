#include "server/net/ClientConfigFile.h"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

namespace server::net {

namespace {

std::string escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c; break;
        }
    }
    return out;
}

}  // namespace

std::string clientConfigXml(const ClientConfigValues& values) {
    const std::string web = "http://" + values.host + ":" + std::to_string(values.webPort);
    const std::vector<std::pair<const char*, std::string>> elements = {
        {"Android_Server", values.host},
        {"Android_ServerBackUp", values.host},
        {"Android_Url", web + "/soap"},
        {"Android_UrlBackUp", web + "/soap"},
        {"Android_Pay_Url", web + "/pay"},
        {"AliCarllBackUrl", web + "/alipay/callback"},
        {"DefaultNamespace", "http://tavuan.local/"},
        {"BuildTime", ""},
        {"ShowBuild", "0"},
        {"WeChatHeadUrl", web + "/head/"},
        {"WechatShareImg", web + "/share/icon.png"},
        {"WechatShareUrl", web + "/share/room"},
        {"UmengID", ""},
        {"IOS_Server", values.host},
        {"IOS_ServerBackUp", values.host},
        {"IOS_Url", web + "/soap"},
        {"IOS_UrlBackUp", web + "/soap"},
        {"IOS_Pay_Url", web + "/pay"},
        // Not read by the client (its login port is fixed); for people and scripts.
        {"LoginServerPort", std::to_string(values.loginPort)},
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<GameCfg>\n";
    for (const auto& [name, value] : elements) {
        xml += "  <" + std::string(name) + ">" + escaped(value) + "</" + name + ">\n";
    }
    xml += "</GameCfg>\n";
    return xml;
}

bool writeClientConfig(const std::string& path, const ClientConfigValues& values, std::string* error) {
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << clientConfigXml(values);
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temporary;
            return false;
        }
    }
    std::error_code code;
    std::filesystem::rename(temporary, path, code);
    if (code) {
        if (error) *error = "cannot rename " + temporary + ": " + code.message();
        std::filesystem::remove(temporary, code);
        return false;
    }
    return true;
}

}  // namespace server::net
