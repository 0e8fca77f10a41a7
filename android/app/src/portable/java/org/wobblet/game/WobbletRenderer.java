package org.wobblet.game;

import android.content.res.AssetManager;

// The native library's entry points, bound by RegisterNatives when the library loads. Every call comes
// from the thread that owns the GL context: the host queues touches, keys, pause and resume there.
public final class WobbletRenderer {
    private WobbletRenderer() {}

    // Before the first nativeInit: the APK's assets, which the game reads its resources from, and the
    // app's files directory, where the profile is saved.
    public static native void nativeSetAssets(AssetManager assets, String filesDir);
    // For hosts that unpack the resources to a directory instead.
    public static native void nativeSetPaths(String resourceRoot, String writableDir);
    // On every new surface and size, in pixels: the first call starts the game.
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    // Parallel arrays: pointer ids and positions in surface pixels, origin top-left.
    public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    // Android key codes; returns whether the game took the key.
    public static native boolean nativeKeyDown(int keyCode);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
