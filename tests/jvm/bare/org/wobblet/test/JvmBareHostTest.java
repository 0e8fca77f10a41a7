package org.wobblet.test;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.stream.Stream;

import org.wobblet.game.WobbletActivity;
import org.wobblet.game.WobbletRenderer;

// The game's JNI library with a host activity and a sound class that have none of their methods:
// every forward returns quietly and the game starts in the device language. The host unpacked its files
// (nativeSetPaths) and gives no writable directory: the profile stays in memory, nowhere on disk.
public final class JvmBareHostTest {
    private JvmBareHostTest() {}

    public static void main(String[] args) throws Exception {
        Check.equal(0x10004, Check.loadLibraries(), "the library reports JNI 1.4");
        Probe.showFullAds("gamegift");
        Check.that(Check.logged("WobbletJni: no host activity: initJNIBridge was not called"),
                   "a forward before initJNIBridge does nothing");
        new WobbletActivity().initJNIBridge();

        Path home = Check.freshHome();
        WobbletRenderer.nativeSetPaths(Check.property("wobblet.resources"), "");
        WobbletRenderer.nativeInit(640, 1024);
        Check.frames(3);
        Check.equal(1L, Check.loggedCount("Wobblet: the host gave no files directory: the profile is kept in memory and not saved"),
                    "a missing files directory is said once");
        Check.that(Check.logged("Wobblet: NEW USER"), "the profile starts new, in memory");
        WobbletRenderer.nativeOnPause();
        WobbletRenderer.nativeOnResume();
        try (Stream<Path> saved = Files.walk(home)) {
            Check.equal(List.of(home), saved.toList(), "going to the background saves nothing under HOME");
        }
        Check.that(!Files.exists(Path.of("user.json")), "nor in the working directory");
        try {
            Probe.playEveryAudioCall();
            Probe.playEveryAudioCall();
        } catch (Throwable pending) {
            Check.that(false, "a missing sound method left an exception: " + pending);
        }
        for (String method : List.of("playBackgroundMusic(Ljava/lang/String;Z)V", "stopBackgroundMusic()V",
                                     "playEffect(Ljava/lang/String;)I", "setEffectsVolume(F)V")) {
            Check.equal(1, Check.linesContaining("has no method " + method).size(),
                        "the missing sound method " + method + " is logged once");
        }
        Check.that(Check.logged("Wobblet: android lang "), "a host without getLanguage gives an empty locale");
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
