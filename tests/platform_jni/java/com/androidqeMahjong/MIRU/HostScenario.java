package com.androidqeMahjong.MIRU;

import com.androidqeMahjong.MIRU.wxapi.WXEntryActivity;
import com.androidqeMahjong.MIRU.wxapi.WXPayEntryActivity;

// What a device's Java side does, step by step, so that the test sees the native entries called
// from Java code as the host calls them.
public final class HostScenario {
    private HostScenario() {}

    public static void describeDevice(String appVersion, String systemVersion, String phoneName, String phoneIP) {
        AppActivity.setAndroidSysParameters(appVersion, systemVersion, phoneName, phoneIP);
    }

    public static void reportApps(String wechat, String dingTalk, String alipay) {
        AppActivity.SetConfigInfo(wechat);
        AppActivity.SetDingTalkInstall(dingTalk);
        AppActivity.SetDingTalkSupport(dingTalk);
        AppActivity.SetZFBaoInstall(alipay);
        AppActivity.SetZFBaoSupport(alipay);
    }

    public static void openLink(String link) {
        AppActivity.SetMwSDKParame(link);
    }

    public static void wechatMissing() {
        AppActivity.InstallWechat();
        AppActivity.InstallWechatText();
    }

    public static void purchaseCompleted(boolean throughWeChat) {
        if (throughWeChat) {
            WXPayEntryActivity.AddWechatGold();
        } else {
            AppActivity.AddGold();
        }
    }

    public static void wechatAuthorised(String code) {
        WXEntryActivity.code = code;
        WXEntryActivity.onLoginSuccess();
    }

    public static void lifecycle() {
        AppActivity.onEnterBackground();
        AppActivity.onEnterForeground();
    }

    public static void webPageBack() {
        AppWebView.WebViewKeyBack();
    }
}
