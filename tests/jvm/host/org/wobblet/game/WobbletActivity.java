package org.wobblet.game;

import java.util.ArrayList;
import java.util.List;

// A host activity with every method the bridge calls; it records the calls, and any of them can be made
// to throw once.
public class WobbletActivity {
    public static String locale = "en_US";
    public static int languageQueries = 0;
    public static final List<String> urls = new ArrayList<>();
    public static boolean throwNext = false;

    public final List<String> ads = new ArrayList<>();
    public int finishCalls = 0;

    public native void initJNIBridge();

    public void showFullAds(String placement) {
        throwIfAsked();
        ads.add(placement);
    }

    public void finish() {
        throwIfAsked();
        ++finishCalls;
    }

    public static void openURL(String url) {
        throwIfAsked();
        urls.add(url);
    }

    public static String getLanguage() {
        ++languageQueries;
        throwIfAsked();
        return locale;
    }

    private static void throwIfAsked() {
        if (throwNext) {
            throwNext = false;
            throw new IllegalStateException("the host failed on purpose");
        }
    }
}
