package com.androidqeMahjong.MIRU;

import java.util.ArrayList;
import java.util.List;

// What the client asked of the host, one entry per static call: the method's name followed by
// the elements of its string array, exactly as they arrived.
public final class HostCalls {
    private static final List<String[]> calls = new ArrayList<>();

    private HostCalls() {}

    static synchronized void record(String method, String[] arguments) {
        String[] entry = new String[arguments.length + 1];
        entry[0] = method;
        System.arraycopy(arguments, 0, entry, 1, arguments.length);
        calls.add(entry);
    }

    // Every call since the last take, and forgets them.
    public static synchronized String[][] take() {
        String[][] all = calls.toArray(new String[0][]);
        calls.clear();
        return all;
    }
}
