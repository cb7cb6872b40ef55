package com.androidqeMahjong.MIRU.wxapi;

// WeChat's entry activity: it reports a successful authorisation and hands out its code.
public class WXEntryActivity {
    public static String code = null;

    public static native void onLoginSuccess();

    public static String getCode() {
        return code;
    }
}
