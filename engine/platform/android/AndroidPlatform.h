#pragma once
// What the phone's host calls, already unpacked from JNI: one frame of the renderer, touches in surface
// pixels (origin top-left), the device keys, pause and resume, and the log. Free functions on the GL
// thread; the JNI binding to the host's Java classes lives with the game (jni/), not here.
#include <cstdint>
#include <jni.h>

#include "engine/core/Application.h"

namespace engine::android {

// Runs one frame timed by the monotonic clock.
void renderFrame();
void touchesBegin(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
void touchesMove(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
void touchesEnd(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
void touchesCancel(int count, const std::intptr_t ids[], const float xs[], const float ys[]);
// Android's KEYCODE_BACK and KEYCODE_MENU go to the keypad dispatcher; returns whether the key was taken.
bool keyDown(int androidKeyCode);
// The application goes to the background / comes back.
void pause();
void resume();
// Sends engine::log to the Android log (tag "Wobblet"); off the phone, to stderr.
void installLogSink();
// Writes one debug line under a tag of its own (stderr off the phone, through engine::log).
void logDebug(const char* tag, const char* text);
// The JVM's default locale's language (java.util.Locale), as the engine's language.
LanguageType deviceLanguage(JNIEnv* env);

} // namespace engine::android
