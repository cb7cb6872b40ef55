/*
 * Stands in for the phone's host on a desktop: calls addressed to host classes by name are
 * answered with an on-screen note, a file in the share outbox or a sandbox payment. Each call
 * entry point first checks the class and method names and returns false or no value for a pair it
 * does not handle. Answers to the client go back through hostEntries, as the device details and
 * the login result do.
 */
#include "platform/DesktopHost.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "platform/DesktopShareKit.h"
#include "platform/HostClasses.h"
#include "platform/HostEntries.h"
#include "platform/HostNote.h"
#include "platform/ShareOutbox.h"

namespace platform {
namespace {

// What the note says for each support-class method the desktop stands in for (closing the
// progress dialog takes its note away).
const std::map<std::string, std::string>& supportNotes() {
    // The keys also serve as the list of supported methods: callStaticWithStrings refuses a name
    // that is not here, so a new method needs an entry even if its note is empty.
    static const std::map<std::string, std::string> notes = {
        {"showProgressDialog", "请稍候："},
        {"closeProgressDialog", ""},
        {"ShareLinkToDingTalk", "已分享到钉钉："},
        {"ShareImageToDingTalk", "图片已分享到钉钉："},
        {"ShareLinkToZFB", "已分享到支付宝："},
        {"ShareImageToZFB", "图片已分享到支付宝："},
        {"Pay", "正在打开支付页面…"},
    };
    return notes;
}

// The element a note quotes: the message, the title or the picture; nothing for the rest.
std::string quotedArgument(const std::string& method, const std::vector<std::string>& arguments) {
    // The index starts beyond any list, so an unlisted method and a list that is too short both
    // fail the bounds test below and quote nothing.
    size_t index = std::string::npos;
    if (method == "showProgressDialog") index = 0;
    if (method == "ShareLinkToDingTalk" || method == "ShareLinkToZFB") index = 2;
    if (method == "ShareImageToDingTalk" || method == "ShareImageToZFB") index = 2;
    return index < arguments.size() ? arguments[index] : std::string();
}

// The outbox entry of a share through the host: link shares carry ["113", "2", title, content,
// image, url], picture shares ["113", "1", picture file].
std::optional<OutboxShare> hostShare(const std::string& method, const std::vector<std::string>& arguments) {
    OutboxShare share;
    share.arguments = arguments;
    if (method == "ShareLinkToDingTalk" || method == "ShareImageToDingTalk") share.target = kOutboxDingTalk;
    if (method == "ShareLinkToZFB" || method == "ShareImageToZFB") share.target = kOutboxAlipay;
    // No target means the method is not a share at all. A share with too few arguments is still
    // returned, but with empty content, which recordHostShare reports as a failure.
    if (share.target.empty()) return std::nullopt;
    // The url is element 5, so a link share needs six elements; a picture share needs three.
    if (method.rfind("ShareLink", 0) == 0 && arguments.size() >= 6) {
        share.content = {{"title", arguments[2]}, {"content", arguments[3]}, {"image", arguments[4]},
                         {"url", arguments[5]}, {"type", kShareTypeWebPage}};
    } else if (method.rfind("ShareImage", 0) == 0 && arguments.size() >= 3) {
        share.content = {{"image", arguments[2]}, {"type", kShareTypeImage}};
        share.pictureFile = arguments[2];
    }
    return share;
}

// Builds the log text only, for example ["2", "1"]; quotes inside an argument are not escaped.
std::string joined(const std::vector<std::string>& arguments) {
    std::string text = "[";
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) text += ", ";
        text += "\"" + arguments[i] + "\"";
    }
    return text + "]";
}

std::string systemDescription() {
    utsname name{};
    if (::uname(&name) != 0) return "Linux";
    return std::string(name.sysname) + " " + name.release;
}

std::string machineName() {
    // Zero-filled and passed one byte short, so the name stays terminated even if it is cut off.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0) return "desktop";
    return name;
}

}  // namespace

void DesktopHost::announceDevice() const {
    HostEntries& entries = hostEntries();
    // An empty version is passed as a default HostText, not as an empty string.
    entries.setAndroidSysParameters(settings_.appVersion.empty() ? HostText() : HostText(settings_.appVersion),
                                    systemDescription(), machineName(), std::string("127.0.0.1"));
    entries.SetConfigInfo(std::string("1"));
    entries.SetDingTalkInstall(std::string("1"));
    entries.SetDingTalkSupport(std::string("1"));
    entries.SetZFBaoInstall(std::string("1"));
    entries.SetZFBaoSupport(std::string("1"));
}

bool DesktopHost::callStaticWithStrings(const std::string& className, const std::string& method,
                                        const std::vector<std::string>& arguments) {
    const auto note = supportNotes().find(method);
    // Both names must match; the lookup result is read only after this test.
    if (className != hostclass::kJniPayHelper || note == supportNotes().end()) return false;
    ENGINE_LOG_INFO("host: %s %s", method.c_str(), joined(arguments).c_str());
    if (method == "closeProgressDialog") {
        hideHostNote();  // the progress note goes with the dialog it stands for
    } else {
        showHostNote(note->second + quotedArgument(method, arguments));
    }
    // Runs for every supported method; those that are not shares return from it at once.
    recordHostShare(method, arguments);
    // ["2", "1", prepay id] is a WeChat payment; the other kinds have no sandbox.
    if (method == "Pay" && arguments.size() >= 3 && arguments[0] == "2") payment_.pay(arguments[2]);
    return true;
}

void DesktopHost::recordHostShare(const std::string& method, const std::vector<std::string>& arguments) {
    std::optional<OutboxShare> share = hostShare(method, arguments);
    // Without an outbox folder nothing is written and no success is announced.
    if (!share || settings_.outboxFolder.empty()) return;
    std::string error;
    if (share->content.empty()) {
        error = "the host's arguments are incomplete";
    } else if (std::optional<std::string> file = ShareOutbox(settings_.outboxFolder).record(*share, &error)) {
        ENGINE_LOG_INFO("share: %s %s", share->target.c_str(), file->c_str());
        announceShareSucceeded();
        return;
    }
    ENGINE_LOG_WARN("share: %s failed: %s", share->target.c_str(), error.c_str());
}

bool DesktopHost::callStatic(const std::string& className, const std::string& method) {
    if (className != hostclass::kAppActivity || method != "LoginWX") return false;
    ENGINE_LOG_INFO("host: LoginWX");
    // A device answers once the user has confirmed in WeChat; here on the next frame.
    engine::performFunctionInMainThread([] { hostEntries().onLoginSuccess(); });
    return true;
}

std::optional<std::string> DesktopHost::callStaticForString(const std::string& className, const std::string& method) {
    if (className == hostclass::kWXEntryActivity && method == "getCode") return settings_.wechatCode;
    if (className == hostclass::kAppActivity && method == "getSDCardPath") return settings_.externalFolder;
    // No value means the call is not handled here, which differs from a handled call whose setting
    // is empty.
    return std::nullopt;
}

}  // namespace platform
