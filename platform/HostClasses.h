#pragma once
// The Java host's classes and methods the client talks to, as JNI class paths and method
// names. The main activity and the support class live in the host application's own package;
// the two WeChat entry activities in its "wxapi" subpackage, as the WeChat SDK requires.
namespace platform::hostclass {

constexpr const char* kAppActivity = "com/androidqeMahjong/MIRU/AppActivity";
constexpr const char* kJniPayHelper = "com/androidqeMahjong/MIRU/JniPayHelper";
constexpr const char* kWebView = "com/androidqeMahjong/MIRU/AppWebView";
constexpr const char* kWXEntryActivity = "com/androidqeMahjong/MIRU/wxapi/WXEntryActivity";
constexpr const char* kWXPayEntryActivity = "com/androidqeMahjong/MIRU/wxapi/WXPayEntryActivity";

}  // namespace platform::hostclass
