package org.wobblet.game;

import android.content.res.AssetManager;
import android.opengl.GLSurfaceView;
import javax.microedition.khronos.egl.EGLConfig;
import javax.microedition.khronos.opengles.GL10;

// Runs the native library on the GL thread: where its files are on every new surface, the surface size
// (a new surface is followed by its size, and so is every resize), and one frame per draw.
final class WobbletSurfaceRenderer implements GLSurfaceView.Renderer {
    private final AssetManager assets;
    private final String filesDir;

    WobbletSurfaceRenderer(AssetManager assets, String filesDir) {
        this.assets = assets;
        this.filesDir = filesDir;
    }

    @Override
    public void onSurfaceCreated(GL10 unused, EGLConfig config) {
        WobbletRenderer.nativeSetAssets(assets, filesDir);
    }

    @Override
    public void onSurfaceChanged(GL10 unused, int width, int height) {
        WobbletRenderer.nativeInit(width, height);
    }

    @Override
    public void onDrawFrame(GL10 unused) {
        WobbletRenderer.nativeRender();
    }
}
