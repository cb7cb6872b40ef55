package com.androidqeMahjong.MIRU.wxapi;

// WeChat's payment entry activity: a completed payment.
public class WXPayEntryActivity {
    public static native void AddWechatGold();
}
