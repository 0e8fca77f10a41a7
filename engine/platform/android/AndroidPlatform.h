#pragma once
// What the phone's host calls, already unpacked from JNI: one frame of the renderer, touches in surface
// pixels (origin top-left), the device keys, pause and resume, and the log. Free functions on the GL
// thread; the JNI binding to the host's Java classes lives with the game (jni/), not here.
#include <cstdint>
#include <functional>
#include <jni.h>
#include <string>

#include "engine/core/Application.h"

namespace engine::android {

// The host's surface is new or has a new size, its GL context current on this thread. The first call of
// the run attaches the GLES 2 renderer and returns true: the caller then starts the game. A later call on
// a new context tells the renderer that its context was lost (everything, textures too, is made again on
// the next frame); any new size goes to the GLView, which fits the design area to it again.
bool surfaceChanged(int width, int height);
// Runs one frame timed by the frame clock.
void renderFrame();
// The clock, in seconds, that frames are timed by: the monotonic clock unless another is given (a test's
// fixed steps); an empty function goes back to it.
void setFrameClock(std::function<double()> clock);
void touchesBegin(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
void touchesMove(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
void touchesEnd(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
void touchesCancel(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
// Android's KEYCODE_BACK and KEYCODE_MENU go to the keypad dispatcher; returns whether the key was taken.
bool keyDown(int androidKeyCode);
// The application goes to the background / comes back.
void pause();
void resume();
// Sends engine::log to the Android log (tag "Wobblet", info priority). Off the phone liblog writes stderr.
void installLogSink();
// Writes one line of debug priority to the Android log under a tag of its own.
void logDebug(const char* tag, const char* text);
// Resources come from the host's AssetManager (kept by a global reference) and saves go to filesDir (none
// when empty). Without a manager the resource source is left as it was.
void setAssets(JNIEnv* env, jobject assets, const std::string& filesDir);
// For hosts that unpack their files: resources from a directory, saves to another (none when empty).
void setPaths(const std::string& resourceRoot, const std::string& writableDir);
// Says in the log, at start-up, that nothing will be saved when the host gave no writable directory.
void reportMissingWritableDirectory();
// The JVM's default locale's language (java.util.Locale), as the engine's language.
LanguageType deviceLanguage(JNIEnv* env);

} // namespace engine::android
