package com.androidqeMahjong.MIRU;

// The main activity as the client sees it: its native entry points and the statics it calls.
public class AppActivity {
    static {
        System.loadLibrary("tavuan");
    }

    public static String sdCardPath = "/storage/emulated/0";

    public static native void setAndroidSysParameters(String appVersion, String systemVersion, String phoneName,
                                                      String phoneIP);
    public static native void SetConfigInfo(String text);
    public static native void SetDingTalkInstall(String text);
    public static native void SetDingTalkSupport(String text);
    public static native void SetZFBaoInstall(String text);
    public static native void SetZFBaoSupport(String text);
    public static native void SetMwSDKParame(String link);
    public static native void InstallWechat();
    public static native void InstallWechatText();
    public static native void AddGold();
    public static native void onEnterForeground();
    public static native void onEnterBackground();

    public static void LoginWX() {
        HostCalls.record("LoginWX", new String[0]);
    }

    public static String getSDCardPath() {
        HostCalls.record("getSDCardPath", new String[0]);
        return sdCardPath;
    }
}
