package org.wobblet.game;

import android.content.Context;
import android.content.res.AssetFileDescriptor;
import android.content.res.AssetManager;
import android.media.AudioAttributes;
import android.media.MediaPlayer;
import android.media.SoundPool;
import android.os.Handler;
import android.os.HandlerThread;
import android.util.Log;
import java.io.IOException;
import java.util.HashMap;
import java.util.Map;
import java.util.concurrent.CountDownLatch;

// The sound class that the native audio backend calls over JNI, on the GL thread: MediaPlayer for the
// background music, SoundPool for the effects, both reading the APK's assets through asset file
// descriptors (the build stores the sounds uncompressed for that). A sound that cannot play is logged and
// the game goes on silently. Paths are inside the assets folder ("sound/click.mp3"), or absolute when the
// host unpacked the resources into files and named their folder with nativeSetPaths.
public final class WobbletSound {
    private static final String TAG = "WobbletSound";
    private static final int MAX_EFFECT_STREAMS = 8;
    // How long the first play of an effect waits for its decoding before it gives up.
    private static final long LOAD_TIMEOUT_MS = 1000;

    private static AssetManager assets = null;
    private static SoundPool effects = null;
    private static final Map<String, Integer> effectIds = new HashMap<>();
    private static float effectsVolume = 1f;
    private static MediaPlayer music = null;
    private static boolean musicPaused = false;
    private static float musicVolume = 1f;

    // Decoding results by effect id (true: ready), written by SoundPool's listener on a thread of its own,
    // so that the GL thread can wait for them while the UI thread waits for the GL thread.
    private static final Object loadLock = new Object();
    private static final Map<Integer, Boolean> loadResults = new HashMap<>();

    private WobbletSound() {}

    // Called by the activity before the game starts; a later activity of the same process keeps the sounds.
    public static synchronized void init(Context context) {
        if (effects != null) {
            return;
        }
        assets = context.getApplicationContext().getAssets();
        effects = new SoundPool.Builder()
                      .setMaxStreams(MAX_EFFECT_STREAMS)
                      .setAudioAttributes(gameAudio(AudioAttributes.CONTENT_TYPE_SONIFICATION))
                      .build();
        listenForLoads(effects);
    }

    public static synchronized void playBackgroundMusic(String assetPath, boolean loop) {
        stopBackgroundMusic();
        MediaPlayer player = new MediaPlayer();
        try {
            player.setAudioAttributes(gameAudio(AudioAttributes.CONTENT_TYPE_MUSIC));
            if (isFile(assetPath)) {
                player.setDataSource(assetPath);
            } else {
                try (AssetFileDescriptor file = assets.openFd(assetPath)) {
                    player.setDataSource(file.getFileDescriptor(), file.getStartOffset(), file.getLength());
                }
            }
            player.setLooping(loop);
            player.setVolume(musicVolume, musicVolume);
            player.prepare();
            player.start();
            music = player;
        } catch (IOException | RuntimeException failure) {
            Log.w(TAG, "cannot play music " + assetPath + ": " + failure);
            player.release();
        }
    }

    public static synchronized void stopBackgroundMusic() {
        if (music != null) {
            music.release();
            music = null;
        }
        musicPaused = false;
    }

    public static synchronized void pauseBackgroundMusic() {
        if (music != null && music.isPlaying()) {
            music.pause();
            musicPaused = true;
        }
    }

    public static synchronized void resumeBackgroundMusic() {
        if (music != null && musicPaused) {
            music.start();
            musicPaused = false;
        }
    }

    public static synchronized void setBackgroundMusicVolume(float volume) {
        musicVolume = clampVolume(volume);
        if (music != null) {
            music.setVolume(musicVolume, musicVolume);
        }
    }

    // The stream id of the effect now playing, or 0 when it could not play. An effect that cannot be loaded
    // is remembered as such, so that its later plays neither try again nor wait for a decoding that never
    // comes.
    public static synchronized int playEffect(String assetPath) {
        Integer id = effectIds.get(assetPath);
        if (id == null) {
            id = loadEffect(assetPath);
            effectIds.put(assetPath, id);
        }
        if (id == 0) {
            return 0;
        }
        final Boolean ready = waitForDecoding(id);
        if (ready == null || !ready) {
            Log.w(TAG,
                  "effect " + assetPath + (ready == null ? " is still being decoded" : " cannot be decoded"));
            return 0;
        }
        return effects.play(id, effectsVolume, effectsVolume, 1, 0, 1f);
    }

    public static synchronized void pauseAllEffects() { effects.autoPause(); }

    public static synchronized void resumeAllEffects() { effects.autoResume(); }

    // Applies to the effects played from now on: they are short.
    public static synchronized void setEffectsVolume(float volume) { effectsVolume = clampVolume(volume); }

    private static boolean isFile(String path) { return path.startsWith("/"); }

    // SoundPool's id of the effect, or 0 (SoundPool's own "no sound") when it cannot be loaded.
    private static int loadEffect(String path) {
        try {
            if (isFile(path)) {
                return effects.load(path, 1);
            }
            try (AssetFileDescriptor file = assets.openFd(path)) {
                return effects.load(file, 1);
            }
        } catch (IOException failure) {
            Log.w(TAG, "cannot open effect " + path + ": " + failure);
            return 0;
        }
    }

    private static AudioAttributes gameAudio(int contentType) {
        return new AudioAttributes.Builder()
            .setUsage(AudioAttributes.USAGE_GAME)
            .setContentType(contentType)
            .build();
    }

    private static float clampVolume(float volume) { return Math.max(0f, Math.min(1f, volume)); }

    // SoundPool reports on the looper of the thread that sets its listener: a thread of the sounds' own,
    // never the UI thread, which may itself be waiting for the GL thread.
    private static void listenForLoads(SoundPool pool) {
        HandlerThread thread = new HandlerThread("WobbletSound");
        thread.start();
        final CountDownLatch listening = new CountDownLatch(1);
        new Handler(thread.getLooper()).post(() -> {
            pool.setOnLoadCompleteListener(WobbletSound::loadCompleted);
            listening.countDown();
        });
        try {
            listening.await();
        } catch (InterruptedException interrupted) {
            Thread.currentThread().interrupt();
        }
    }

    private static void loadCompleted(SoundPool pool, int id, int status) {
        synchronized (loadLock) {
            loadResults.put(id, status == 0);
            loadLock.notifyAll();
        }
    }

    // Whether the effect decoded; null when it has not finished in time.
    private static Boolean waitForDecoding(int id) {
        final long deadline = System.nanoTime() + LOAD_TIMEOUT_MS * 1_000_000L;
        synchronized (loadLock) {
            while (!loadResults.containsKey(id)) {
                final long left = (deadline - System.nanoTime()) / 1_000_000L;
                if (left <= 0) {
                    return null;
                }
                try {
                    loadLock.wait(left);
                } catch (InterruptedException interrupted) {
                    Thread.currentThread().interrupt();
                    return null;
                }
            }
            return loadResults.get(id);
        }
    }
}
