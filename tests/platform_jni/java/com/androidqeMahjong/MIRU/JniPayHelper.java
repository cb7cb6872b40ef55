package com.androidqeMahjong.MIRU;

// The support class. ShareImageToZFB is left out on purpose: the client must skip a call to a
// method the host does not have; Pay throws for the kind "throw", which the client must clear.
public class JniPayHelper {
    public static void showProgressDialog(String[] a) { HostCalls.record("showProgressDialog", a); }
    public static void closeProgressDialog(String[] a) { HostCalls.record("closeProgressDialog", a); }
    public static void ShareLinkToDingTalk(String[] a) { HostCalls.record("ShareLinkToDingTalk", a); }
    public static void ShareImageToDingTalk(String[] a) { HostCalls.record("ShareImageToDingTalk", a); }
    public static void ShareLinkToZFB(String[] a) { HostCalls.record("ShareLinkToZFB", a); }
    public static void Pay(String[] a) {
        HostCalls.record("Pay", a);
        if (a.length > 0 && a[0].equals("throw")) throw new IllegalStateException("payment refused");
    }
}
