#pragma once
// The Java side of the phone build, named in one place: the host activity (the bridge's methods and its
// native initJNIBridge) and the GL renderer (the engine's native entry points). Natives are bound with
// RegisterNatives at library load, so these names are the only ones the Java classes must match.
#include <jni.h>

namespace wobblet::jni {

inline constexpr const char* kActivityClass = "org/wobblet/game/WobbletActivity";
inline constexpr const char* kRendererClass = "org/wobblet/game/WobbletRenderer";
inline constexpr const char* kLogTag = "WobbletJni";

// Binds the activity's native initJNIBridge. False when the class or binding is missing.
bool registerActivityNatives(JNIEnv* env);

} // namespace wobblet::jni
