// The native methods of the Java host's classes, exported under the JNI's standard names, and
// the library's load hook, which makes the JNI bridge the client's host bridge. Each entry reads
// its Java texts (null stays null) and hands them to the installed host entries. The host calls
// them on the engine's main thread.
#include <jni.h>

#include <memory>

#include "platform/HostBridge.h"
#include "platform/HostEntries.h"
#include "platform/jni/JavaText.h"
#include "platform/jni/JniHostBridge.h"

using platform::hostEntries;
using platform::jni::toUtf8;

namespace {

jint onLoad(JavaVM* vm) {
    platform::setHostBridge(std::make_unique<platform::jni::JniHostBridge>(vm));
    return JNI_VERSION_1_8;
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) { return onLoad(vm); }

// The same hook when the client is linked into the process that starts the VM, as the library
// "tavuan" (System.loadLibrary("tavuan") then finds it built in).
JNIEXPORT jint JNICALL JNI_OnLoad_tavuan(JavaVM* vm, void*) { return onLoad(vm); }

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_setAndroidSysParameters(
    JNIEnv* env, jclass, jstring appVersion, jstring systemVersion, jstring phoneName, jstring phoneIP) {
    hostEntries().setAndroidSysParameters(toUtf8(env, appVersion), toUtf8(env, systemVersion),
                                          toUtf8(env, phoneName), toUtf8(env, phoneIP));
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_SetConfigInfo(JNIEnv* env, jclass, jstring text) {
    hostEntries().SetConfigInfo(toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_SetDingTalkInstall(JNIEnv* env, jclass,
                                                                                     jstring text) {
    hostEntries().SetDingTalkInstall(toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_SetDingTalkSupport(JNIEnv* env, jclass,
                                                                                     jstring text) {
    hostEntries().SetDingTalkSupport(toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_SetZFBaoInstall(JNIEnv* env, jclass, jstring text) {
    hostEntries().SetZFBaoInstall(toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_SetZFBaoSupport(JNIEnv* env, jclass, jstring text) {
    hostEntries().SetZFBaoSupport(toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_SetMwSDKParame(JNIEnv* env, jclass, jstring text) {
    hostEntries().SetMwSDKParame(toUtf8(env, text));
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_InstallWechat(JNIEnv*, jclass) {
    hostEntries().InstallWechat();
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_InstallWechatText(JNIEnv*, jclass) {
    hostEntries().InstallWechat();
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_AddGold(JNIEnv*, jclass) {
    hostEntries().AddGold();
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_onEnterForeground(JNIEnv*, jclass) {
    hostEntries().onEnterForeground();
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppActivity_onEnterBackground(JNIEnv*, jclass) {
    hostEntries().onEnterBackground();
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_wxapi_WXPayEntryActivity_AddWechatGold(JNIEnv*, jclass) {
    hostEntries().AddWechatGold();
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_wxapi_WXEntryActivity_onLoginSuccess(JNIEnv*, jclass) {
    hostEntries().onLoginSuccess();
}

JNIEXPORT void JNICALL Java_com_androidqeMahjong_MIRU_AppWebView_WebViewKeyBack(JNIEnv*, jclass) {
    hostEntries().WebViewKeyBack();
}

}  // extern "C"
