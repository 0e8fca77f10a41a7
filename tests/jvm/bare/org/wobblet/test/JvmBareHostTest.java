package org.wobblet.test;

import org.wobblet.game.WobbletActivity;

// The game's JNI library with a host activity that has none of the bridge's methods: every forward
// returns quietly and the game starts in the device language.
public final class JvmBareHostTest {
    private JvmBareHostTest() {}

    public static void main(String[] args) throws Exception {
        Check.equal(0x10004, Check.loadLibraries(), "the library reports JNI 1.4");
        Probe.showFullAds("gamegift");
        Check.that(Check.logged("WobbletJni: no host activity: initJNIBridge was not called"),
                   "a forward before initJNIBridge does nothing");
        new WobbletActivity().initJNIBridge();

        Check.startGame();
        Check.that(Check.logged("android lang "), "a host without getLanguage gives an empty locale");
        String classic = Check.languageText("lang_en.json", "menu.classic.text");
        Check.that(Check.stageTexts().contains(classic), "the menu falls back to the device language: " + classic);
        try {
            Check.equal("", Probe.getLanguage(), "getLanguage is empty");
            Probe.openURL("https://example.org");
            Probe.showFullAds("gamegift");
            Probe.finish();
            Check.that(Check.logged("WobbletJni: the host activity has no method showFullAds(Ljava/lang/String;)V"),
                       "a missing instance method is logged");
            Check.that(Check.logged("WobbletJni: the host activity has no method finish()V"),
                       "a missing finish is logged");
        } catch (Throwable pending) {
            Check.that(false, "a missing host method left an exception: " + pending);
        }
        Check.finish();
    }
}
