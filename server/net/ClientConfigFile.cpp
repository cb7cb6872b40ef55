/*
 * Turns one host and two ports into the XML text the client loads at start, then hands the whole
 * text to the atomic file writer.
 */
#include "server/net/ClientConfigFile.h"

#include <utility>
#include <vector>

#include "app/XmlText.h"
#include "engine/system/AtomicFile.h"

namespace server::net {

std::string clientConfigXml(const ClientConfigValues& values) {
    const std::string web = "http://" + values.host + ":" + std::to_string(values.webPort);
    // Elements appear in the output in this order. Each backup entry repeats its primary, since
    // there is one host only. With webPort 7610, both Url entries end in ":7610/soap".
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
        {"VoiceUrl", web + "/voice/"},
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
        // Only the value is escaped; the names are literals from the list and must already be
        // valid XML names. An empty value still gives an opening and a closing tag.
        xml += "  <" + std::string(name) + ">" + xmlEscaped(value) + "</" + name + ">\n";
    }
    xml += "</GameCfg>\n";
    return xml;
}

// Mode 0644 lets everyone read the file and only its owner write it.
bool writeClientConfig(const std::string& path, const ClientConfigValues& values, std::string* error) {
    return engine::writeFileAtomically(path, clientConfigXml(values), 0644, error);
}

}  // namespace server::net
