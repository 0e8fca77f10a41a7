package org.wobblet.game;

import java.util.ArrayList;
import java.util.List;

// The host's sound class as the native audio backend calls it, recording each call as one line. The
// method named in throwFrom throws every time it is called.
public final class WobbletSound {
    public static final List<String> calls = new ArrayList<>();
    public static String throwFrom = "";

    private WobbletSound() {}

    public static void playBackgroundMusic(String assetPath, boolean loop) {
        record("playBackgroundMusic " + assetPath + (loop ? " looping" : " once"));
    }

    public static void stopBackgroundMusic() { record("stopBackgroundMusic"); }

    public static void pauseBackgroundMusic() { record("pauseBackgroundMusic"); }

    public static void resumeBackgroundMusic() { record("resumeBackgroundMusic"); }

    public static void setBackgroundMusicVolume(float volume) { record("setBackgroundMusicVolume " + volume); }

    public static int playEffect(String assetPath) {
        record("playEffect " + assetPath);
        return calls.size();
    }

    public static void pauseAllEffects() { record("pauseAllEffects"); }

    public static void resumeAllEffects() { record("resumeAllEffects"); }

    public static void setEffectsVolume(float volume) { record("setEffectsVolume " + volume); }

    private static void record(String call) {
        String method = call.split(" ")[0];
        if (method.equals(throwFrom)) {
            throw new IllegalStateException(method + " failed on purpose");
        }
        calls.add(call);
    }
}
