package org.wobblet.game;

import android.content.res.AssetManager;

// The renderer's native entry points, as the phone's GL renderer declares them.
public final class WobbletRenderer {
    private WobbletRenderer() {}

    public static native void nativeSetAssets(AssetManager assets, String filesDir);
    public static native void nativeSetPaths(String resourceRoot, String writableDir);
    public static native void nativeInit(int width, int height);
    public static native void nativeRender();
    public static native void nativeTouchesBegin(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesMove(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesEnd(int[] ids, float[] xs, float[] ys);
    public static native void nativeTouchesCancel(int[] ids, float[] xs, float[] ys);
    public static native boolean nativeKeyDown(int keyCode);
    public static native void nativeOnPause();
    public static native void nativeOnResume();
}
