package com.androidqeMahjong.MIRU;

// The host's web view: the back key inside a page.
public class AppWebView {
    public static native void WebViewKeyBack();
}
