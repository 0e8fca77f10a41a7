package org.wobblet.game;

import android.app.Activity;
import android.content.ActivityNotFoundException;
import android.content.Intent;
import android.net.Uri;
import android.os.Bundle;
import android.util.Log;
import android.view.KeyEvent;
import android.view.WindowManager;
import java.util.Locale;

// The game's activity: loads the native library, gives it this activity for the bridge and shows the GL
// surface that runs the game. The native side calls the bridge's methods below on the GL thread.
public class WobbletActivity extends Activity {
    private static final String TAG = "Wobblet";

    // The activity that links open from, while one exists; read on the GL thread.
    private static volatile WobbletActivity current = null;

    private WobbletSurfaceView surfaceView;

    static { System.loadLibrary("wobblet"); }

    public native void initJNIBridge();

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = this;
        getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
        WobbletSound.init(this);
        initJNIBridge();
        surfaceView = new WobbletSurfaceView(this);
        setContentView(surfaceView);
    }

    @Override
    protected void onResume() {
        super.onResume();
        surfaceView.onResume();
    }

    @Override
    protected void onPause() {
        surfaceView.onPause();
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        if (current == this) {
            current = null;
        }
        super.onDestroy();
        if (isFinishing()) {
            // The native game runs once per process and cannot start over, so a player who quit and comes
            // back gets a new process, as at the first launch. The profile was saved when the activity
            // paused.
            System.exit(0);
        }
    }

    @Override
    public boolean onKeyDown(int keyCode, KeyEvent event) {
        if (!WobbletKeys.isGameKey(keyCode)) {
            return super.onKeyDown(keyCode, event);
        }
        if (WobbletKeys.forwards(keyCode, event.getRepeatCount())) {
            surfaceView.sendKey(keyCode);
        }
        return true;
    }

    // No advertisement network is chosen yet: a placement is logged and the game goes on at once.
    public void showFullAds(String placement) {
        Log.d(TAG, "showFullAds " + placement + ": no advertisement network yet");
    }

    // The player confirmed quitting; the native side calls this on the GL thread.
    @Override
    public void finish() {
        runOnUiThread(super::finish);
    }

    // A web, store or mail link, opened by the app that handles it.
    public static void openURL(String url) {
        final WobbletActivity activity = current;
        if (activity == null) {
            Log.w(TAG, "openURL " + url + ": no activity to open it from");
            return;
        }
        activity.runOnUiThread(() -> activity.view(url));
    }

    public static String getLanguage() { return WobbletLocale.format(Locale.getDefault()); }

    private void view(String url) {
        try {
            startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(url)));
        } catch (ActivityNotFoundException noApp) {
            Log.w(TAG, "no app opens " + url);
        }
    }
}
